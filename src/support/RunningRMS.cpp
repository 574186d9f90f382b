#include "support/RunningRMS.h"

#include <algorithm>
#include <array>
#include <cmath>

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
float magnitudeOf (float sample)
{
    return std::isfinite (sample) ? std::abs (sample) : 0.0f;
}
} // namespace

void RunningRMS::addSample (float sample)
{
    addSamples (&sample, 1);
}

void RunningRMS::addSamples (const float* samples, int count)
{
    // A stretch at a time up to the end of the lap, so that the loop keeps its sums in registers. The order of the sums is a
    // sample's at a time, so the result is the same for any split.
    if (window.empty())
        return;

    for (auto remaining = (size_t) std::max (0, count); remaining > 0;)
    {
        const auto stretch = std::min (remaining, window.size() - position);
        auto* const slots = window.data() + position;
        auto sum = sumOfSquares;
        auto peak = lapPeak;

        for (size_t i = 0; i < stretch; ++i)
        {
            const auto magnitude = magnitudeOf (samples[i]);
            const double leaving = slots[i];

            sum += (double) magnitude * magnitude - leaving * leaving;
            peak = std::max (peak, magnitude);
            slots[i] = magnitude;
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
