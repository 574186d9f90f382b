#pragma once

#include "mods/ModContext.h"

namespace tessarel
{
class MidiParam;

/** The duration that a parameter stands for: its "meas" or "ms", or the period of its "Hz". Always above 0. Any thread. */
double toSeconds (const MidiParam&, double measureSeconds) noexcept;

/** Moves a time or rate to beat divisions or back, keeping its duration as nearly as it can. Not for the audio thread. */
void setFollowsTempo (MidiParam&, bool shouldFollow, double measureSeconds);

/** Counts the cycles of something that repeats. Audio thread. */
class CycleClock
{
public:
    /** Returns the count at the start of the block, and moves past the block. Locked, it is the play head's count while that plays. */
    double advance (const ModContext&, double cycleSeconds, bool isLocked) noexcept;

    void restart() noexcept { cycles = 0; }

private:
    double cycles = 0;
};

/** The position in the present cycle, 0..1, also for a negative count. */
inline double cycleFraction (double cycles) noexcept
{
    return cycles - std::floor (cycles);
}
} // namespace tessarel
