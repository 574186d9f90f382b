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

void RunningRMS::addSample (float sample)
{
    const auto magnitude = std::isfinite (sample) ? std::abs (sample) : 0.0f;
    const double leaving = window[position];

    sumOfSquares += (double) magnitude * magnitude - leaving * leaving;
    lapPeak = std::max (lapPeak, magnitude);
    window[position] = magnitude;

    if (++position == window.size())
        startNextLap();
}

void RunningRMS::addSamples (const float* samples, int count)
{
    for (int i = 0; i < count; ++i)
        addSample (samples[i]);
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
