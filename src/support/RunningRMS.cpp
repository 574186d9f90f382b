#include "support/RunningRMS.h"

#include <algorithm>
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
    return std::max (lapPeak, peakFrom[position]);
}

void RunningRMS::startNextLap()
{
    auto sum = 0.0;
    auto peak = 0.0f;

    for (auto i = window.size(); i-- > 0;)
    {
        sum += (double) window[i] * window[i];
        peakFrom[i] = peak = std::max (peak, window[i]);
    }

    sumOfSquares = sum;
    position = 0;
    lapPeak = 0;
}
} // namespace tessarel
