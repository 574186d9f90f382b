#include "effects/ReverbProcessor.h"

#include "dsp/StereoBlocks.h"
#include "effects/EmbeddedFilter.h"

#include <bit>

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
    appliesOwnMix = true;

    addLink (mixParam).setSkewFactorFromMidPoint (20);
    mixParam.setDefaultValue (0.5f, true);
    addParam ({ .name = "PreDelay", .range = { 0, 200 }, .units = "ms", .midPoint = 15, .initial = 50, .reset = 50 });

    for (const auto* name : { "Size", "Damping", "Width" })
        addParam ({ .name = name, .range = { 0, 100 }, .units = "%", .initial = 50, .reset = 50 });

    addParam ({ .name = "Freeze" });
    addFilterParams();
    initParams();
}

void ReverbProcessor::addFilterParams()
{
    embedFilter (*this, filter);
    addParamGroup (filterMix, lfoPhase, "Filter");

    // Stored sounds rely on the depth that the second link adds.
    lfo = &addBuiltInLFO (*this, filterFreq, lfoFreq);
    lfo->addModLink (param (filterFreq), 0.5f);
    lfo->freq.updateValue (0);
    lfo->freq.setDefaultValue (0, true);

    for (const auto& [index, name] : { std::pair (filterFreq, "Freq"), { filterRes, "Q" }, { lfoFreq, "LFO F" }, { lfoAmp, "LFO %" } })
        param (index).setName (name);
}

void ReverbProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    filter.setPlayHead (newPlayHead);
}

void ReverbProcessor::updateRoom() noexcept
{
    const std::array settings { value (size), value (damping), value (width), value (freeze) };
    const auto bits = std::bit_cast<std::array<std::uint32_t, 4>> (settings);

    if (bits == sentRoom)
        return;

    sentRoom = bits;

    const auto share = [] (float percentage) { return std::clamp (percentage / 100, 0.0f, 1.0f); };

    reverb.setParameters ({ .roomSize = share (settings[0]),
                            .damping = share (settings[1]),
                            .wetLevel = 1,
                            .dryLevel = 0,
                            .width = share (settings[2]),
                            .freezeMode = settings[3] });
}

void ReverbProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    // In this order the room starts at its settings, instead of gliding to them.
    sentRoom.reset();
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
