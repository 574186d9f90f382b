#pragma once

#include "effects/FlowFilterProcessor.h"
#include "effects/StereoizerProcessor.h"

namespace tessarel
{
class WaveGenMod;

/** "BitCrusher": fewer bits and a lower sample rate, with filtered noise on top and a control of the stereo width. */
class BitCrusherProcessor final : public InternalPlugin,
                                  public StereoScopeSource
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 17;

    enum Param
    {
        enabled,
        mix,
        noise,
        bits,
        rateReduction,
        noiseMode,
        spread,
        filterEnabled,
        filterMix,
        filterFreq,
        filterRes,
        filterDrive,
        lfoFreq, // Hosts know these four as "Filter Slope", "Filter Mode", "Filter LFO Freq" and "Filter LFO Amp".
        lfoAmp,
        lfoSkew,
        lfoPhase,
        filterLFOWarp,
        filterLFOPhase
    };

    BitCrusherProcessor();

    const juce::String getName() const override { return "BitCrusher"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    /** The one that moves the filter's cutoff. */
    WaveGenMod& getLFO() const noexcept { return *lfo; }

    /** Only the noise goes through it. */
    FlowFilterProcessor filter;

    /** The source of the noise. */
    juce::Random random;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void ensureSecondLFOLink();
    void addNoise (juce::AudioBuffer<float>&, juce::MidiBuffer&) noexcept;
    void applySpread (juce::AudioBuffer<float>&, juce::MidiBuffer&) noexcept;

    StereoizerProcessor stereoizer;
    WaveGenMod* lfo = nullptr;
    juce::AudioBuffer<float> noiseBuffer;
};
} // namespace tessarel
