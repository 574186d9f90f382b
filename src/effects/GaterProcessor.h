#pragma once

#include "core/InternalPlugin.h"
#include "effects/ProbabilitySequencer.h"
#include "mods/ADSRMod.h"

namespace tessarel
{
/** "Chance Gate": each sixteenth note of the host's position may open the gate, and closes it otherwise.

    The envelope moves a volume control once per block, so the gate peaks at +6 dB and then holds at -12 dB.
*/
class GaterProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 32;

    enum Param
    {
        attack,
        release
    };

    GaterProcessor();

    const juce::String getName() const override { return "Chance Gate"; }
    juce::Component* createNativeUI() override;

    void saveScene (juce::ValueTree node) override { sequencer.saveScene (node); }
    void loadScene (juce::ValueTree node) override { sequencer.loadScene (node); }

    ProbabilitySequencer sequencer;

private:
    void prepareToPlay_internal (double sampleRate, int) override { envelope.setSampleRate (int (sampleRate)); }
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    AudioNode gateNode { {} };
    ADSRMod envelope;
    int lastStep = 0;
};
} // namespace tessarel
