#include "support/RunningRMS.h"

#include "support/CircularBuffer.h"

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
    groupPeakFrom.reserve (window.capacity() / groupLength + 2);
}

void RunningRMS::setWinSize (int windowSamples)
{
    if (windowSamples <= 0 || windowSamples == getWinSize())
        return;

    window.resize ((size_t) windowSamples);
    peakFrom.resize (window.size());
    groupPeakFrom.resize (getNumGroups() + 1);
    reset();
}

void RunningRMS::reset()
{
    for (auto* samples : { &window, &peakFrom, &groupPeakFrom })
        std::ranges::fill (*samples, 0.0f);

    lapSums = {};
    isPeakAskedFor = false;
    startNextLap();

    // A silent lap, whose peaks are all 0.
    isLastLapKnown = true;
}

namespace
{
/** A sample's size, or 0 for one that is not finite. A comparison rather than a branch, so that loops of it run in lanes. */
float magnitudeOf (float sample)
{
    const auto magnitude = std::abs (sample);
    return magnitude < std::numeric_limits<float>::infinity() ? magnitude : 0.0f;
}

/** The largest of some magnitudes, or 0 for none. Partial maxima side by side, so that the comparisons run in lanes: the
    largest is the same in any order.
*/
float largestOf (const float* magnitudes, size_t count)
{
    constexpr size_t numLanes = 8;
    std::array<float, numLanes> largest {};
    size_t i = 0;

    for (; i + numLanes <= count; i += numLanes)
        for (size_t lane = 0; lane < numLanes; ++lane)
            largest[lane] = std::max (largest[lane], magnitudes[i + lane]);

    for (; i < count; ++i)
        largest[0] = std::max (largest[0], magnitudes[i]);

    return std::ranges::max (largest);
}

/** Four sums side by side of the squares of every fourth sample, so that each addition need not wait for the one before, with the
    samples after the last whole four in the first.
*/
std::array<double, 4> sumSquaresInLanes (const std::vector<float>& samples)
{
    std::array<double, 4> sums {};
    size_t i = 0;

    for (; i + sums.size() <= samples.size(); i += sums.size())
        for (size_t k = 0; k < sums.size(); ++k)
            sums[k] += (double) samples[i + k] * samples[i + k];

    for (; i < samples.size(); ++i)
        sums[0] += (double) samples[i] * samples[i];

    return sums;
}
} // namespace

void RunningRMS::addSample (float sample)
{
    addSamples (&sample, 1);
}

void RunningRMS::addSamples (const float* samples, int count)
{
    addSamplesSideBySide<1> ({ this }, { samples }, count);
}

template <size_t numDetectors>
void RunningRMS::addSamplesSideBySide (const std::array<RunningRMS*, numDetectors>& detectors,
                                       std::array<const float*, numDetectors> samples, int count)
{
    auto& first = *detectors.front();

    if constexpr (numDetectors > 1)
    {
        if (! std::ranges::all_of (detectors, [&first] (const RunningRMS* detector)
                                   { return detector->window.size() == first.window.size() && detector->position == first.position; }))
        {
            for (size_t k = 0; k < numDetectors; ++k)
                detectors[k]->addSamples (samples[k], count);

            return;
        }
    }

    if (first.window.empty())
        return;

    // A stretch at a time up to the end of the lap, and within it pieces of a size that the stack holds. Each sample's change
    // to a sum is worked out for the whole piece at once, in lanes; only the additions, whose order is a sample's at a time
    // so that the result is the same for any split, wait for one another. The detectors' chains of additions run side by side
    // rather than one after the other.
    std::array<std::array<double, pieceLength>, numDetectors> changes;

    for (auto remaining = (size_t) std::max (0, count); remaining > 0;)
    {
        const auto position = first.position;
        const auto stretch = std::min ({ remaining, first.window.size() - position, pieceLength });
        std::array<double, numDetectors> sums;
        std::array<float, numDetectors> peaks;

        for (size_t k = 0; k < numDetectors; ++k)
        {
            auto* const slots = detectors[k]->window.data() + position;

            for (size_t i = 0; i < stretch; ++i)
            {
                const auto magnitude = magnitudeOf (samples[k][i]);
                const double leaving = slots[i];

                changes[k][i] = (double) magnitude * magnitude - leaving * leaving;
                slots[i] = magnitude;
            }

            sums[k] = detectors[k]->sumOfSquares;
            peaks[k] = std::max (detectors[k]->lapPeak, largestOf (slots, stretch));

            if (detectors[k]->isSummedAsItFills())
                detectors[k]->addToLapSums (position, stretch);
        }

        for (size_t i = 0; i < stretch; ++i)
            for (size_t k = 0; k < numDetectors; ++k)
                sums[k] += changes[k][i];

        for (size_t k = 0; k < numDetectors; ++k)
        {
            auto& detector = *detectors[k];
            detector.sumOfSquares = sums[k];
            detector.lapPeak = peaks[k];
            samples[k] += stretch;

            if ((detector.position += stretch) == detector.window.size())
                detector.startNextLap();
        }

        remaining -= stretch;
    }

    // The next block takes the place of the samples from here on.
    for (const auto* detector : detectors)
        PrefetchCircularBuffer (detector->window, (int) detector->position, count);
}

template void RunningRMS::addSamplesSideBySide<1> (const std::array<RunningRMS*, 1>&, std::array<const float*, 1>, int);
template void RunningRMS::addSamplesSideBySide<2> (const std::array<RunningRMS*, 2>&, std::array<const float*, 2>, int);

float RunningRMS::getCurrentRMS() const
{
    return (float) std::sqrt (std::max (0.0, sumOfSquares) / (double) window.size());
}

float RunningRMS::getCurrentPeak() const
{
    if (window.empty())
        return 0;

    isPeakAskedFor = true;

    if (! isLastLapKnown)
        findPeaksOfLastLap();

    findPeaksOfFinishedGroups();
    return std::max ({ lapPeak, peakFrom[position], groupPeakFrom[position / groupLength + 1] });
}

void RunningRMS::findPeaksInGroup (size_t group, size_t from) const noexcept
{
    auto peak = 0.0f;

    for (auto i = getGroupEnd (group); i-- > from;)
        peakFrom[i] = peak = std::max (peak, window[i]);
}

void RunningRMS::findPeaksOfFinishedGroups() const noexcept
{
    for (auto group = finishedGroupsEnd / groupLength; group < getNumGroups() && getGroupEnd (group) <= position; ++group)
    {
        findPeaksInGroup (group, group * groupLength);
        finishedGroupsEnd = getGroupEnd (group);
    }
}

void RunningRMS::findPeaksOfGroupsAfter (size_t first) const noexcept
{
    for (auto group = getNumGroups(); group-- > first;)
        groupPeakFrom[group] = std::max (peakFrom[group * groupLength], groupPeakFrom[group + 1]);
}

/** Once, when the peak is asked for after a lap in which it was not: the last lap's samples that are still in the window. */
void RunningRMS::findPeaksOfLastLap() const noexcept
{
    const auto group = position / groupLength;
    findPeaksInGroup (group, position);

    for (auto later = group + 1; later < getNumGroups(); ++later)
        findPeaksInGroup (later, later * groupLength);

    findPeaksOfGroupsAfter (group + 1);
    isLastLapKnown = true;
}

void RunningRMS::addToLapSums (size_t from, size_t count) noexcept
{
    // The lanes of sumSquaresInLanes(), which this adds to as the window fills.
    const auto* const samples = window.data();
    const auto square = [samples] (size_t i) { return (double) samples[i] * samples[i]; };
    const auto end = from + count, endOfFours = std::min (end, window.size() & ~size_t (3));
    auto i = from;

    for (; i < endOfFours && (i & 3) != 0; ++i)
        lapSums[i & 3] += square (i);

    for (; i + 4 <= endOfFours; i += 4)
        for (size_t k = 0; k < 4; ++k)
            lapSums[k] += square (i + k);

    for (; i < endOfFours; ++i)
        lapSums[i & 3] += square (i);

    for (; i < end; ++i)
        lapSums[0] += square (i);
}

void RunningRMS::startNextLap()
{
    if (! isSummedAsItFills())
        lapSums = sumSquaresInLanes (window);

    sumOfSquares = (lapSums[0] + lapSums[1]) + (lapSums[2] + lapSums[3]);
    lapSums = {};

    // What is left of this lap's groups, since the peak was last asked for, and the peaks from each group on.
    if (isPeakAskedFor)
    {
        findPeaksOfFinishedGroups();
        findPeaksOfGroupsAfter (0);
    }

    isLastLapKnown = std::exchange (isPeakAskedFor, false);
    finishedGroupsEnd = 0;
    position = 0;
    lapPeak = 0;
}

} // namespace tessarel
