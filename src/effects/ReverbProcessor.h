#pragma once

#include "core/Blocks.h"
#include "dsp/PreDelay.h"
#include "effects/FlowFilterProcessor.h"
#include "mods/WaveGenMod.h"

namespace tessarel
{
/** "Reverb": an algorithmic room, then a filter that an LFO sweeps, then the pre-delay. Half of that is added to the input. */
class ReverbProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 10;

    enum Param
    {
        mix,
        preDelay,
        size,
        damping,
        width,
        freeze,
        filterEnabled,
        filterMix,
        filterFreq,
        filterRes,
        filterDrive,
        lfoFreq, // Hosts know these four as "Filter Slope", "Filter Mode", "Filter LFO Freq" and "Filter LFO Amp".
        lfoAmp,
        lfoSkew,
        lfoPhase,
        filterLfoWarp,
        filterLfoPhase
    };

    ReverbProcessor();

    const juce::String getName() const override { return "Reverb"; }
    juce::Component* createNativeUI() override;
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree node) override { filter.saveToTree (node); }
    void loadScene (juce::ValueTree node) override { filter.loadFromTree (node); }

    FlowFilterProcessor filter;
    WaveGenMod& getLFO() const noexcept { return *lfo; }

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void addFilterParams();

    /** Sends the room's settings to the engine when they have moved since it last had them. */
    void updateRoom() noexcept;

    juce::ReferenceCountedObjectPtr<WaveGenMod> lfo;
    juce::Reverb reverb;

    /** Size, damping, width and freeze as the engine last had them, bit for bit. Sending the same again would change nothing. */
    std::optional<std::array<std::uint32_t, 4>> sentRoom;

    PreDelay preDelayLine;
    BlockCopy wetCopy;
};
} // namespace tessarel
