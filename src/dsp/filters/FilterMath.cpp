#include "dsp/filters/FilterMath.h"

namespace tessarel
{

namespace
{
/** Row r holds the Qs, ascending, of the r sections of a Butterworth filter of order 2r. */
const auto butterworthQ = []
{
    std::array<PerStage<float>, maxFilterStages + 1> table {};

    for (size_t row = 1; row < table.size(); ++row)
        for (size_t i = 0; i < row; ++i)
            table[row][i] = float (0.5 / std::cos (juce::MathConstants<double>::pi * double (2 * i + 1) / double (4 * row)));

    return table;
}();

constexpr float lowestRootValue = 0.1f, rootValueSpan = 19.9f;
constexpr size_t lastRootStep = 255;

const auto nthRootTable = []
{
    PerStage<std::array<float, lastRootStep + 1>> table {};

    for (size_t row = 0; row < table.size(); ++row)
        for (size_t step = 0; step <= lastRootStep; ++step)
            table[row][step] = std::pow (lowestRootValue + rootValueSpan * float (step) / lastRootStep, 1 / float (row + 1));

    return table;
}();
} // namespace

float steppedRoot (float value, int n) noexcept
{
    const auto proportion = value > lowestRootValue ? std::min ((value - lowestRootValue) / rootValueSpan, 1.0f) : 0.0f;
    const auto row = std::clamp (n, 1, int (maxFilterStages)) - 1;
    return nthRootTable[size_t (row)][size_t (lastRootStep * proportion + 0.5f)];
}

//==============================================================================
OutputMix OutputMix::forType (FilterType type) noexcept
{
    switch (type)
    {
        case FilterType::highPass: return { .highPass = 1 };
        case FilterType::bandPass: return { .bandPass = 1 };
        case FilterType::notch:
        case FilterType::lowNotchHigh: return { .lowPass = 1, .highPass = 1 };
        case FilterType::lowShelf: return { .input = 1, .lowShelf = 1 };
        case FilterType::highShelf: return { .input = 1, .highShelf = 1 };
        case FilterType::peak: return { .input = 1, .peak = 1 };
        case FilterType::lowBandHigh: return { .lowPass = 0.5f, .bandPass = 1, .highPass = 0.5f };
        case FilterType::shelfPeakShelf: return { .input = 1, .lowShelf = 1, .peak = 1, .highShelf = 1 };
        case FilterType::lowPass: break;
    }

    return { .lowPass = 1 };
}

OutputMix OutputMix::forSimpleType (FilterType type) noexcept
{
    return forType (type <= FilterType::peak ? type : FilterType::lowPass);
}

OutputMix OutputMix::forMorph (FilterType type, float morph) noexcept
{
    const auto m = std::clamp (morph, 0.0f, 1.0f);

    if (type == FilterType::lowBandHigh)
    {
        const auto low = juce::square (cosineSeries (juce::MathConstants<float>::halfPi * m));
        return { .lowPass = low, .bandPass = 4 * low * (1 - low), .highPass = 1 - low };
    }

    // Against its label this one runs from high-pass to low-pass. Stored presets rely on it.
    if (type == FilterType::lowNotchHigh)
        return { .lowPass = std::min (1.0f, 2 * m), .highPass = std::min (1.0f, 2 - 2 * m) };

    if (type == FilterType::shelfPeakShelf)
        return {
            .input = 1, .lowShelf = std::max (1 - 2 * m, 0.0f), .peak = 1 - std::abs (1 - 2 * m), .highShelf = std::max (2 * m - 1, 0.0f)
        };

    return forType (type);
}

//==============================================================================
StageLayout::StageLayout (float numStages) noexcept
{
    constexpr auto leastShare = 0.001f;

    count = numStages > leastShare ? std::min (numStages, float (maxFilterStages)) : leastShare;
    numWhole = size_t (count);

    const auto fraction = count - float (numWhole);
    const auto& largerDesign = butterworthQ[std::min (numWhole + 1, maxFilterStages)];
    numActive = fraction > leastShare ? numWhole + 1 : std::max (numWhole, size_t (1));

    for (size_t i = 0; i < maxFilterStages; ++i)
    {
        const auto largerQ = largerDesign[std::min (i, numWhole)];
        q[i] = i < numWhole ? std::lerp (butterworthQ[numWhole][i], largerQ, fraction) : largerQ;
        wet[i] = std::clamp (count - float (i), 0.0f, 1.0f);
    }
}

float StageLayout::peakQForSlope (float slopeDb) noexcept
{
    return juce::jmap (std::max (slopeDb, slopeDbPerStage), slopeDbPerStage, maxFilterStages * slopeDbPerStage, 0.707f, 10.0f);
}

float StageLayout::qFactorForPeak (float peakDb) const noexcept
{
    constexpr auto butterworthCornerDb = 3.0103f;
    return gainOfDb ((peakDb + butterworthCornerDb) / count);
}

} // namespace tessarel
