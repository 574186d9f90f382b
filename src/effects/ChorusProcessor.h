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
    void loadScene (juce::ValueTree) override;
    void parameterValueChanged (int index, float normalised) override;

    ModulatedDelay::Heads getHeads() const noexcept { return line.getHeads(); }

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    ModulatedDelay line;
};
} // namespace tessarel
