#include "mods/WaveShape.h"

#include <juce_dsp/juce_dsp.h>

#include <numbers>

namespace tessarel
{
namespace
{
constexpr auto pi = std::numbers::pi;

/*  Band-limiting. Filtering a wave changes it only near its corners, so the filtered wave is the plain one plus a correction for each
    corner within reach: the filter's step response less a step for a jump, and its ramp response less a ramp for a bend. The whole
    wave is known in advance, so the filter can be symmetric without delaying it, and no state is needed.
*/
class CornerCorrections
{
public:
    static constexpr int reachSamples = 24;

    /** A Kaiser-windowed sinc: flat to 0.4 of the sample rate, and some 75 dB down from 0.5 on. */
    CornerCorrections()
    {
        constexpr double cutoff = 0.448, kaiserBeta = 7.5;

        const auto impulse = [] (double samples)
        {
            const auto window = juce::dsp::SpecialFunctions::besselI0 (kaiserBeta * std::sqrt (1 - juce::square (samples / reachSamples)));
            return window * std::sin (2 * pi * cutoff * samples) / samples;
        };

        // Both integrals run inwards from the edge, where the corrections end.
        for (auto i = numPoints; i-- > 0;)
        {
            step[i] = step[i + 1] - impulse (((double) i + 0.5) / pointsPerSample) / pointsPerSample;
            ramp[i] = ramp[i + 1] - (step[i] + step[i + 1]) / 2 / pointsPerSample;
        }

        const auto gain = -2 * step[0];

        for (auto* table : { &step, &ramp })
            for (auto& point : *table)
                point /= gain;
    }

    /** The correction `samples` after a corner (before it, if negative). The slope is per sample. */
    double at (double samples, double jump, double slopeChange) const noexcept
    {
        const auto position = std::abs (samples) * pointsPerSample;

        if (position >= numPoints)
            return 0;

        const auto index = (size_t) position;
        const auto read = [=] (const Table& table)
        { return table[index] + (table[index + 1] - table[index]) * (position - (double) index); };

        return (samples < 0 ? -jump : jump) * read (step) + slopeChange * read (ramp);
    }

private:
    static constexpr size_t pointsPerSample = 64, numPoints = reachSamples * pointsPerSample;
    using Table = std::array<double, numPoints + 1>;

    Table step {}, ramp {};
};

const CornerCorrections corrections;

/** -1..1, from the SplitMix64 finaliser. */
double randomLevel (long long index) noexcept
{
    auto bits = ((std::uint64_t) index + 1) * 0x9e3779b97f4a7c15;
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111eb;
    return (double) ((bits ^ (bits >> 31)) >> 11) / (double) (1ull << 52) - 1;
}

bool isCountable (double cycles) noexcept
{
    return std::abs (cycles) < 1.0e15;
}
} // namespace

WaveShape::WaveShape (WaveType waveType, float skew) noexcept
    : type (waveType), middle (0.5 + (std::isnan (skew) ? 0.0 : 0.49 * std::clamp (skew, -1.0f, 1.0f)))
{}

double WaveShape::quarterLength (int index) const noexcept
{
    return (index < 2 ? middle : 1 - middle) / 2;
}

double WaveShape::quarterStart (int index) const noexcept
{
    return (index < 2 ? 0 : middle) + (index % 2) * quarterLength (index);
}

WaveShape::Quarter WaveShape::quarterOf (long long cycle, int index) const noexcept
{
    constexpr double crests[] { 0, 1, 0, -1, 0 };
    const auto held = [] (double level) { return Quarter { level, level }; };

    switch (type)
    {
        case fallingSawWave: return { 1 - index * 0.5, 0.5 - index * 0.5 };
        case risingSawWave: return { index * 0.5 - 1, index * 0.5 - 0.5 };
        case squareWave: return held (index < 2 ? 1 : -1);
        case randomWave: return held (randomLevel (cycle * 4 + index));
        default: return { crests[index], crests[index + 1] };
    }
}

WaveShape::Corner WaveShape::cornerAt (long long cycle, int index) const noexcept
{
    const auto indexBefore = (index + 3) % 4;
    const auto before = quarterOf (index == 0 ? cycle - 1 : cycle, indexBefore), after = quarterOf (cycle, index);
    const auto slope = [this] (Quarter quarter, int i) { return (quarter.endValue - quarter.startValue) / quarterLength (i); };

    // A sine is level at its crests, and pi/2 times as steep as a triangle where it crosses zero.
    const auto steepness = type != sineWave ? 1.0 : index % 2 == 0 ? pi / 2 : 0.0;

    return { after.startValue - before.endValue, steepness * (slope (after, index) - slope (before, indexBefore)) };
}

float WaveShape::valueAt (double cycles) const noexcept
{
    if (! isCountable (cycles))
        return 0.0f;

    const auto cycle = std::floor (cycles);
    const auto position = cycles - cycle;

    // With equal quarters, index + progress is four times the position, exactly, so this is the same sine without the search.
    if (type == sineWave && juce::exactlyEqual (middle, 0.5))
        return std::sin ((float) (position * 4 * pi / 2));

    auto index = position < middle ? 0 : 2;
    index += position >= quarterStart (index + 1) ? 1 : 0;

    const auto progress = (position - quarterStart (index)) / quarterLength (index);

    if (type == sineWave)
        return std::sin ((float) ((index + progress) * pi / 2));

    const auto quarter = quarterOf ((long long) cycle, index);
    return (float) (quarter.startValue + (quarter.endValue - quarter.startValue) * progress);
}

float WaveShape::bandLimitedValueAt (double cycles, double cyclesPerSample) const noexcept
{
    if (! (cyclesPerSample < 0.5) || ! isCountable (cycles))
        return 0.0f;

    double value = valueAt (cycles);

    if (cyclesPerSample <= 0 || (type == sineWave && juce::exactlyEqual (middle, 0.5)))
        return (float) value;

    const auto reach = CornerCorrections::reachSamples * cyclesPerSample;
    const auto samplesPerCycle = 1 / cyclesPerSample;

    for (int index = 0; index < 4; ++index)
    {
        const auto start = quarterStart (index);
        std::optional<Corner> corner; // The same in every cycle, but for the random wave.

        for (auto cycle = std::ceil (cycles - start - reach); cycle < cycles - start + reach; ++cycle)
        {
            if (! corner || type == randomWave)
                corner = cornerAt ((long long) cycle, index);

            if (corner->jump != 0 || corner->slopeChange != 0)
                value += corrections.at ((cycles - cycle - start) * samplesPerCycle, corner->jump, corner->slopeChange * cyclesPerSample);
        }
    }

    return (float) value;
}
} // namespace tessarel
