#include "effects/Dynamics.h"

#include "support/GainRamps.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <numbers>

namespace tessarel
{
double getFollowerCoefficient (double timeMs, double sampleRate) noexcept
{
    return timeMs > 0 ? std::exp (-1000 / (timeMs * sampleRate)) : 0;
}

double getAutoReleaseCoefficient (float peak, float rms, double sampleRate) noexcept
{
    return getFollowerCoefficient (std::clamp (20.0 * peak / rms, 0.005, 5000.0), sampleRate);
}

//==============================================================================
void GlidingGain::makeUpFor (float inputRMS, float outputRMS) noexcept
{
    // Half of the most that a compressor can take away. With a lookahead, a sound that starts out of near silence would ask for any amount.
    constexpr auto maxMakeup = 31.62f;

    if (outputRMS > 0)
        gain.setTargetValue (std::min (maxMakeup, std::sqrt (inputRMS / outputRMS)));
}

void GlidingGain::applyTo (juce::AudioBuffer<float>& buffer) noexcept
{
    // A gain that rests at unity leaves every sample as it is.
    if (! gain.isSmoothing() && juce::exactlyEqual (gain.getCurrentValue(), 1.0f))
        return;

    const auto startGain = gain.getCurrentValue();
    applyGainRamp (buffer, 0, buffer.getNumSamples(), startGain, gain.skip (buffer.getNumSamples()));
}

namespace
{
/** The constants of the two conversions below, in one place. They are read through unfolded(), which the optimiser cannot see
    through, so it keeps them here, in two cache lines: as constants it would spread them over the pool that the whole program
    shares, some thirty lines of it, which a call on a short block fetches again each time.
*/
struct alignas (64) LevelConstants
{
    float floorGain, sqrtHalf, c1, c3, c5, c7, c9, dbPerOctave, infinity, one;
    float octavesPerDb, largestExponent, roundingShift;
    std::uint32_t exponentBias, absMask;
    std::array<float, 8> exp2;
};

/** The series of 2^f for |f| <= 0.5, to the given power. */
template <typename Number, size_t numTerms>
constexpr auto exp2Terms = []
{
    std::array<Number, numTerms> terms {};
    double term = 1;

    for (size_t power = 0; power < numTerms; ++power)
    {
        terms[power] = (Number) term;
        term *= std::numbers::ln2 / double (power + 1);
    }

    return terms;
}();

constexpr auto logTerm (int power) noexcept
{
    return float (2 / (power * std::numbers::ln2));
}

constexpr LevelConstants levelConstants { .floorGain = 1e-5f,
                                          .sqrtHalf = 0.70710677f,
                                          .c1 = logTerm (1),
                                          .c3 = logTerm (3),
                                          .c5 = logTerm (5),
                                          .c7 = logTerm (7),
                                          .c9 = logTerm (9),
                                          .dbPerOctave = 6.0205999f,
                                          .infinity = std::numeric_limits<float>::infinity(),
                                          .one = 1,
                                          .octavesPerDb = 0.16609640f,
                                          .largestExponent = 126,
                                          .roundingShift = 0x1.8p23f,
                                          .exponentBias = 127,
                                          .absMask = 0x7fffffff,
                                          .exp2 = exp2Terms<float, 8> };

template <typename Object>
const Object& unfolded (const Object& object) noexcept
{
    auto* pointer = &object;
#if defined(__GNUC__)
    asm("" : "+r"(pointer));
#endif
    return *pointer;
}
} // namespace

void fastGainsToDb (std::span<const float> gains, std::span<float> levelsDb) noexcept
{
    // log2 x = n + log2 m, with x = m 2^n and m within [sqrt 1/2, sqrt 2); then log2 m = 2 atanh (t) / ln 2 with t = (m - 1) / (m + 1),
    // so |t| < 0.172, whose odd series to the 9th power is within 1e-9. The whole of it in floats, with integer steps for n.
    const auto& k = unfolded (levelConstants);
    const auto floorGain = k.floorGain, one = k.one, c1 = k.c1, c3 = k.c3, c5 = k.c5, c7 = k.c7, c9 = k.c9;
    const auto dbPerOctave = k.dbPerOctave, infinity = k.infinity;
    const auto sqrtHalfBits = std::bit_cast<std::uint32_t> (k.sqrtHalf);

    for (size_t i = 0; i < gains.size(); ++i)
    {
        const auto gain = std::max (gains[i], floorGain);
        const auto bits = std::bit_cast<std::uint32_t> (gain);
        const auto exponent = std::bit_cast<std::int32_t> (bits - sqrtHalfBits) >> 23;
        const auto mantissa = std::bit_cast<float> (bits - (std::bit_cast<std::uint32_t> (exponent) << 23));
        const auto t = (mantissa - one) / (mantissa + one), t2 = t * t;
        const auto log2 = (float) exponent + t * (c1 + t2 * (c3 + t2 * (c5 + t2 * (c7 + t2 * c9))));

        // Infinity and NaN are their own logarithms.
        levelsDb[i] = dbPerOctave * (gain < infinity ? log2 : gain);
    }
}

namespace
{
template <typename Number, size_t numTerms>
Number exp2OfFraction (Number fraction, const std::array<Number, numTerms>& terms = exp2Terms<Number, numTerms>) noexcept
{
    auto series = terms.back();

    for (auto power = terms.size() - 1; power-- > 0;)
        series = series * fraction + terms[power];

    return series;
}

/** In doubles, for any level: beyond the range of a float the result is 0 or infinity, and below that of normal floats it is
    rounded as such. Adding 1.5 * 2^52 leaves n in the low bits of the sum; the series to the 10th power is within 3e-13.
*/
[[gnu::noinline]] float dbToGainInDoubles (float levelDb) noexcept
{
    constexpr double roundingShift = 0x1.8p52;
    const auto x = std::clamp ((double) (0.16609640f * levelDb), -1000.0, 1000.0);
    const auto shifted = x + roundingShift;
    const auto series = exp2OfFraction<double, 11> (x - (shifted - roundingShift));

    return (float) (series * std::bit_cast<double> ((std::bit_cast<std::uint64_t> (shifted) + 1023) << 52));
}
} // namespace

void fastDbToGains (std::span<float> levelsDb) noexcept
{
    // 2^x = 2^n 2^f, with n the nearest whole number and |f| <= 0.5. Adding 1.5 * 2^23 leaves n in the low bits of the sum, and
    // 2^f is its series to the 7th power, within 6e-9. In floats, several at once, for as long as 2^n is a normal float; a group
    // with a level beyond that takes those levels again in doubles.
    const auto& k = unfolded (levelConstants);
    const auto octavesPerDb = k.octavesPerDb, largestExponent = k.largestExponent, roundingShift = k.roundingShift;
    const auto exponentBias = k.exponentBias, absMask = k.absMask;
    const auto terms = k.exp2;
    constexpr size_t groupLength = 16;

    const auto magnitude = [absMask] (float x) { return std::bit_cast<float> (std::bit_cast<std::uint32_t> (x) & absMask); };

    for (size_t start = 0; start < levelsDb.size(); start += groupLength)
    {
        const auto group = levelsDb.subspan (start, std::min (groupLength, levelsDb.size() - start));
        std::array<float, groupLength> levels;
        auto isWithinRange = true;

        std::ranges::copy (group, levels.begin());

        for (size_t i = 0; i < group.size(); ++i)
        {
            const auto unclamped = octavesPerDb * levels[i];
            isWithinRange &= magnitude (unclamped) <= largestExponent;

            const auto x = std::clamp (unclamped, -largestExponent, largestExponent);
            const auto shifted = x + roundingShift;
            const auto scale = std::bit_cast<float> ((std::bit_cast<std::uint32_t> (shifted) + exponentBias) << 23);
            group[i] = exp2OfFraction (x - (shifted - roundingShift), terms) * scale;
        }

        if (! isWithinRange)
            for (size_t i = 0; i < group.size(); ++i)
                if (! (magnitude (octavesPerDb * levels[i]) <= largestExponent))
                    group[i] = dbToGainInDoubles (levels[i]);
    }
}

//==============================================================================
namespace
{
constexpr int periodsPerMeterWindow = 2;

/** Both meters take the average size of their block's two channels, side by side. */
void addToMeters (const std::array<RunningRMS*, 2>& meters, const std::array<const juce::AudioBuffer<float>*, 2>& blocks, int start,
                  int end) noexcept
{
    // In pieces, since the meters are quickest at taking many samples at once.
    constexpr int pieceSamples = 64;
    std::array<std::array<float, pieceSamples>, 2> levels;

    for (int pieceStart = start; pieceStart < end; pieceStart += pieceSamples)
    {
        const auto count = std::min (pieceSamples, end - pieceStart);

        for (size_t k = 0; k < blocks.size(); ++k)
        {
            const auto& block = *blocks[k];
            const auto *left = block.getReadPointer (0), *right = block.getReadPointer (std::min (1, block.getNumChannels() - 1));

            for (int i = 0; i < count; ++i)
                levels[k][(size_t) i] = 0.5f * (std::abs (left[pieceStart + i]) + std::abs (right[pieceStart + i]));
        }

        RunningRMS::addSamplesSideBySide (meters, { levels[0].data(), levels[1].data() }, count);
    }
}

float readMeterDb (const RunningRMS& meter) noexcept
{
    return std::clamp (fastGainToDb (meter.getCurrentRMS()), dynamicsFloorDb, 20.0f);
}
} // namespace

void DynamicsHistory::prepareHistory (double sampleRate)
{
    rate = sampleRate;

    for (auto* meter : { &inputMeter, &outputMeter })
        meter->reserve (periodsPerMeterWindow * levelPeriods * (int (sampleRate / historyRateRange.getStart()) + 1));
}

float DynamicsHistory::getHistoryPeriodSamples() const noexcept
{
    return std::max (1.0f, float (rate) / historyRateRange.clipValue (historyRate));
}

void DynamicsHistory::recordLevels (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output) noexcept
{
    const auto period = int (float (levelPeriods) * getHistoryPeriodSamples());
    inputMeter.setWinSize (periodsPerMeterWindow * period);
    outputMeter.setWinSize (periodsPerMeterWindow * period);

    for (int start = 0; start < input.getNumSamples();)
    {
        const auto end = std::clamp (start + period - meterSampleCounter, start, input.getNumSamples());
        addToMeters ({ &inputMeter, &outputMeter }, { &input, &output }, start, end);
        meterSampleCounter += end - std::exchange (start, end);

        if (meterSampleCounter >= period)
        {
            meterSampleCounter = 0;
            inputMeterQueue->write (readMeterDb (inputMeter));
            outputMeterQueue->write (readMeterDb (outputMeter));
        }
    }
}

void DynamicsHistory::recordGain (float gain) noexcept
{
    gainDbQueue->write (std::clamp (fastGainToDb (gain), dynamicsFloorDb, -dynamicsFloorDb));
}
} // namespace tessarel
