#include "effects/ReverbProcessor.h"

#include "dsp/StereoBlocks.h"

namespace tessarel
{
namespace
{
// Whatever the real rate: stored sounds rely on the smaller room that this gives at a higher one.
constexpr double roomRate = 44100;
constexpr float tailGain = 0.5f;
} // namespace

ReverbProcessor::ReverbProcessor() : InternalPlugin (type)
{
    appliesOwnMix = filter.appliesOwnMix = true;
    filter.loadDefaultPreset = false;

    addLink (mixParam).setSkewFactorFromMidPoint (20);
    mixParam.setDefaultValue (0.5f, true);
    addParam ({ .name = "PreDelay", .range = { 0, 200 }, .units = "ms", .midPoint = 15, .initial = 50, .reset = 50 });

    for (const auto* name : { "Size", "Damping", "Width" })
        addParam ({ .name = name, .range = { 0, 100 }, .units = "%", .initial = 50, .reset = 50 });

    addParam ({ .name = "Freeze" });
    addFilterParams();
    initParams();
}

// Each is named after the filter's parameter in its place, even the four that are the LFO's: the names are keys in stored scenes.
void ReverbProcessor::addFilterParams()
{
    const auto addNext = [this] (MidiParam& target, const juce::String& displayName = {}) -> MidiParam&
    {
        const auto name = "Filter " + filter.param (getNumParams() - filterEnabled).getName();
        return addLink (target, name, displayName.isEmpty() ? name : displayName);
    };

    addNext (filter.param (FlowFilterProcessor::enabled));
    addNext (filter.param (FlowFilterProcessor::mix));
    addNext (filter.param (FlowFilterProcessor::freq), "Freq");
    addNext (filter.param (FlowFilterProcessor::res), "Q");
    addNext (filter.param (FlowFilterProcessor::drive));

    // Stored sounds rely on the depth that the second link adds.
    lfo = dynamic_cast<WaveGenMod*> (getOrCreateModFor (AutoMod::lfoMod, param (filterFreq)).get());
    lfo->builtIn = true;
    lfo->addModLink (param (filterFreq), 0.5f);

    addNext (lfo->freq, "LFO F").updateValue (0);
    lfo->freq.setDefaultValue (0, true);
    addNext (lfo->amp, "LFO %");
    addNext (lfo->skew);
    addNext (lfo->phase);

    addNext (filter.param (FlowFilterProcessor::lfoWarp));
    addNext (filter.param (FlowFilterProcessor::lfoPhase));
    addParamGroup (filterMix, lfoPhase, "Filter");
}

void ReverbProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    filter.setPlayHead (newPlayHead);
}

void ReverbProcessor::updateRoom() noexcept
{
    const auto share = [this] (Param percentage) { return std::clamp (value (percentage) / 100, 0.0f, 1.0f); };

    reverb.setParameters ({ .roomSize = share (size),
                            .damping = share (damping),
                            .wetLevel = 1,
                            .dryLevel = 0,
                            .width = share (width),
                            .freezeMode = value (freeze) });
}

void ReverbProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    // In this order the room starts at its settings, instead of gliding to them.
    updateRoom();
    reverb.setSampleRate (roomRate);

    filter.prepareToPlay (sampleRate, blockSize);
    preDelayLine.prepare (sampleRate, blockSize);
    wetCopy.reserve (2, blockSize);
}

void ReverbProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto& wet = wetCopy.copyFrom (mainChannels (buffer), 2);

    updateRoom();
    reverb.processStereo (wet.getWritePointer (0), wet.getWritePointer (1), wet.getNumSamples());
    filter.processBlock (wet, midi);
    preDelayLine.process (wet, value (preDelay));
    mixInto (buffer, 1, wet, tailGain);
}
} // namespace tessarel
