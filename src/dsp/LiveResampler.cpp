#include "dsp/LiveResampler.h"

namespace tessarel
{

namespace
{
constexpr float longestSmoothStep = 64;
constexpr float gainRecoveryPerSample = 0.001f;
constexpr float redesignThreshold = 0.005f, slowestDesignedSpeed = 0.01f;
constexpr float runawayLevel = 100;

float interpolate (float from, float to, float weight) noexcept
{
    return from + weight * (to - from);
}

double wrap (double position, int length) noexcept
{
    if (position < 0)
        position += length;

    if (position >= 0 && position < length)
        return position;

    // Nearly every position that leaves the ring lies less than a length past its end, where the difference is what fmod() gives,
    // to the last bit: the difference of two numbers within a factor of two of each other is exact. The library's call, made once
    // a lap, would find its code gone from the caches.
    return position >= length && position < 2.0 * length ? position - length : std::fmod (position, length);
}
} // namespace

void LiveResampler::resampleFromCircularBuffer (const juce::AudioBuffer<float>& ring, juce::AudioBuffer<float>& output,
                                                const float* increments, double startPosition, int numSamples) noexcept
{
    const auto length = ring.getNumSamples();
    const auto numChannels = std::min (ring.getNumChannels(), output.getNumChannels());
    const auto* const* sources = ring.getArrayOfReadPointers();
    auto* const* destinations = output.getArrayOfWritePointers();
    auto position = startPosition;
    auto gain = jumpGain;

    jumpPositions.clearQuick();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto step = increments[i];
        gain = advanceReadGain (gain, step);

        if (std::abs (step) > longestSmoothStep && jumpPositions.size() < maxJumpsPerCall)
            jumpPositions.add (i);

        if (position >= 0 && position < length)
        {
            // Going backwards it leans towards the sample before, which is part of the sound of a deep vibrato.
            const auto index = int (position);
            const auto fraction = float (position - index);
            const auto neighbour = step > 0 ? (index + 1 < length ? index + 1 : 0) : std::max (index - 1, 0);
            const auto weight = step > 0 || fraction <= 0 ? fraction : 1 - fraction;

            for (int c = 0; c < numChannels; ++c)
                destinations[c][i] = gain * interpolate (sources[c][index], sources[c][neighbour], weight);
        }

        position = wrap (position + step, length);
    }

    jumpGain = gain;
}

float LiveResampler::advanceReadGain (float gain, float increment) noexcept
{
    return std::abs (increment) > longestSmoothStep ? 0 : std::min (gain + gainRecoveryPerSample, 1.0f);
}

//==============================================================================
void LiveResampler::prepareToPlay() noexcept
{
    refreshCoefficients (1);
    resetFilters();
}

void LiveResampler::refreshCoefficients (float ratio) noexcept
{
    if (juce::exactlyEqual (std::exchange (currentRatio, ratio), ratio))
        return;

    const double proportionOfNyquist = std::min (ratio, 1 / ratio);

    // At the Nyquist frequency itself the low-pass would have its pole on the unit circle.
    if (proportionOfNyquist > 0.9999)
    {
        antiAliasDesign = {};
        return;
    }

    const auto [b0, b1, a0, a1] = BiquadDesign::makeFirstOrderLowPass (2, proportionOfNyquist);
    antiAliasDesign = std::array { b0, b1, 0.0, a0, a1, 0.0 };
}

// Passes source samples through the filter into the history. Beyond either end of the source it passes silence, so that a
// reading that runs off the source dies away instead of holding its last value. Returns the next index to feed.
int LiveResampler::feed (const juce::AudioBuffer<float>& source, int numChannels, int first, int last, int direction) noexcept
{
    auto index = first;

    for (; (last - index) * direction >= 0; index += direction)
    {
        const auto isInside = juce::isPositiveAndBelow (index, source.getNumSamples());

        for (int c = 0; c < numChannels; ++c)
        {
            auto& channel = channels[size_t (c)];
            channel.push (isInside ? float (channel.antiAliasFilter.process (antiAliasDesign, source.getSample (c, index))) : 0.0f);
        }
    }

    return index;
}

float LiveResampler::filterOutput (Channel& channel, float sample) noexcept
{
    const auto filtered = float (channel.antiAliasFilter.process (antiAliasDesign, sample));
    channel.push (filtered);

    if (std::abs (filtered) > runawayLevel)
        resetFilters();

    return filtered;
}

// Reading fast, every source sample passed over is filtered before the interpolation; reading slowly, the output is.
double LiveResampler::resample_Using_Freq_Array (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& output,
                                                 std::span<const float> speeds, double startPosition) noexcept
{
    if (speeds.empty())
        return startPosition;

    const auto numChannels = std::min ({ source.getNumChannels(), output.getNumChannels(), int (channels.size()) });
    const auto isInside = [&] (int index) { return juce::isPositiveAndBelow (index, source.getNumSamples()); };
    const auto guard = [] (float sample) { return std::abs (sample) <= runawayLevel ? sample : 0.0f; };

    auto position = startPosition;
    auto nextToFeed = int (speeds.front() >= 0 ? std::ceil (position) : std::floor (position));

    for (int i = 0; const auto speed : speeds)
    {
        if (std::abs (currentRatio - speed) >= redesignThreshold && std::abs (speed) >= slowestDesignedSpeed)
            refreshCoefficients (std::abs (speed));

        const auto direction = speed >= 0 ? 1 : -1;
        const auto below = int (std::floor (position)), above = int (std::ceil (position));
        const auto [behind, ahead] = direction > 0 ? std::pair { below, above } : std::pair { above, below };
        const auto weight = 1 - float (std::abs (ahead - position)); // 1 at a whole position: that sample, in either direction.

        if (isReadingFast())
        {
            nextToFeed = feed (source, numChannels, nextToFeed, ahead, direction);

            for (int c = 0; c < numChannels; ++c)
                output.addSample (c, i, guard (interpolate (channels[size_t (c)].previous, channels[size_t (c)].current, weight)));
        }
        else
        {
            nextToFeed = ahead + direction;

            for (int c = 0; c < numChannels && isInside (behind) && isInside (ahead); ++c)
            {
                const auto sample = guard (interpolate (source.getSample (c, behind), source.getSample (c, ahead), weight));
                output.addSample (c, i, filterOutput (channels[size_t (c)], sample));
            }
        }

        position += speed;
        ++i;
    }

    // Leaves the history just behind where the next call starts to feed: in reverse, above a whole position.
    if (isReadingFast() && speeds.back() > 0)
        feed (source, numChannels, nextToFeed, int (std::ceil (position)) - 1, 1);
    else if (isReadingFast() && speeds.back() < 0)
        feed (source, numChannels, nextToFeed, int (std::floor (position)) + 1, -1);

    return position;
}

} // namespace tessarel
