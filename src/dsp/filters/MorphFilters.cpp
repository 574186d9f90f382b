#include "dsp/filters/MorphFilters.h"

#include "support/MelScale.h"

namespace tessarel
{

namespace
{
constexpr float leastDamping = 0.1f;

constexpr float melTableStartHz = 20, melTableSpanHz = 19980;
constexpr size_t lastMelStep = 255;

/** Positions on the mel axis at equal steps in Hz. */
const auto melPositions = []
{
    std::array<float, lastMelStep + 1> table {};

    for (size_t i = 0; i < table.size(); ++i)
        table[i] = convertSpectrumNormalized_Mel (0, 0, melTableStartHz + melTableSpanHz * float (i) / lastMelStep);

    return table;
}();

float convertHzToMelProportional (float frequencyHz) noexcept
{
    const auto step = lastMelStep * std::clamp ((frequencyHz - melTableStartHz) / melTableSpanHz, 0.0f, 1.0f);
    const auto below = std::min (size_t (step), lastMelStep - 1);
    return std::lerp (melPositions[below], melPositions[below + 1], step - float (below));
}

/** Shelves and peaks are drawn as a blend of their separate magnitudes. */
double getMorphStageMagnitude (const OutputMix& mix, double gain, double omega, double damping)
{
    const auto response = svfResponse (omega, damping);

    const auto boostedMagnitude = [&] (FilterType type)
    { return std::abs (OutputMix::forType (type).withGain (gain).withUnityBandPass (damping).apply ({ 1.0 }, response)); };

    if (mix.input > 0)
        return mix.lowShelf * boostedMagnitude (FilterType::lowShelf) + mix.peak * boostedMagnitude (FilterType::peak)
               + mix.highShelf * boostedMagnitude (FilterType::highShelf);

    return std::abs (mix.withGain (1.0).apply ({ 1.0 }, response));
}
} // namespace

//==============================================================================
MorphFilter::MorphFilter()
{
    standardParams[2] = boostParams[2] = percentParam ("Morph", 0);
}

// A boost, too, acts as resonance here.
PerStage<float> MorphFilter::getDampings() const
{
    const auto qFactor = getResonanceQFactor();
    PerStage<float> result {};

    for (size_t i = 0; i < layout.numActive; ++i)
        result[i] = std::max (1 / (qFactor * layout.q[i]), leastDamping);

    return result;
}

float MorphFilter::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto mix = getOutputMix();
    auto magnitude = 1.0;

    for (size_t i = 0; i < layout.numActive; ++i)
    {
        const auto c = getDrawnCoefficients (i);
        magnitude *= std::pow (getMorphStageMagnitude (mix, stageGain, prewarpQuery (frequencyHz) / c.g, c.k), layout.wet[i]);
    }

    return float (magnitude);
}

//==============================================================================
void MetamorphFilter::setFilterParams (float cutoffHz, float resonanceOrBoostDb, float drive, float slopeDb)
{
    cutoff = cutoffHz;
    resonance = resonanceOrBoostDb;
    shape = drive;
    layout = StageLayout (slopeDb / slopeDbPerStage);
    stageGain = isBoostType (type) ? layout.gainForBoost (resonanceOrBoostDb) : 1;
    computeCoefficients();
}

void MetamorphFilter::computeCoefficients()
{
    const auto g = prewarp (cutoff, 0.49f);

    if (isBoostType (type))
    {
        coefficients.fill ({ g, 2 * std::max (0.707f - 0.4f * shape, 0.3f) });
    }
    else
    {
        const auto qFactor = layout.qFactorForPeak (2.4f * resonance);

        for (size_t i = 0; i < maxFilterStages; ++i)
            coefficients[i] = { g, std::max (1 / (qFactor * layout.q[i]), leastDamping) };
    }

    mix = OutputMix::forMorph (type, 2 * (convertHzToMelProportional (cutoff) - 0.25f));
    weights = mix.withGain<double> (stageGain);
}

float MetamorphFilter::processSample (float input)
{
    double signal = input;

    // Stages beyond the slope run unheard, so that they are in step when it rises.
    for (size_t i = 0; i < maxFilterStages; ++i)
    {
        const auto outputs = stages[i].process (signal, coefficients[i]);

        if (layout.wet[i] > 0)
            signal += layout.wet[i] * (weights.apply (signal, outputs) - signal);
    }

    if (std::isfinite (signal))
        return float (signal);

    reset();
    return 0;
}

float MetamorphFilter::getMagnitudeForFrequency (float frequencyHz) const
{
    auto magnitude = 1.0;

    for (size_t i = 0; i < layout.numActive; ++i)
    {
        const auto& c = coefficients[i];
        magnitude *= std::pow (getMorphStageMagnitude (mix, stageGain, prewarpQuery (frequencyHz) / c.g, c.k), layout.wet[i]);
    }

    return float (magnitude);
}

} // namespace tessarel
