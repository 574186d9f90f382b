#include "dsp/filters/MirrorFilters.h"

#include "support/MelScale.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.49f;
constexpr float leastDamping = 0.1f;

FilterType mirrorImageOf (FilterType type) noexcept
{
    switch (type)
    {
        case FilterType::highPass: return FilterType::lowPass;
        case FilterType::lowShelf: return FilterType::highShelf;
        case FilterType::highShelf: return FilterType::lowShelf;
        case FilterType::bandPass:
        case FilterType::notch:
        case FilterType::peak:
        case FilterType::lowBandHigh:
        case FilterType::lowNotchHigh:
        case FilterType::shelfPeakShelf: return type;
        case FilterType::lowPass: break;
    }

    return FilterType::highPass;
}

/** The mix of a partial stage that gives it that part of its full gain in dB. */
double wetForFraction (float fraction, float fullGain) noexcept
{
    if (fraction <= 0 || fraction >= 1 || std::abs (fullGain - 1) <= 0.001f || ! std::isfinite (fullGain))
        return fraction;

    return (std::pow (fullGain, fraction) - 1) / (fullGain - 1);
}
} // namespace

void MirroredCascade::reset()
{
    direct.stages = mirrored.stages = {};
}

void MirroredCascade::setFilterParams (float cutoffHz, float resonanceOrBoost, float shape, float slopeDb)
{
    cutoff = cutoffHz;
    resonance = isBoostType (type) ? shape / 10 : resonanceOrBoost;
    boostDb = isBoostType (type) ? getBoostDb (resonanceOrBoost) : 0;
    peakQ = StageLayout::peakQForSlope (slopeDb);
    layout = StageLayout (type == FilterType::peak ? 1 : slopeDb / slopeDbPerStage);
    stageGain = layout.gainForBoost (boostDb);
    computeCoefficients();
}

PerStage<float> MirroredCascade::getStageQs() const
{
    auto stageQs = layout.q;

    if (type == FilterType::peak)
    {
        stageQs.fill (peakQ * gainOfDb (boostDb / 2));
    }
    else if (! isBoostType (type) || shelvesResonate())
    {
        const auto qFactor = layout.qFactorForPeak (2.4f * resonance);

        for (auto& q : stageQs)
            q *= qFactor;
    }

    return stageQs;
}

void MirroredCascade::computeCoefficients()
{
    const auto topPosition = AudioSpectrumMel.convertTo0to1 (cutoffCeiling * sampleRate);
    const auto cutoffPosition = AudioSpectrumMel.convertTo0to1 (limitFrequency (cutoff, cutoffCeiling));
    const auto blend = getBlend (cutoffPosition, topPosition);
    const auto stageQs = getStageQs();

    inputLevel = blend.input;
    tune (direct, cutoff, type, blend.direct, stageQs);
    tune (mirrored, AudioSpectrumMel.convertFrom0to1 (topPosition - cutoffPosition), mirrorImageOf (type), blend.mirrored, stageQs);

    for (size_t i = 0; i < maxFilterStages; ++i)
        wet[i] = wetForFraction (layout.wet[i], isBoostType (type) ? stageGain : stageQs[i]);
}

void MirroredCascade::tune (Side& side, float frequencyHz, FilterType sideType, double level, const PerStage<float>& stageQs) const
{
    const auto g = prewarp (frequencyHz, cutoffCeiling);
    const auto mix = OutputMix::forType (sideType).withGain<double> (stageGain);

    // The input joins once, through the blend, not once per side.
    const StageWeights<double> scaledMix { 0, level * mix.lowPass, level * mix.bandPass, level * mix.highPass };

    for (size_t i = 0; i < maxFilterStages; ++i)
    {
        side.coefficients[i] = { g, std::max (1 / stageQs[i], leastDamping) };
        side.weights[i] = scaledMix.withUnityBandPass (side.coefficients[i].k);
    }
}

float MirroredCascade::processSample (float input)
{
    double signal = input;

    // Stages beyond the slope run unheard, so that they are in step when it rises.
    for (size_t i = 0; i < maxFilterStages; ++i)
    {
        const auto directOutputs = direct.stages[i].process (signal, direct.coefficients[i]);
        const auto mirroredOutputs = mirrored.stages[i].process (signal, mirrored.coefficients[i]);

        if (wet[i] > 0)
        {
            const auto filtered =
                inputLevel * signal + direct.weights[i].apply (signal, directOutputs) + mirrored.weights[i].apply (signal, mirroredOutputs);
            signal += wet[i] * (filtered - signal);
        }
    }

    if (std::isfinite (signal))
        return float (signal);

    reset();
    return 0;
}

float MirroredCascade::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto prewarpedFrequency = prewarpQuery (frequencyHz);
    auto magnitude = 1.0;

    for (size_t i = 0; i < layout.numActive; ++i)
    {
        std::complex<double> response = inputLevel;

        for (const auto* side : { &direct, &mirrored })
            response +=
                side->weights[i].apply ({ 1.0 }, svfResponse (prewarpedFrequency / side->coefficients[i].g, side->coefficients[i].k));

        magnitude *= std::abs (1.0 + wet[i] * (response - 1.0));
    }

    return float (magnitude);
}

//==============================================================================
MirroredCascade::Blend MirrorSVF::getBlend (float cutoffPosition, float topPosition) const
{
    // Each side cuts its own notch out of the input, the deeper the higher the resonance.
    if (type == FilterType::notch || type == FilterType::lowNotchHigh)
    {
        const double depth = 1 - gainOfDb (-2.4f * resonance);
        return { 1 - 2 * depth, depth, depth };
    }

    if (! isBoostType (type))
        return {};

    // Overlapping boosts are turned down. With positions of 0..1 the overlap is always nearly 1; presets rely on that level.
    const auto overlap = 1 - std::abs (cutoffPosition - topPosition / 2) / 400;
    auto level = 1.0;

    if (type == FilterType::peak)
        level = 1 / (1 + overlap);
    else if (stageGain > 1)
        level = std::lerp (1.0f, stageGain / (1 + juce::MathConstants<float>::sqrt2 * (stageGain - 1)), overlap);

    return { 1, level, level };
}

MirroredCascade::Blend SkewedMirror::getBlend (float cutoffPosition, float topPosition) const
{
    const double rise = cutoffPosition / topPosition;
    return { isBoostType (type) ? 1.0 : 0.0, 1 - rise, rise };
}

} // namespace tessarel
