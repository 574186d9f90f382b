#include "effects/GraphicEQProcessor.h"

#include "support/MelScale.h"

namespace tessarel
{
GraphicEQProcessor::GraphicEQProcessor (int numBandsToUse) : InternalPlugin (type), numBands (numBandsToUse)
{
    constexpr auto butterworthQ = 0.7071068;

    addLink (mixParam);
    addParam ({ .name = "Q", .range = { 0.1f, 20 }, .midPoint = butterworthQ, .initial = butterworthQ, .reset = butterworthQ });

    for (int band = 0; band < numBands; ++band)
    {
        // Scenes know a band by this name.
        const juce::String edge (int (getUpperEdgeHz (band)));
        addParam ({ .name = juce::String (band) + "Band " + edge,
                    .displayName = "Freq " + edge,
                    .range = { -100, 20 },
                    .units = "dB",
                    .midPoint = 0,
                    .initial = 0,
                    .reset = 0 });
    }

    initParams();
}

void GraphicEQProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    analyser.setPlayHead (newPlayHead);
}

float GraphicEQProcessor::getUpperEdgeHz (int band) const noexcept
{
    return AudioSpectrumMel.convertFrom0to1 (float (band + 1) / float (numBands));
}

void GraphicEQProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    bands.prepare (sampleRate, blockSize);
    rebuildAllBands();
    analyser.prepareToPlay (sampleRate, blockSize);
}

void GraphicEQProcessor::rebuildAllBands() noexcept
{
    designedQ = std::clamp (value (q), 0.01f, 20.0f);

    for (int edge = 0; edge < numBands - 1; ++edge)
        bands.setEdge (edge, getUpperEdgeHz (edge), designedQ);
}

void GraphicEQProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (value (q) != designedQ)
        rebuildAllBands();

    for (int band = 0; band < numBands; ++band)
        bands.setGainDb (band, value (firstGain + band));

    bands.process (buffer);
    analyser.analyse (buffer);
}
} // namespace tessarel
