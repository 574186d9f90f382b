#pragma once

#include <juce_core/juce_core.h>
#include <span>

namespace tessarel
{
/** Gaussian noise by the method of Box and Muller. Each pair of values takes two draws of `random`: u1 in (0, 1), drawn again
    while it is 0, and u2; and gives deviation * sqrt (-2 ln u1) times the cosine and the sine of 2 pi u2, all in float. A run of
    odd length drops the last sine, but not its draws.

    The logarithm, the cosine and the sine are worked out in double precision, a run at a time in several lanes, and rounded to
    float: the nearest float to the true value, where the C library's float functions may be a step off. Audio thread; it
    allocates nothing.
*/
void fillWithGaussianNoise (std::span<float> samples, float deviation, juce::Random& random) noexcept;
} // namespace tessarel
