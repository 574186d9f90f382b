#include "core/AudioNode.h"

#include "support/GainRamps.h"

namespace tessarel
{
namespace
{
constexpr auto silenceDb = -80.0f;
constexpr auto meterWindowSamples = 2048;
} // namespace

AudioNode::AudioNode (const juce::String& name)
    : nodeName (name),
      volumeParam (ParamSpec { .name = "Volume", .range = { silenceDb, 6 }, .units = "dB", .midPoint = -12, .initial = 0, .reset = 0 }),
      panParam (ParamSpec { .name = "Pan", .range = { -100, 100 }, .units = "%", .initial = 0, .reset = 0 }),
      muteParam (ParamSpec { .name = "Mute", .button = ButtonMode::toggle }),
      soloParam (ParamSpec { .name = "Solo", .button = ButtonMode::toggle })
{}

AudioNode::Gains AudioNode::calculateCurrentVolume() const noexcept
{
    const auto gain = muteParam.getParamValue() != 0 ? 0.0f : juce::Decibels::decibelsToGain (volumeParam.getParamValue(), silenceDb);
    const auto pan = panParam.getParamValue() / 100;
    return { gain * std::min (1.0f, 1 - pan), gain * std::min (1.0f, 1 + pan), gain };
}

void AudioNode::processAudio (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples == 0 || numChannels == 0)
        return;

    const auto to = calculateCurrentVolume();
    const auto from = std::exchange (previousGains, to).value_or (to);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto side = (size_t) (numChannels == 1 ? 2 : std::min (channel, 2));
        applyGainRamp (buffer, channel, 0, numSamples, from[side], to[side]);
    }

    for (size_t side = 0; side < meters.size(); ++side)
        meters[side].add (buffer.getReadPointer (std::min ((int) side, numChannels - 1)), numSamples);

    displayQueue->writeTo (buffer.getReadPointer (0), numSamples);
}

void AudioNode::Meter::add (const float* samples, int count) noexcept
{
    // Independent lanes let the compiler vectorise without reordering a sum.
    constexpr auto numLanes = 8;
    std::array<float, numLanes> sums {};
    int i = 0;

    for (; i + numLanes <= count; i += numLanes)
#pragma GCC unroll 8
        for (size_t lane = 0; lane < numLanes; ++lane)
            sums[lane] += juce::square (samples[(size_t) i + lane]);

    for (; i < count; ++i)
        sums[0] += juce::square (samples[i]);

    const auto extremes = juce::FloatVectorOperations::findMinAndMax (samples, count);
    runningPeak = std::max ({ runningPeak, -extremes.getStart(), extremes.getEnd() });
    sumOfSquares = std::accumulate (sums.begin(), sums.end(), sumOfSquares);
    numSummed += count;

    if (numSummed < meterWindowSamples)
        return;

    const auto isUsable = std::isfinite (sumOfSquares);
    rms = isUsable ? std::sqrt (sumOfSquares / (float) numSummed) : 0.0f;
    peak = isUsable ? runningPeak : 0.0f;
    sumOfSquares = runningPeak = 0;
    numSummed = 0;
}

float AudioNode::readMeters (std::atomic<float> Meter::*reading, int channel) const noexcept
{
    if (channel == -1)
        return (meters[0].*reading + meters[1].*reading) / 2;

    return channel == 0 || channel == 1 ? (meters[(size_t) channel].*reading).load() : 0.0f;
}

float AudioNode::getOutputLevel (int channel) const noexcept
{
    return readMeters (&Meter::rms, channel);
}

float AudioNode::getPeakLevel (int channel) const noexcept
{
    return readMeters (&Meter::peak, channel);
}

void AudioNode::saveNode (juce::ValueTree node) const
{
    for (const auto* param : { &volumeParam, &panParam, &muteParam, &soloParam })
        param->saveScene (node.getOrCreateChildWithName (nodeName, nullptr));
}

void AudioNode::loadNode (const juce::ValueTree& node)
{
    for (auto* param : { &volumeParam, &panParam, &muteParam, &soloParam })
        param->loadScene (node.getChildWithName (nodeName));
}
} // namespace tessarel
