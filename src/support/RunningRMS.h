#pragma once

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

    // The window is a ring. Each time it wraps, the sum and the peaks of the lap just finished are worked out afresh,
    // so that rounding cannot pile up and the peak costs the same for every signal. The peaks wait until they are first asked for.
    std::vector<float> window;
    mutable std::vector<float> peakFrom; // The previous lap's peak from each position to its end, from peaksKnownFrom on.
    mutable size_t peaksKnownFrom = 0;
    size_t position = 0;
    double sumOfSquares = 0;
    float lapPeak = 0;

    // The fresh sum of a longer window in its four lanes, built up as the lap's samples arrive rather than all at once when it wraps.
    std::array<double, 4> lapSums {};
};
} // namespace tessarel
