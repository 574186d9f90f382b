#include "dsp/filters/OberheimFilter.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.48f;
}

void OberheimFilter::setFilterParams (float cutoffHz, float resonanceAndBoostDb, float drivePercent, float slopeDb)
{
    cutoff = cutoffHz;
    resonance = resonanceAndBoostDb;
    driveGain = std::clamp (1 + 9 * drivePercent / 100, 1.0f, 20.0f);
    numStages = std::clamp (slopeDb / slopeDbPerStage, 1.0f, float (maxFilterStages));
    computeCoefficients();
}

OutputMix OberheimFilter::getOutputMix() const noexcept
{
    return type == FilterType::peak ? OutputMix { .lowPass = 1, .bandPass = -2, .highPass = 1 } : OutputMix::forType (type);
}

void OberheimFilter::computeCoefficients()
{
    const auto g = std::min (prewarp (cutoff, cutoffCeiling), 0.97f);
    const auto peakGain = gainOfDb (2.4f * std::clamp (resonance, 0.0f, 10.0f));
    const auto qFactor = steppedRoot (peakGain * juce::MathConstants<float>::sqrt2, int (numStages));

    for (size_t i = 0; i < maxFilterStages; ++i)
    {
        const auto poleAngle = float (2 * i + 1) * juce::MathConstants<float>::pi / (4 * std::ceil (numStages));
        coefficients[i] = { g, std::max (2 * cosineSeries (poleAngle) / qFactor, 0.04f) };
        wet[i] = std::clamp (numStages - float (i), 0.0f, 1.0f);
    }

    weights = getOutputMix().withGain<double> (gainOfDb (resonance / numStages));
    findTwins();
}

// Newton's method on highPass = input - lowPass - tanh (k * bandPass), bisecting when a step leaves the bracket.
double OberheimFilter::solveHighPass (size_t stage, double input) const noexcept
{
    constexpr int maxNewtonSteps = 4;
    constexpr double lastUsefulStep = 3e-4; // the one after it would be lost in single precision

    const auto [s1, s2] = stages[stage];
    const auto g = coefficients[stage].g, k = coefficients[stage].k;
    const auto openLoop = input - (g * s1 + s2);
    const auto linearEstimate = openLoop * coefficients[stage].loopGain;

    auto highPass = linearEstimate, lower = highPass - 2, upper = highPass + 2;

    for (int i = 0; i < maxNewtonSteps; ++i)
    {
        // tanh as a ratio, so that the step takes a single division; the error is scaled by the ratio's positive denominator
        const auto [n, d] = tanhAsRatio (k * (g * highPass + s1));
        const auto scaledError = (highPass * (1 + g * g) - openLoop) * d + n;
        const auto step = scaledError * d / ((1 + g * g) * d * d + (d * d - n * n) * g * k);

        (scaledError > 0 ? upper : lower) = highPass;
        highPass -= std::clamp (step, -0.25, 0.25);

        // An exact solution sits on the bracket's edge, and must not be bisected away.
        if (std::abs (step) < lastUsefulStep)
            break;

        if (highPass >= upper || highPass <= lower)
            highPass = (lower + upper) / 2;
    }

    return std::isfinite (highPass) ? highPass : linearEstimate;
}

// Stages beyond the slope all take what the last heard stage gives, and all have the least damping. So from a reset on they
// move as one, and a stage that is the twin of the one before it need neither solve nor integrate: it takes the state of the one
// before it here, when the coefficients change, since it would have done all the same sums. Twins stay twins until then.
void OberheimFilter::findTwins() noexcept
{
    for (size_t i = 1; i < maxFilterStages; ++i)
        if (isTwin[i])
            stages[i] = stages[i - 1];

    for (size_t i = 1; i < maxFilterStages; ++i)
    {
        const auto &state = stages[i], &previous = stages[i - 1];
        const auto &c = coefficients[i], &p = coefficients[i - 1];
        isTwin[i] = wet[i - 1] <= 0 && wet[i] <= 0 && state.s1 == previous.s1 && state.s2 == previous.s2 && c.g == p.g && c.k == p.k
                    && c.loopGain == p.loopGain;
    }
}

void OberheimFilter::reset()
{
    stages = {};
    findTwins();
}

float OberheimFilter::processSample (float input)
{
    const double makeup = 1 + 0.15f * (driveGain - 1);
    double signal = input;

    // Stages beyond the slope run unheard, so that they are in step when it rises.
    for (size_t i = 0; i < maxFilterStages; ++i)
    {
        if (isTwin[i])
            continue;

        const auto highPass = solveHighPass (i, 0.75 * rationalSaturate (signal * driveGain));
        const auto outputs = stages[i].integrate (highPass, coefficients[i].g);
        stages[i].scale (integratorLeak);

        if (wet[i] > 0)
            signal += wet[i] * (makeup * weights.apply (signal, outputs) - signal);
    }

    return finiteOrZero (signal);
}

// Drawn without the drive and the shelf gain: a shelf shows as a low-pass.
float OberheimFilter::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto isDrawnAsHeard = type <= FilterType::notch || type == FilterType::peak;
    const auto drawn = (isDrawnAsHeard ? getOutputMix() : OutputMix::forType (FilterType::lowPass)).withGain (1.0);
    const auto omega = prewarpExactly (frequencyHz) / prewarpExactly (limitFrequency (cutoff, cutoffCeiling));
    auto magnitude = 1.0;

    for (size_t i = 0; i < size_t (std::ceil (numStages)); ++i)
        magnitude *= std::abs (drawn.apply ({ 1.0 }, svfResponse (omega, coefficients[i].k)));

    return finiteOrZero (magnitude);
}

} // namespace tessarel
