#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
/** A peak limiter without lookahead: it holds each peak, ramps down to it over the attack and lets it decay over the release.
    All channels share one gain.

    process() belongs to the audio thread; the settings may be read and changed on any.
*/
class SimpleLimiter : public juce::ChangeBroadcaster
{
public:
    void process (juce::AudioBuffer<float>&) noexcept;

    void setEnabled (bool shouldLimit) noexcept { enabled = shouldLimit; }
    bool isEnabled() const noexcept { return enabled; }

    void setThreshold (float dB) noexcept { setIfFinite (thresholdDb, dB); }
    float getThreshold() const noexcept { return thresholdDb; }

    /** Peaks are held for half the attack. */
    void setAttack (float samples) noexcept { setIfFinite (attackSamples, samples); }
    float getAttack() const noexcept { return attackSamples; }

    void setRelease (float samples) noexcept { setIfFinite (releaseSamples, samples); }
    float getRelease() const noexcept { return releaseSamples; }

    /** Linear; 1 is no reduction. */
    float getCurrentGain() const noexcept { return currentGain; }

    void saveScene (juce::ValueTree node) const;
    void loadScene (const juce::ValueTree& node);

private:
    static void setIfFinite (std::atomic<float>& setting, float value) noexcept
    {
        setting = std::isfinite (value) ? value : setting.load();
    }

    std::atomic<bool> enabled { true };
    std::atomic<float> thresholdDb { -6 }, attackSamples { 100 }, releaseSamples { 10000 }, currentGain { 1 };

    float heldPeak = 0, holdSamplesLeft = 0, attackStep = 0;
    float ceilingDb = std::numeric_limits<float>::quiet_NaN(), ceiling = 0; // The threshold as a gain, while it stands.
};
} // namespace tessarel
