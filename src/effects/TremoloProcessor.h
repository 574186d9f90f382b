#pragma once

#include "effects/LfoEffect.h"

namespace tessarel
{
/** "Tremolo": a gain that swings down from 0.5. Beyond half depth it goes negative, and at full depth it is a ring modulator. */
class TremoloProcessor final : public LfoEffect
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 37;

    enum Param
    {
        mix,
        depth,
        freq,
        skew
    };

    TremoloProcessor();

    const juce::String getName() const override { return "Tremolo"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
};
} // namespace tessarel
