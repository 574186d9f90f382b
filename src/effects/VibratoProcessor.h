#pragma once

#include "dsp/ModulatedDelay.h"
#include "effects/LfoEffect.h"

namespace tessarel
{
/** "Vibrato": a moving delay heard alone, so that the pitch wobbles. */
class VibratoProcessor final : public LfoEffect
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 38;

    enum Param
    {
        mix,
        delay,
        depth,
        freq,
        skew
    };

    VibratoProcessor();

    const juce::String getName() const override { return "Vibrato"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    ModulatedDelay line;
};
} // namespace tessarel
