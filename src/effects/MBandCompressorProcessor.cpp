#include "effects/MBandCompressorProcessor.h"

#include "dsp/Biquad.h"

namespace tessarel
{
namespace
{
constexpr std::array bandNames { "Lo", "Mid", "Hi" };

using Compressor = CompressorProcessor;

constexpr std::array<std::pair<const char*, Compressor::Param>, MBandCompressorProcessor::numParamsPerBand> bandLinks {
    { { "Threshold", Compressor::threshold },
      { "Ratio", Compressor::ratio },
      { "Attack", Compressor::attack },
      { "Release", Compressor::release },
      { "Lookahead", Compressor::lookahead },
      { "Gain", Compressor::postGain },
      { "Knee", Compressor::knee } }
};
} // namespace

MBandCompressorProcessor::MBandCompressorProcessor() : InternalPlugin (type)
{
    // The slot blends by this processor's own mix, so that is the value which the three must share to be heard.
    auto& sharedMix = crossover.param (MultiBandEQProcessor::mix);
    crossover.mixParam.linkToParam (&mixParam);
    sharedMix.linkToParam (&mixParam);

    for (const juce::String name : bandNames)
        addLink (sharedMix, name + " Mix", name + " Mix");

    for (size_t band = 0; band < paths.size(); ++band)
        linkBand (bandNames[band], paths[band].compressor);

    lowBandAllPass.setType (juce::dsp::LinkwitzRileyFilterType::allpass);
    initParams();
}

void MBandCompressorProcessor::linkBand (const juce::String& prefix, CompressorProcessor& compressor)
{
    compressor.loadDefaultPreset = false;
    compressor.param (Compressor::lookahead).addChangeListener (this);

    for (const auto& [name, target] : bandLinks)
        addLink (compressor.param (target), prefix + " " + name, prefix + " " + name);
}

void MBandCompressorProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    crossover.setPlayHead (newPlayHead);

    for (auto& path : paths)
        path.compressor.setPlayHead (newPlayHead);
}

void MBandCompressorProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    InternalPlugin::changeListenerCallback (source);
    setLatencySamples (getLongestLookahead());
}

int MBandCompressorProcessor::getLongestLookahead() const noexcept
{
    return std::max ({ loCompressor.getLookaheadSamples(), midCompressor.getLookaheadSamples(), hiCompressor.getLookaheadSamples() });
}

void MBandCompressorProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    const juce::dsp::ProcessSpec spec { sampleRate, juce::uint32 (blockSize), 2 };

    for (auto& path : paths)
    {
        path.compressor.prepareToPlay (sampleRate, blockSize);
        path.buffer.setSize (2, blockSize);
        path.alignment.prepare (spec);
        path.alignment.setMaximumDelayInSamples (int (Compressor::maxLookaheadMs * sampleRate / 1000));
    }

    for (auto* filter : { &lowerSplit, &upperSplit, &lowBandAllPass })
        filter->prepare (spec);

    setLatencySamples (getLongestLookahead());
}

void MBandCompressorProcessor::split (const juce::AudioBuffer<float>& input) noexcept
{
    const auto getEdgeHz = [this] (int index) { return limitDesignFrequency (crossover.value (index), getProcessingRate()); };

    lowerSplit.setCutoffFrequency (getEdgeHz (MultiBandEQProcessor::freqLo));
    upperSplit.setCutoffFrequency (getEdgeHz (MultiBandEQProcessor::freqHi));
    lowBandAllPass.setCutoffFrequency (upperSplit.getCutoffFrequency());

    for (auto& path : paths)
        path.buffer.setSize (input.getNumChannels(), input.getNumSamples(), false, false, true);

    for (int channel = 0; channel < input.getNumChannels(); ++channel)
    {
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            double lo, rest, mid, hi;
            lowerSplit.processSample (channel, input.getSample (channel, i), lo, rest);
            upperSplit.processSample (channel, rest, mid, hi);

            paths[0].buffer.setSample (channel, i, float (lowBandAllPass.processSample (channel, lo)));
            paths[1].buffer.setSample (channel, i, float (mid));
            paths[2].buffer.setSample (channel, i, float (hi));
        }
    }
}

void MBandCompressorProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> main (buffer.getArrayOfWritePointers(), std::min (2, buffer.getNumChannels()), buffer.getNumSamples());
    const auto longestLookahead = getLongestLookahead();

    split (main);
    main.clear();

    for (auto& path : paths)
    {
        path.compressor.processBlock (path.buffer, midi);
        path.alignment.setDelay (float (std::max (longestLookahead - path.compressor.getLookaheadSamples(), 0)));

        for (int channel = 0; channel < main.getNumChannels(); ++channel)
        {
            for (int i = 0; i < main.getNumSamples(); ++i)
            {
                path.alignment.pushSample (channel, path.buffer.getSample (channel, i));
                main.addSample (channel, i, path.alignment.popSample (channel));
            }
        }
    }
}
} // namespace tessarel
