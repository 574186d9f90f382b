#pragma once

#include "dsp/ModulatedDelay.h"
#include "effects/LfoEffect.h"

namespace tessarel
{
/** "Chorus": a moving delay beside the dry signal. "Depth" scales both the delay and its swing. The ring modulator embeds it. */
class ChorusProcessor final : public LfoEffect
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 15;

    enum Param
    {
        mix,
        freq,
        delay,
        depth,
        stereo // Is stored with the wave, but not heard.
    };

    ChorusProcessor();
    ~ChorusProcessor() override { retireParams(); }

    const juce::String getName() const override { return "Chorus"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void loadScene (juce::ValueTree) override;
    void parameterValueChanged (int index, float normalised) override;

    /** Any thread. The present delay, as a share of the one second that the chorus remembers. */
    float getDelayShare() const noexcept { return line.getDelayShare(); }

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    ModulatedDelay line;
};
} // namespace tessarel
