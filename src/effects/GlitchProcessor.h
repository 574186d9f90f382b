#pragma once

#include "dsp/CaptureRing.h"
#include "effects/FlowFilterProcessor.h"
#include "effects/ProbabilitySequencer.h"
#include "mods/ADSRMod.h"

namespace tessarel
{
class WaveGenMod;

/** "Glitch Machine": records two measures while the host plays, and on each sixteenth note may repeat a slice of the measure before.

    A slice can be reversed or transposed, and goes through a filter and an envelope before it joins the input. Steps count from
    the start of the recording, not from the host's bar lines. The atomics are for the editor to read.
*/
class GlitchProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 11;

    enum Param
    {
        enabled,
        dry,
        wet,
        length,
        repeats,
        decay,
        pan,
        reverseChance,
        pitchChance,
        pitchShift,
        pitchRamp,
        filterEnabled,
        filterMix,
        filterFreq,
        filterRes,
        filterDrive,
        filterSlope,
        filterMode,
        lfoFreq,
        lfoAmp,
        lfoSkew,
        lfoPhase,
        envelopeAttack,
        envelopeDecay,
        envelopeSustain,
        envelopeRelease
    };

    GlitchProcessor();

    const juce::String getName() const override { return "Glitch Machine"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    double getTailLengthSeconds() const override;
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    /** Any thread. Where the slice is being read within its measure, 0..1. */
    float getPlayPosPercent() const noexcept;
    int getMeasureSamples() const noexcept { return captureBuffer.getNumSamples() / numMeasures; }

    /** The one that moves the filter's cutoff. */
    WaveGenMod& getLFO() const noexcept { return *lfo; }

    ProbabilitySequencer sequencer;
    FlowFilterProcessor filter;

    /** Counted like any modulator, so that an editor may hold on to it. */
    const AutoMod::Ptr envelopeOwner { new ADSRMod() };
    ADSRMod& envelope = static_cast<ADSRMod&> (*envelopeOwner);

    AudioNode thruNode { {} }, glitchNode { {} };

    CaptureRing captureBuffer;
    std::atomic<int> sliceStart { 0 }, sliceEnd { 0 };

    /** Decides on reversal and transposition. */
    juce::Random random;

private:
    static constexpr int numMeasures = 2;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    int getSliceSamples() const noexcept;
    int getSliceEndAt (float atSpeed) const noexcept;
    void dropSlice() noexcept;

    void record (const juce::AudioBuffer<float>&) noexcept;
    void checkBoundaryTrigger() noexcept;
    void startSlice (int step) noexcept;
    void playSlice (juce::AudioBuffer<float>&, float fadeSamples) noexcept;

    WaveGenMod* lfo = nullptr;
    juce::AudioBuffer<float> glitchBuffer;

    int writePosition = 0, lastStep = 0, repeatCount = 0;
    std::atomic<float> readPosition { 0 };

    /** Negative plays backwards. It glides from the slice's transposition towards `direction`. */
    float speed = 1, direction = 1;
};
} // namespace tessarel
