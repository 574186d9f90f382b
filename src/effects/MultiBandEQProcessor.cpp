#include "effects/MultiBandEQProcessor.h"

#include "support/MelScale.h"

namespace tessarel
{
namespace
{
constexpr double edgeGlideSeconds = 0.05;
}

MultiBandEQProcessor::MultiBandEQProcessor() : InternalPlugin (type)
{
    loadDefaultPreset = false;
    addLink (mixParam);

    for (const auto* name : { "Low", "Mid", "Mid Hi", "Hi" })
        addParam ({ .name = name, .range = { -80, 6 }, .units = "dB", .midPoint = 0, .initial = 0, .reset = 0 });

    addParam ({ .name = "Freq Lo", .range = AudioSpectrumMel, .units = "Hz", .initial = 200 });
    addParam ({ .name = "Freq Hi", .range = AudioSpectrumMel, .units = "Hz", .initial = 8000 });
    initParams();
}

void MultiBandEQProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    analyser.setPlayHead (newPlayHead);
}

void MultiBandEQProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    edgeLo.reset (sampleRate, edgeGlideSeconds);
    edgeHi.reset (sampleRate, edgeGlideSeconds);
    edgeLo.setCurrentAndTargetValue (value (freqLo));
    edgeHi.setCurrentAndTargetValue (value (freqHi));

    bands.prepare (sampleRate, blockSize);
    rebuildFilters();
    analyser.prepareToPlay (sampleRate, blockSize);
}

void MultiBandEQProcessor::rebuildFilters() noexcept
{
    constexpr auto butterworthQ = 1 / juce::MathConstants<double>::sqrt2;
    const auto loHz = edgeLo.getCurrentValue(), hiHz = edgeHi.getCurrentValue();

    bands.setEdge (0, loHz, butterworthQ);
    bands.setEdge (1, std::sqrt (loHz * hiHz), butterworthQ);
    bands.setEdge (2, hiHz, butterworthQ);
}

void MultiBandEQProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int band = 0; band < numBands; ++band)
        bands.setGainDb (band, value (low + band));

    edgeLo.setTargetValue (value (freqLo));
    edgeHi.setTargetValue (value (freqHi));

    if (edgeLo.isSmoothing() || edgeHi.isSmoothing())
    {
        edgeLo.skip (buffer.getNumSamples());
        edgeHi.skip (buffer.getNumSamples());
        rebuildFilters();
    }

    bands.process (buffer);
    analyser.analyse (buffer);
}
} // namespace tessarel
