#pragma once

#include <span>

namespace tessarel
{
/** Sines and cosines of many angles, in a loop without library calls that the compiler runs several lanes at once. Within
    3e-7 of std::sin and std::cos for angles of up to 1000 radians either way, so a phase turned by them is some 130 dB from
    one turned by the library's. Safe on any thread; the spans are of one length.
*/
void sinesAndCosines (std::span<const float> radians, std::span<float> sines, std::span<float> cosines) noexcept;

/** The sines alone. In place it still works, but a step at a time. */
void sines (std::span<const float> radians, std::span<float> results) noexcept;
} // namespace tessarel
