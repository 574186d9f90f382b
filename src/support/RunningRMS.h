#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace tessarel
{
/** The RMS and the peak of a moving window of samples. For one thread at a time. */
class RunningRMS
{
public:
    explicit RunningRMS (int windowSamples = 1) { setWinSize (windowSamples); }

    /** Lets setWinSize go up to this size without allocating. */
    void reserve (int maxWindowSamples);

    /** Clears the history, unless the size is the current one or not positive. */
    void setWinSize (int windowSamples);
    int getWinSize() const { return (int) window.size(); }

    void reset();

    void addSample (float);
    void addSamples (const float* samples, int count);

    /** Adds as many samples to each of several detectors. Those of one window length that have taken as many samples so far
        keep their sums side by side, which is quicker than one after the other; each ends as it would alone.
    */
    template <size_t numDetectors>
    static void addSamplesSideBySide (const std::array<RunningRMS*, numDetectors>& detectors,
                                      std::array<const float*, numDetectors> samples, int count);

    float getCurrentRMS() const;
    float getCurrentPeak() const;

private:
    /** Samples are taken this many at a time, side by side. */
    static constexpr size_t pieceLength = 64;

    /** A window no longer than a piece is summed as it wraps, which costs no more than the piece that completes it. */
    bool isSummedAsItFills() const noexcept { return window.size() > pieceLength; }

    void addToLapSums (size_t from, size_t count) noexcept;
    void startNextLap();

    size_t getNumGroups() const noexcept { return (window.size() + groupLength - 1) / groupLength; }
    size_t getGroupEnd (size_t group) const noexcept { return std::min ((group + 1) * groupLength, window.size()); }
    void findPeaksInGroup (size_t group, size_t from) const noexcept;
    void findPeaksOfFinishedGroups() const noexcept;
    void findPeaksOfGroupsAfter (size_t group) const noexcept;
    void findPeaksOfLastLap() const noexcept;

    // The window is a ring. Each time it wraps, the sum of the lap just finished is worked out afresh, so that rounding cannot pile
    // up.
    std::vector<float> window;
    size_t position = 0;
    double sumOfSquares = 0;
    float lapPeak = 0;

    // The peak over the window is the larger of this lap's, so far, and of the last lap's from the position on. The last lap's is
    // kept in groups of samples: from each sample to the end of its group, and from each group to the end of the window. A group
    // that this lap has finished is worked out once the peak is next asked for, and the groups' peaks as the lap wraps, so that
    // no call pays for a whole window. A detector whose peak is not asked for does none of this.
    static constexpr size_t groupLength = 64;
    mutable std::vector<float> peakFrom;      // From each sample to the end of its group: this lap's below finishedGroupsEnd.
    mutable std::vector<float> groupPeakFrom; // The last lap's, from each group to the end of the window, and a 0 beyond.
    mutable size_t finishedGroupsEnd = 0;
    mutable bool isLastLapKnown = true, isPeakAskedFor = false;

    // The fresh sum of a longer window in its four lanes, built up as the lap's samples arrive rather than all at once when it wraps.
    std::array<double, 4> lapSums {};
};
} // namespace tessarel
