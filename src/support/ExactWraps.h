#pragma once

#include <cmath>
#include <cstdint>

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
/** std::fmod (x, length) for a whole length of 1 to 2^20, such as the beats of a measure. Below 2^52 the product of a whole
    quotient and the length is exact, and so is what it leaves of x: one division in place of std::fmod's loop.
*/
inline double exactWrapWhole (double x, int length) noexcept
{
    if (! (x >= 0 && x < 0x1p52))
        return std::fmod (x, length);

    const double whole = length;
    const auto rest = x - double (std::int64_t (x / whole)) * whole;
    return rest < 0 ? rest + whole : rest;
}
} // namespace tessarel
