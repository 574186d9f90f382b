#pragma once

#include "dsp/ModulatedDelay.h"
#include "dsp/StereoBlocks.h"
#include "effects/LfoEffect.h"

namespace tessarel
{
/** "Flanger": a doubler. A widened copy, 2000 samples and a sweep late, is mixed half and half with the input, and comes back into
    it a sixteenth of a measure later. The goniometer shows that copy. The ring modulator embeds it.
*/
class FlangerProcessor final : public LfoEffect,
                               public StereoScopeSource
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 8;

    enum Param
    {
        mix,
        depth,
        feedback,
        freq,
        warp,
        phase,
        tone,
        spread
    };

    FlangerProcessor();

    const juce::String getName() const override { return "Flanger"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void loadScene (juce::ValueTree) override;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void growFeedbackRing() noexcept;
    juce::AudioBuffer<float> getFeedbackRing() noexcept;
    void addFeedback (juce::AudioBuffer<float>& block) noexcept;
    void writeFeedback (const juce::AudioBuffer<float>& wet, float gain) noexcept;

    ModulatedDelay line;

    juce::AudioBuffer<float> feedbackBuffer;
    int feedbackLength = 0, feedbackPosition = 0;
    float lastFeedbackGain = 0;
};
} // namespace tessarel
