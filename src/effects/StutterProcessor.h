#pragma once

#include "core/Blocks.h"
#include "dsp/LiveResampler.h"
#include "effects/GrainSampler.h"

namespace tessarel
{
/** "Stutter": repeats a grain of the last measure, at any pitch, beside the input.

    The grain loops freely; only its length ties it to the tempo. With "Grain Move" it walks on at every repetition. In live mode,
    switching the effect on takes a grain from where the music is. The gate does nothing here.
*/
class StutterProcessor final : public GrainSampler
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 52;

    enum LevelParam
    {
        thru = fadeLength + 1,
        stutters
    };

    StutterProcessor();

    const juce::String getName() const override { return "Stutter"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void loadScene (juce::ValueTree) override;

    AudioNode thruNode { "thru" }, stutterNode { "stutter" };

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void followMeasureLength() noexcept;
    void rebuildGrain() noexcept;
    void triggerGrainMove() noexcept;
    void fillSourceBlock (int numSamples) noexcept;
    void renderGrains (juce::AudioBuffer<float>&) noexcept;
    void matchLevel (juce::AudioBuffer<float>& grains, float inputLevel) noexcept;

    LiveResampler resampler;
    juce::SmoothedValue<float> pitchRatio { 1 }, levelGain { 1 };
    std::vector<float> speeds;

    /** The stretch of the looping grain that one block plays. */
    juce::AudioBuffer<float> sourceBlock;

    /** The block rendered last. It is repeated while the effect is off, for the owner to fade out. */
    juce::AudioBuffer<float> wetBuffer;
    BlockCopy wetCopy;
};

/** Audio thread. The ratio's next values, one for each speed, and their sum: the distance that they play. */
double takeSpeeds (juce::SmoothedValue<float>& ratio, std::span<float> speeds) noexcept;
} // namespace tessarel
