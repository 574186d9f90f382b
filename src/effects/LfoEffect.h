#pragma once

#include "dsp/WaveGenProcessor.h"

namespace tessarel
{
/** The base of the effects that one LFO sweeps. They link to its parameters; its wave is saved with their scene. */
class LfoEffect : public InternalPlugin
{
public:
    WaveGenProcessor lfo;

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override
    {
        InternalPlugin::setPlayHead (newPlayHead);
        lfo.setPlayHead (newPlayHead);
    }

    void saveScene (juce::ValueTree node) override { lfo.saveScene (node); }
    void loadScene (juce::ValueTree node) override { lfo.loadScene (node); }

protected:
    using InternalPlugin::InternalPlugin;

    static constexpr float slowestHz = 0.1f, fastestHz = 10;

    /** Appends the LFO's rate, as the length of a cycle in measures. */
    void addSyncedRate (const juce::NormalisableRange<float>& measures, float initialMeasures)
    {
        auto& rate = addLink (lfo.param (WaveGenProcessor::freq));
        rate.setRange (slowestHz, fastestHz);
        rate.setQProps (QuantizeType::beat, measures);
        rate.setBeatQuant (BeatQuantizations::common);
        rate.setParamValue (initialMeasures);
    }

    double msToSamples (double ms) const noexcept { return ms * getProcessingRate() / 1000; }
};
} // namespace tessarel
