#pragma once

#include <cmath>

/*  std::fmod is exact, and so are these; they only spare its cost in the cases that an audio thread meets in nearly every block.
    They give the very same bits as std::fmod, the sign of a zero included. Safe on any thread.
*/

namespace tessarel
{
/** std::fmod (x, 1.0). Above 0, x less its floor is exact; a zero keeps its sign only through std::fmod. */
inline double exactFraction (double x) noexcept
{
    return x > 0 ? x - std::floor (x) : std::fmod (x, 1.0);
}

/** std::fmod (x, length) for a positive length. Up to twice the length the one subtraction is exact too. */
inline double exactWrap (double x, double length) noexcept
{
    if (x >= 0 && x < length)
        return x;

    return x >= length && x < 2 * length ? x - length : std::fmod (x, length);
}
} // namespace tessarel
