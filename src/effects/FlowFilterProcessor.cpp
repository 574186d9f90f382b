#include "effects/FlowFilterProcessor.h"

#include "mods/WaveGenMod.h"
#include "support/MelScale.h"

namespace tessarel
{
namespace
{
const juce::Identifier topologyKey ("topology"), filterTypeKey ("filterType");

// Only older scenes have these.
const juce::Identifier orderKey ("order"), lfoNodeType ("LFO");

constexpr int maxResponsePoints = 500;
constexpr float lowestDrawnMagnitude = 0.0631f;
} // namespace

FlowFilterProcessor::FlowFilterProcessor() : InternalPlugin (type)
{
    analyser.masterProcessor = this;

    addLink (enabledParam);
    addLink (mixParam);
    addParam ({ .name = "Freq", .range = AudioSpectrumMel, .initial = 8000.1 });
    addParam ({ .name = "Res", .range = { 0, 10 }, .initial = 1 });
    addParam ({ .name = "Drive", .range = { 0, 100 }, .initial = 1 });
    addParam ({ .name = "Slope", .range = { 12, 96 }, .initial = 24 });
    addParam ({ .name = "Mode", .range = { 0, numFilterTopologies - 1 } });
    addLFO();

    creativeFilter.setFilterType (FilterType::lowPass);
    creativeFilter.setCutoff (value (freq));
    creativeFilter.setResonance (value (res));
    getControls().relabel();
    getControls().countChanges();
    initParams();
}

void FlowFilterProcessor::addLFO()
{
    const juce::ReferenceCountedObjectPtr<WaveGenMod> lfo (new WaveGenMod());
    lfo->builtIn = true;
    modulators.putMod (0, lfo);
    addMod (AutoMod::emptyMod);

    addLink (lfo->freq, "LFO Freq", "LFO Freq");
    addLink (lfo->amp, "LFO Amp", "LFO %");
    addLink (lfo->skew, "LFO Warp", "LFO Skew").setDefaultValue (0.5f, true);
    addLink (lfo->phase, "LFO Phase", "LFO Phase").setDefaultValue (0.5f, true);
}

void FlowFilterProcessor::setLFOEnabled (bool shouldRun)
{
    modulators.getMods().front()->setEnabled (shouldRun);
}

void FlowFilterProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    analyser.setPlayHead (newPlayHead);
}

//==============================================================================
void FlowFilterProcessor::setTopology (FilterTopologyType topology)
{
    creativeFilter.setTopology (topology);
    refreshFilterParams();
}

void FlowFilterProcessor::setFilterType (FilterType filterType)
{
    creativeFilter.setFilterType (filterType);
    refreshFilterParams();
}

void FlowFilterProcessor::refreshFilterParams()
{
    getControls().relabel();
    getControls().pushValues();
    sendChangeMessage();
}

void FlowFilterProcessor::refreshResponseCurve (int numPoints)
{
    auto& response = creativeFilter.response;
    const auto size = std::clamp (numPoints, 0, maxResponsePoints);
    const auto sampleRate = float (getProcessingRate() > 0 ? getProcessingRate() : 44100);

    // So that the curve follows the controls even while no audio runs.
    getControls().pushValues();

    if (! creativeFilter.responseDirty.exchange (false) && response.size() == size)
        return;

    response.resize (size);

    for (int i = 0; i < size; ++i)
    {
        const auto frequencyHz = AudioSpectrumMel.convertFrom0to1 (float (i + 1) / float (size));
        const auto magnitude = std::max (creativeFilter.getMagnitudeForFrequency (frequencyHz, sampleRate), lowestDrawnMagnitude);
        response.set (i, -juce::Decibels::gainToDecibels (magnitude));
    }
}

//==============================================================================
void FlowFilterProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    creativeFilter.prepare ({ sampleRate, juce::uint32 (blockSize), 2 });
    analyser.prepareToPlay (sampleRate, blockSize);
    limiter.setAttack (float (0.001 * sampleRate));
    limiter.setRelease (float (0.1 * sampleRate));
}

void FlowFilterProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    getControls().pushChangedValues();
    filter (buffer);

    if (isMasterProcessor())
        limiter.process (buffer);

    analyser.analyse (buffer);
}

void FlowFilterProcessor::processBlockBeside (FlowFilterProcessor& other, juce::AudioBuffer<float>& block,
                                              juce::AudioBuffer<float>& otherBlock, juce::MidiBuffer& midi)
{
    if (&other == this)
    {
        processBlock (block, midi);
        return processBlock (otherBlock, midi);
    }

    partner = { &other, &otherBlock, &midi };
    processBlock (block, midi);

    // This frame did not reach its filter stage (it is not prepared, or a state is being applied to it), and so did not run the
    // partner's frame either.
    if (std::exchange (partner, {}).filter != nullptr)
        other.processBlock (otherBlock, midi);
}

void FlowFilterProcessor::filter (juce::dsp::AudioBlock<float> block) noexcept
{
    if (partner.filter != nullptr)
        return filterBesidePartner (block);

    if (const auto [waitingFilter, waitingBlock] = std::exchange (waiting, {}); waitingFilter != nullptr)
        return CreativeFilter::processInStep (*waitingFilter, waitingBlock, creativeFilter, block);

    creativeFilter.process (block);
}

void FlowFilterProcessor::filterBesidePartner (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto [other, otherBlock, midi] = std::exchange (partner, {});
    other->waiting = { &creativeFilter, block };
    other->processBlock (*otherBlock, *midi);

    // The partner's frame did not reach its filter stage.
    if (std::exchange (other->waiting, {}).filter != nullptr)
        creativeFilter.process (block);
}

//==============================================================================
void FlowFilterProcessor::saveScene (juce::ValueTree node)
{
    node.setProperty (topologyKey, int (creativeFilter.getTopology()), nullptr);
    node.setProperty (filterTypeKey, int (creativeFilter.getFilterType()), nullptr);
}

void FlowFilterProcessor::loadScene (juce::ValueTree node)
{
    const int topology = node[topologyKey];
    creativeFilter.setTopology (topology == 0 ? defaultFilterTopology : FilterTopologyType (topology));
    creativeFilter.setFilterType (FilterType (int (node.getProperty (filterTypeKey, int (FilterType::lowPass)))));

    const auto controls = getControls();
    controls.relabel ([&] (int index) { return controls.hasStoredRange (node, index); });

    if (node.hasProperty (orderKey))
        param (slope).setParamValue (node[orderKey]);

    if (const auto lfoNode = node.getChildWithName (lfoNodeType); lfoNode.isValid())
        getOrCreateModFor (AutoMod::lfoMod, param (freq))->loadScene (lfoNode);

    controls.pushValues();
    creativeFilter.reset();
    sendChangeMessage();
}
} // namespace tessarel
