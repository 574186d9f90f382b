#include "support/RunningRMS.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tessarel
{
void RunningRMS::reserve (int maxWindowSamples)
{
    window.reserve ((size_t) std::max (0, maxWindowSamples));
    peakFrom.reserve (window.capacity());
}

void RunningRMS::setWinSize (int windowSamples)
{
    if (windowSamples <= 0 || windowSamples == getWinSize())
        return;

    window.resize ((size_t) windowSamples);
    peakFrom.resize (window.size());
    reset();
}

void RunningRMS::reset()
{
    std::ranges::fill (window, 0.0f);
    startNextLap();
}

namespace
{
/** A sample's size, or 0 for one that is not finite. A comparison rather than a branch, so that loops of it run in lanes. */
float magnitudeOf (float sample)
{
    const auto magnitude = std::abs (sample);
    return magnitude < std::numeric_limits<float>::infinity() ? magnitude : 0.0f;
}
} // namespace

void RunningRMS::addSample (float sample)
{
    addSamples (&sample, 1);
}

void RunningRMS::addSamples (const float* samples, int count)
{
    // A stretch at a time up to the end of the lap, and within it pieces of a size that the stack holds. Each sample's change
    // to the sum is worked out for the whole piece at once, in lanes; only the additions, whose order is a sample's at a time
    // so that the result is the same for any split, wait for one another.
    if (window.empty())
        return;

    constexpr size_t pieceLength = 64;
    std::array<double, pieceLength> changes;

    for (auto remaining = (size_t) std::max (0, count); remaining > 0;)
    {
        const auto stretch = std::min ({ remaining, window.size() - position, pieceLength });
        auto* const slots = window.data() + position;

        for (size_t i = 0; i < stretch; ++i)
        {
            const auto magnitude = magnitudeOf (samples[i]);
            const double leaving = slots[i];

            changes[i] = (double) magnitude * magnitude - leaving * leaving;
            slots[i] = magnitude;
        }

        auto sum = sumOfSquares;
        auto peak = lapPeak;

        for (size_t i = 0; i < stretch; ++i)
        {
            sum += changes[i];
            peak = std::max (peak, slots[i]);
        }

        sumOfSquares = sum;
        lapPeak = peak;
        samples += stretch;
        remaining -= stretch;

        if ((position += stretch) == window.size())
            startNextLap();
    }
}

float RunningRMS::getCurrentRMS() const
{
    return (float) std::sqrt (std::max (0.0, sumOfSquares) / (double) window.size());
}

float RunningRMS::getCurrentPeak() const
{
    if (window.empty())
        return 0;

    // The previous lap's samples from here on are not yet overwritten, so their peaks can wait until they are asked for.
    if (position < peaksKnownFrom)
    {
        auto peak = 0.0f;

        for (auto i = window.size(); i-- > position;)
            peakFrom[i] = peak = std::max (peak, window[i]);

        peaksKnownFrom = position;
    }

    return std::max (lapPeak, peakFrom[position]);
}

void RunningRMS::startNextLap()
{
    // Four sums side by side, so that each addition need not wait for the one before.
    std::array<double, 4> sums {};
    size_t i = 0;

    for (; i + sums.size() <= window.size(); i += sums.size())
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] += (double) window[i + k] * window[i + k];

    for (; i < window.size(); ++i)
        sums[0] += (double) window[i] * window[i];

    sumOfSquares = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    position = 0;
    lapPeak = 0;
    peaksKnownFrom = window.size();
}

} // namespace tessarel
