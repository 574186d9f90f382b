#pragma once

#include "core/InternalPlugin.h"
#include "mods/ADSRMod.h"

namespace tessarel
{
/** "Envelope Follower": plays an ADSR envelope for as long as the input is above a threshold. It only listens: the audio passes
    unchanged. It starts switched off.
*/
class EnvFollowerProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 1;

    enum Param
    {
        mode, // Does nothing, but holds its index.
        threshold,
        attack,
        decay,
        sustain,
        release,
        attackSlope,
        releaseSlope
    };

    EnvFollowerProcessor();

    const juce::String getName() const override { return "Envelope Follower"; }
    juce::Component* createNativeUI() override;
    void parameterValueChanged (int, float) override { announceChange(); }

    const juce::ReferenceCountedObjectPtr<ADSRMod> adsr { new ADSRMod() };

    /** For the editor's graph, one value each per block: the square root of the input's level, and the envelope, 0..1. */
    const LockFreeQueue::Ptr levelQueue { new LockFreeQueue() }, envelopeQueue { new LockFreeQueue() };

private:
    void prepareToPlay_internal (double sampleRate, int) override { adsr->setSampleRate (int (sampleRate)); }
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    std::array<float, 2> channelRMS {};
};
} // namespace tessarel
