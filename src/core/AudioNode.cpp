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
{
    for (auto* param : { &volumeParam, &panParam, &muteParam })
        param->countChangesIn (&settingsChanges);
}

AudioNode::Gains AudioNode::calculateCurrentVolume() noexcept
{
    const Settings settings { volumeParam.getParamValue(), panParam.getParamValue(), muteParam.getParamValue() };

    if (std::exchange (lastSettings, settings) == settings)
        return lastGains;

    const auto gain = settings.mute != 0 ? 0.0f : juce::Decibels::decibelsToGain (settings.volumeDb, silenceDb);
    const auto pan = settings.pan / 100;
    return lastGains = { gain * std::min (1.0f, 1 - pan), gain * std::min (1.0f, 1 + pan), gain };
}

bool AudioNode::passesUnchanged() noexcept
{
    constexpr Gains unity { 1, 1, 1 };
    return calculateCurrentVolume() == unity && previousGains.value_or (unity) == unity;
}

void AudioNode::followMeterReaders (bool isWatched) noexcept
{
    if (std::exchange (isMetering, isWatched) && ! isWatched)
        for (auto& meter : meters)
            meter.restart();
}

void AudioNode::process (juce::AudioBuffer<float>& buffer)
{
    restsUnwatched = false;

    // Before the settings, so that a change that comes between the two is counted after what is read here.
    const auto changesSeen = settingsChanges.load (std::memory_order_acquire);

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples == 0 || numChannels == 0)
        return;

    const auto to = calculateCurrentVolume();
    const auto from = std::exchange (previousGains, to).value_or (to);

    followMeterReaders (numMeterReaders.load (std::memory_order_relaxed) > 0);

    // Denormals are off while a block is processed, so no stage after this one could hear what multiplying by 1 would change.
    if (constexpr Gains unity { 1, 1, 1 };
        to == unity && from == unity && ! isMetering && numDisplayReaders.load (std::memory_order_relaxed) == 0)
    {
        restsUnwatched = true;
        restingChanges = changesSeen;
        return;
    }

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto side = (size_t) (numChannels == 1 ? 2 : std::min (channel, 2));
        auto* meter = isMetering && channel < (int) meters.size() ? &meters[(size_t) channel] : nullptr;

        // A buffer marked as cleared stays so, as JUCE's own gain ramps leave it.
        if (from[side] == to[side] && ! buffer.hasBeenCleared())
        {
            if (meter != nullptr)
                scaleAndMeter (buffer.getWritePointer (channel), numSamples, to[side], *meter);
            else
                scale (buffer.getWritePointer (channel), numSamples, to[side]);

            continue;
        }

        applyGainRamp (buffer, channel, 0, numSamples, from[side], to[side]);

        if (meter != nullptr)
            meterSamples (buffer.getReadPointer (channel), numSamples, *meter);
    }

    // Mono shows on both sides.
    if (numChannels == 1 && isMetering)
        meterSamples (buffer.getReadPointer (0), numSamples, meters[1]);

    if (numDisplayReaders.load (std::memory_order_relaxed) > 0)
        displayQueue->writeTo (buffer.getReadPointer (0), numSamples);
}

AudioNode::DisplayReader::DisplayReader (AudioNode& watched) noexcept : node (watched)
{
    // What waits in the queue dates from an earlier reader.
    if (node.numDisplayReaders++ == 0)
        node.displayQueue->discard (node.displayQueue->getNumReady());
}

AudioNode::DisplayReader::~DisplayReader()
{
    --node.numDisplayReaders;
}

AudioNode::MeterReader::MeterReader (AudioNode& watched) noexcept : node (watched), nodeIsThere (&watched.volumeParam)
{
    ++node.numMeterReaders;
}

AudioNode::MeterReader::~MeterReader()
{
    if (nodeIsThere != nullptr)
        --node.numMeterReaders;
}

void AudioNode::Meter::finishStretch (int count) noexcept
{
    numSummed += count;

    if (numSummed < meterWindowSamples)
        return;

    const auto sumOfSquares = std::accumulate (sumsOfSquares.begin(), sumsOfSquares.end(), 0.0f);
    const auto isUsable = std::isfinite (sumOfSquares);
    rms = isUsable ? std::sqrt (sumOfSquares / (float) numSummed) : 0.0f;
    peak = isUsable ? *std::ranges::max_element (peaks) : 0.0f;
    sumsOfSquares = peaks = {};
    numSummed = 0;
}

void AudioNode::Meter::restart() noexcept
{
    sumsOfSquares = peaks = {};
    numSummed = 0;
    rms = peak = 0;
}

namespace
{
/** One pass over the samples for the gain, the sums of squares and the peaks. A gain of 1 still multiplies, since with denormals
    switched off that turns a denormal sample into 0, as JUCE's own gain stages do.
*/
template <bool scales, typename Meter>
void passOver (float* samples, int count, float gain, Meter& meter) noexcept
{
    constexpr auto numLanes = Meter::numLanes;
    std::array<float, numLanes> sums {}, peaks {};

    const auto take = [&] (float& sample, float& sum, float& peak)
    {
        if constexpr (scales)
            sample *= gain;

        sum += juce::square (sample);
        peak = std::max (peak, std::abs (sample));
    };

    int i = 0;

    for (; i + (int) numLanes <= count; i += (int) numLanes)
#pragma GCC unroll 8
        for (size_t lane = 0; lane < numLanes; ++lane)
            take (samples[(size_t) i + lane], sums[lane], peaks[lane]);

    // Apart from the lanes, which then stay whole in vector registers.
    auto tailSum = 0.0f, tailPeak = 0.0f;

    for (; i < count; ++i)
        take (samples[i], tailSum, tailPeak);

    sums[0] += tailSum;
    peaks[0] = std::max (peaks[0], tailPeak);

    // Into the meter's lanes only now, since the samples could be the meter for all that the compiler knows.
    for (size_t lane = 0; lane < numLanes; ++lane)
    {
        meter.sumsOfSquares[lane] += sums[lane];
        meter.peaks[lane] = std::max (meter.peaks[lane], peaks[lane]);
    }

    meter.finishStretch (count);
}
} // namespace

void AudioNode::scale (float* samples, int count, float gain) noexcept
{
    for (auto& sample : std::span (samples, (size_t) count))
        sample *= gain;
}

void AudioNode::scaleAndMeter (float* samples, int count, float gain, Meter& meter) noexcept
{
    passOver<true> (samples, count, gain, meter);
}

void AudioNode::meterSamples (const float* samples, int count, Meter& meter) noexcept
{
    // Only read: the pass writes nothing when it does not scale.
    passOver<false> (const_cast<float*> (samples), count, 1.0f, meter);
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

bool AudioNode::handleLearntKey (const juce::KeyPress& key, bool isDown)
{
    auto wasTaken = false;

    for (auto* param : { &volumeParam, &panParam, &muteParam, &soloParam })
        wasTaken |= param->handleKeyPress (key, isDown);

    return wasTaken;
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
