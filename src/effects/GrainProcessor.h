#pragma once

#include "effects/GrainSampler.h"

namespace tessarel
{
/** "Grain": records and cuts grains as the stutter does, but plays none. The input passes, unless the gate is on.

    It is not in the effect table.
*/
class GrainProcessor final : public GrainSampler
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 53;
    static constexpr auto grainTempo = grainMove;

    GrainProcessor();

    const juce::String getName() const override { return "Grain"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** Audio thread. Moves the grain on by "Grain Tempo", taken as a number of measures, and cuts it again. */
    void triggerGrainMove() noexcept;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void rebuildGrain() noexcept;

    juce::SmoothedValue<float> gateGain { 1 };
};
} // namespace tessarel
