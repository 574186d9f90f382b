#include "effects/EvennaEQAP.h"

#include "support/GainRamps.h"
#include "support/MelScale.h"

namespace tessarel
{
namespace
{
constexpr int numBandsAtFirst = 4;

/** What a band's four parameters spanned before they were relabelled as they were made. Older scenes may hold them. */
constexpr std::array<juce::Range<float>, FilterTopology::numParams> firstRanges { { { 20, 20000 }, { 0.1f, 10 }, { 0, 1 }, { 12, 96 } } };

/** Keys count from 0, where the parameters' names count from 1. */
juce::Identifier bandKey (const char* name, int band)
{
    return name + juce::String (band);
}

void filterBlock (CreativeFilter& filter, juce::AudioBuffer<float>& buffer) noexcept
{
    const bool useLeft = filter.use_L, useRight = filter.use_R;

    if (juce::dsp::AudioBlock<float> block (buffer); useLeft && useRight)
        filter.process (block);
    else if (useLeft || (useRight && buffer.getNumChannels() > 1))
        filter.processMono (buffer.getWritePointer (useLeft ? 0 : 1), buffer.getNumSamples());
}
} // namespace

EvennaEQAP::EvennaEQAP() : InternalPlugin (type)
{
    addLink (mixParam);
    addParam ({ .name = "Post Gain", .range = { -12, 12 }, .initial = 0, .reset = 0 });

    for (int band = 0; band < numBands; ++band)
        addBand (band);

    initParams();
}

void EvennaEQAP::addBand (int band)
{
    const auto isPlaced = band < numBandsAtFirst;
    const auto position = isPlaced ? double (band + 1) / (numBandsAtFirst + 1) : 0.5;
    const juce::String number (band + 1);

    addParam ({ .name = "Freq " + number, .range = AudioSpectrumMel, .units = "Hz", .initialPosition = position });
    addParam ({ .name = "Res " + number, .range = firstRanges[1], .initial = 2, .reset = 0.7071068 });
    addParam ({ .name = "Drive " + number, .range = firstRanges[2], .initial = 0.5, .reset = 0.5 });
    addParam ({ .name = "Slope " + number, .range = firstRanges[3], .units = "dB/Oct", .initial = 12, .reset = 12 });

    auto& filter = bands[size_t (band)];
    filter.set = filter.enabled = isPlaced;
    filter.colour = juce::Colours::red.withRotatedHue (float (band) / numBands);
    filter.setFilterType (FilterType::peak);

    // Otherwise a peak's boost would span 0.1 to 10 until the first load, and its marker would lie far from its curve.
    getControls (band).relabel();
    getControls (band).countChanges();
}

void EvennaEQAP::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    for (auto* analyser : { &inputAnalyser, &outputAnalyser, &differenceAnalyser })
        analyser->setPlayHead (newPlayHead);
}

FilterControls EvennaEQAP::getControls (int band) noexcept
{
    return { bands[size_t (band)], getParams().subspan (size_t (paramIndex (band, BandParam::freq)), FilterTopology::numParams) };
}

EvennaEQAP::Routing EvennaEQAP::getRouting (const CreativeFilter& filter) noexcept
{
    return { filter.set && filter.enabled, filter.use_L && filter.use_R };
}

//==============================================================================
void EvennaEQAP::setBandTopology (int band, FilterTopologyType topology)
{
    if (juce::isPositiveAndBelow (band, numBands))
        bands[size_t (band)].setTopology (topology);

    refreshBandParams (band);
}

void EvennaEQAP::setBandType (int band, FilterType filterType)
{
    if (juce::isPositiveAndBelow (band, numBands))
        bands[size_t (band)].setFilterType (filterType);

    refreshBandParams (band);
}

void EvennaEQAP::refreshBandParams (int band)
{
    if (! juce::isPositiveAndBelow (band, numBands))
        return;

    getControls (band).relabel();
    sendChangeMessage();
}

//==============================================================================
void EvennaEQAP::prepareToPlay_internal (double sampleRate, int blockSize)
{
    for (auto* analyser : { &inputAnalyser, &outputAnalyser, &differenceAnalyser })
        analyser->prepareToPlay (sampleRate, blockSize);

    for (int band = 0; band < numBands; ++band)
    {
        getControls (band).pushValues();
        bands[size_t (band)].prepare ({ sampleRate, juce::uint32 (blockSize), 2 });
    }
}

void EvennaEQAP::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // One stamp for all three analysers. The difference analyser hears the input before the bands filter it, so that no copy of it
    // need wait for the output.
    const auto blockTime = getBlockTime();
    inputAnalyser.analyse (buffer, blockTime);
    differenceAnalyser.feedReference (buffer);

    filterBands (buffer);
    outputAnalyser.analyse (buffer, blockTime);
    differenceAnalyser.feedMain (buffer, blockTime);

    // A gain that rests at unity leaves every sample as it is.
    const auto gain = postGainLevel.fromDb (value (postGain));

    if (! juce::exactlyEqual (gain, 1.0f) || ! juce::exactlyEqual (lastPostGain, 1.0f))
        applyGainRamp (buffer, 0, buffer.getNumSamples(), std::exchange (lastPostGain, gain), gain);

    limiter.process (buffer);
}

void EvennaEQAP::filterBands (juce::AudioBuffer<float>& buffer) noexcept
{
    // Bands in a row that filter both channels, and whose controls rest, run together.
    restingBands.start (buffer);

    for (int band = 0; band < numBands; ++band)
    {
        auto& filter = bands[size_t (band)];

        if (! getRouting (filter).isActive)
            continue;

        getControls (band).pushChangedValues();

        if (filter.use_L && filter.use_R && filter.joinChain (restingBands))
            continue;

        restingBands.flush();
        filterBlock (filter, buffer);
    }

    restingBands.flush();
}

//==============================================================================
void EvennaEQAP::saveScene (juce::ValueTree node)
{
    for (int band = 0; const auto& filter : bands)
    {
        node.setProperty (bandKey ("enabled", band), filter.enabled.load(), nullptr);
        node.setProperty (bandKey ("set", band), filter.set.load(), nullptr);
        node.setProperty (bandKey ("filterType", band), int (filter.getFilterType()), nullptr);
        node.setProperty (bandKey ("topology", band), int (filter.getTopology()), nullptr);
        node.setProperty (bandKey ("use_L", band), filter.use_L.load(), nullptr);
        node.setProperty (bandKey ("use_R", band), filter.use_R.load(), nullptr);
        ++band;
    }

    limiter.saveScene (node);
}

void EvennaEQAP::loadScene (const juce::ValueTree& node, const juce::ValueTree& paramsNode)
{
    constexpr int formerPeakNumber = 8;

    for (int band = 0; band < numBands; ++band)
    {
        const auto controls = getControls (band);
        auto& filter = controls.filter;

        filter.enabled = bool (node[bandKey ("enabled", band)]);
        filter.set = bool (node[bandKey ("set", band)]);
        filter.use_L = bool (node.getProperty (bandKey ("use_L", band), true));
        filter.use_R = bool (node.getProperty (bandKey ("use_R", band), true));

        const int typeNumber = node.getProperty (bandKey ("filterType", band), int (FilterType::peak));
        filter.setTopology (FilterTopologyType (int (node.getProperty (bandKey ("topology", band), int (defaultFilterTopology)))));
        filter.setFilterType (typeNumber == formerPeakNumber ? FilterType::peak : FilterType (typeNumber));

        // A band that was saved before it was ever relabelled has ranges that nobody chose.
        controls.relabel (
            [&] (int i) {
                return controls.hasStoredRange (paramsNode, i) && controls.params[size_t (i)]->getCurrentRange() != firstRanges[size_t (i)];
            });
    }

    limiter.loadScene (node);
    sendChangeMessage();
}
} // namespace tessarel
