#include "dsp/VectorTrig.h"

#include <cassert>

namespace tessarel
{
namespace
{
struct SineAndCosine
{
    float sine, cosine;
};

/** x = q pi/2 + r with |r| <= pi/4, and the series of sin r and cos r there. */
inline SineAndCosine sineAndCosineOf (float x) noexcept
{
    constexpr float twoOverPi = 0.636619772f, roundingShift = 12582912.0f; // 1.5 * 2^23 rounds to a whole number

    // pi/2 in three parts, the first two short enough to take a whole quadrant count exactly.
    constexpr float piOver2High = 1.5703125f, piOver2Middle = 4.837512969970703125e-4f, piOver2Low = 7.54978995489188216e-8f;

    const auto quadrant = (x * twoOverPi + roundingShift) - roundingShift;
    const auto r = ((x - quadrant * piOver2High) - quadrant * piOver2Middle) - quadrant * piOver2Low;
    const auto r2 = r * r;

    const auto sinR = r + r * r2 * (-1.6666654611e-1f + r2 * (8.3321608736e-3f + r2 * -1.9515295891e-4f));
    const auto cosR = 1.0f - 0.5f * r2 + r2 * r2 * (4.166664568298827e-2f + r2 * (-1.388731625493765e-3f + r2 * 2.443315711809948e-5f));

    const auto q = int (quadrant) & 3;
    const auto sine = (q & 1) != 0 ? cosR : sinR, cosine = (q & 1) != 0 ? sinR : cosR;
    return { (q & 2) != 0 ? -sine : sine, ((q + 1) & 2) != 0 ? -cosine : cosine };
}
} // namespace

void sinesAndCosines (std::span<const float> radians, std::span<float> sines, std::span<float> cosines) noexcept
{
    assert (sines.size() == radians.size() && cosines.size() == radians.size());

    for (size_t i = 0; i < radians.size(); ++i)
    {
        const auto [sine, cosine] = sineAndCosineOf (radians[i]);
        sines[i] = sine;
        cosines[i] = cosine;
    }
}

void sines (std::span<const float> radians, std::span<float> results) noexcept
{
    assert (results.size() == radians.size());

    for (size_t i = 0; i < radians.size(); ++i)
        results[i] = sineAndCosineOf (radians[i]).sine;
}
} // namespace tessarel
