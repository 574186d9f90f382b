#pragma once

namespace tessarel
{
/** The numbers are stored in presets. */
enum WaveType : int
{
    sineWave = 0,
    fallingSawWave = 1,
    risingSawWave = 2,
    triangleWave = 3,
    squareWave = 4,
    randomWave = 5, ///< Holds four random levels per cycle. A cycle's levels depend only on its number.
    numWaveTypes
};

/** The sine, for a number that names no wave. */
constexpr WaveType toWaveType (int number)
{
    return number >= 0 && number < numWaveTypes ? (WaveType) number : sineWave;
}

/** A waveform as a pure function of time, which is counted in cycles. A plain value, for any thread. */
class WaveShape
{
public:
    /** The skew, -1..1, moves the middle of the cycle towards its start or its end. */
    WaveShape (WaveType, float skew) noexcept;

    /** -1..1 */
    float valueAt (double cycles) const noexcept;

    /** The wave without what lies above half the sample rate. Next to a jump it overshoots, as any band-limited wave does. */
    float bandLimitedValueAt (double cycles, double cyclesPerSample) const noexcept;

private:
    /** What happens where one quarter of the wave meets the next. The slope is per cycle. */
    struct Corner
    {
        double jump, slopeChange;
    };

    /** A stretch between two corners, which is straight for every wave but the sine. */
    struct Quarter
    {
        double startValue, endValue;
    };

    Quarter quarterOf (long long cycle, int index) const noexcept;
    Corner cornerAt (long long cycle, int index) const noexcept;
    double quarterStart (int index) const noexcept;
    double quarterLength (int index) const noexcept;

    WaveType type;
    double middle; ///< Where the first half ends, as a fraction of the cycle.
};
} // namespace tessarel
