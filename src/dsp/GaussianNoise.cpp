#include "dsp/GaussianNoise.h"

#include <bit>
#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
#include <emmintrin.h>
#endif

namespace tessarel
{
namespace
{
/** c[0] + x (c[1] + x (c[2] + ...)). */
template <size_t numTerms>
constexpr double polynomial (double x, const std::array<double, numTerms>& coefficients) noexcept
{
    auto sum = coefficients.back();

    for (auto i = numTerms - 1; i-- > 0;)
        sum = coefficients[i] + x * sum;

    return sum;
}

/** The Taylor coefficients of the sine (from an odd power on) or the cosine (from an even one), by r^2: (-1)^(p / 2) / p! for
    p = firstPower, firstPower + 2, ...
*/
template <size_t numTerms>
constexpr auto taylorTerms (int firstPower) noexcept
{
    std::array<double, numTerms> terms {};
    auto factorial = 1.0;

    for (int n = 2; n <= firstPower; ++n)
        factorial *= n;

    for (size_t k = 0; k < numTerms; ++k)
    {
        const auto power = firstPower + 2 * int (k);
        terms[k] = ((power / 2) % 2 == 0 ? 1 : -1) / factorial;
        factorial *= double (power + 1) * double (power + 2);
    }

    return terms;
}

/** ln x for a positive normal float, to some 1e-16 of itself. x = 2^k m with m in [sqrt 1/2, sqrt 2), and ln m = 2 atanh s for
    s = (m - 1) / (m + 1), whose series in s^2 <= 0.0295 is short.
*/
inline double logarithmOf (float x) noexcept
{
    constexpr auto sqrtHalfBits = 0x3f3504f3u, mantissaBits = 23u;
    constexpr auto ln2 = 0.693147180559945309417;
    constexpr std::array<double, 9> atanhTerms { 1, 1.0 / 3, 1.0 / 5, 1.0 / 7, 1.0 / 9, 1.0 / 11, 1.0 / 13, 1.0 / 15, 1.0 / 17 };

    const auto bits = std::bit_cast<juce::uint32> (x);
    const auto exponent = std::bit_cast<juce::int32> (bits - sqrtHalfBits) >> mantissaBits;
    const auto mantissa = std::bit_cast<float> (bits - (std::bit_cast<juce::uint32> (exponent) << mantissaBits));

    const auto f = double (mantissa - 1.0f); // exact, as m lies within a factor of two of 1
    const auto s = f / (2 + f);
    return double (exponent) * ln2 + 2 * s * polynomial (s * s, atanhTerms);
}

struct SineAndCosine
{
    double sine, cosine;
};

/** x = q pi/2 + r with |r| <= pi/4, and the Taylor series of sin r and cos r there, to some 1e-16. */
inline SineAndCosine sineAndCosineOf (double x) noexcept
{
    constexpr auto twoOverPi = 0.636619772367581343076, roundingShift = 6755399441055744.0; // 1.5 * 2^52 rounds to a whole number

    // pi/2 in two parts, the first short enough that a whole multiple of it up to 2^20 is exact.
    constexpr auto piOver2High = 1.57079632673412561417, piOver2Low = 6.07710050650619224932e-11;

    // sin r = r + r^3 (-1/3! + r^2 (1/5! - ...)) to r^15, cos r = 1 + r^2 (-1/2! + r^2 (1/4! - ...)) to r^16.
    constexpr auto sineTerms = taylorTerms<7> (3);
    constexpr auto cosineTerms = taylorTerms<8> (2);
    static_assert (sineTerms[0] == -1.0 / 6 && sineTerms[1] == 1.0 / 120 && cosineTerms[0] == -0.5 && cosineTerms[1] == 1.0 / 24);

    const auto quadrant = (x * twoOverPi + roundingShift) - roundingShift;
    const auto r = (x - quadrant * piOver2High) - quadrant * piOver2Low;
    const auto r2 = r * r;
    const auto sinR = r + r * r2 * polynomial (r2, sineTerms);
    const auto cosR = 1 + r2 * polynomial (r2, cosineTerms);

    const auto q = int (quadrant) & 3;
    const auto sine = (q & 1) != 0 ? cosR : sinR, cosine = (q & 1) != 0 ? sinR : cosR;
    return { (q & 2) != 0 ? -sine : sine, ((q + 1) & 2) != 0 ? -cosine : cosine };
}

/** The values of juce::Random::nextFloat() without a call for each: the generator's 48 bits of state stepped as it steps them,
    whose top 32 over 2^32 make the value, kept below 1. The state goes back to the generator at the end.
*/
class UniformDraws
{
public:
    explicit UniformDraws (juce::Random& generator) noexcept : random (generator), state (juce::uint64 (generator.getSeed())) {}
    ~UniformDraws() { random.setSeed (juce::int64 (state)); }

    float next() noexcept
    {
        constexpr juce::uint64 multiplier = 0x5deece66d, increment = 11, stateMask = 0xffffffffffff;
        constexpr auto belowOne = 1.0f - std::numeric_limits<float>::epsilon();

        state = (state * multiplier + increment) & stateMask;
        return std::min (float (juce::uint32 (state >> 16)) / 4294967296.0f, belowOne);
    }

private:
    juce::Random& random;
    juce::uint64 state;
};

/** std::sqrt of each, in lanes: the library's own loop may not run so, as it must set errno for a negative value. */
inline void squareRoots (std::span<float> values) noexcept
{
    size_t i = 0;

#if JUCE_USE_SSE_INTRINSICS
    for (; i + 4 <= values.size(); i += 4)
        _mm_storeu_ps (values.data() + i, _mm_sqrt_ps (_mm_loadu_ps (values.data() + i)));
#endif

    for (; i < values.size(); ++i)
        values[i] = std::sqrt (values[i]);
}
} // namespace

void fillWithGaussianNoise (std::span<float> samples, float deviation, juce::Random& random) noexcept
{
    constexpr size_t pairsPerRun = 64;
    std::array<float, pairsPerRun> radii, angles, cosines, sines;
    UniformDraws draws (random);

    for (size_t start = 0; start < samples.size(); start += 2 * pairsPerRun)
    {
        const auto run = samples.subspan (start, std::min (2 * pairsPerRun, samples.size() - start));
        const auto numPairs = (run.size() + 1) / 2;

        // The draws, in their order, come first; then each step in lanes.
        for (size_t pair = 0; pair < numPairs; ++pair)
        {
            auto uniform = draws.next();

            while (uniform <= 0)
                uniform = draws.next();

            radii[pair] = uniform;
            angles[pair] = juce::MathConstants<float>::twoPi * draws.next();
        }

        for (size_t pair = 0; pair < numPairs; ++pair)
            radii[pair] = -2 * float (logarithmOf (radii[pair]));

        squareRoots (std::span (radii).first (numPairs));

        for (size_t pair = 0; pair < numPairs; ++pair)
            radii[pair] *= deviation;

        for (size_t pair = 0; pair < numPairs; ++pair)
        {
            const auto [sine, cosine] = sineAndCosineOf (angles[pair]);
            sines[pair] = float (sine);
            cosines[pair] = float (cosine);
        }

        const auto wholePairs = run.size() / 2;

        for (size_t pair = 0; pair < wholePairs; ++pair)
        {
            run[2 * pair] = radii[pair] * cosines[pair];
            run[2 * pair + 1] = radii[pair] * sines[pair];
        }

        if (wholePairs < numPairs)
            run.back() = radii[wholePairs] * cosines[wholePairs];
    }
}
} // namespace tessarel
