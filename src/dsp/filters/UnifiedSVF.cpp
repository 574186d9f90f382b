#include "dsp/filters/UnifiedSVF.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.48f;

double limitState (double state) noexcept
{
    constexpr double knee = 2;

    if (std::abs (state) <= knee)
        return state;

    return finiteOrZero (knee * rationalSaturate (state / knee));
}
} // namespace

void UnifiedSVF::setFilterParams (float cutoffHz, float second, float third, float newOrder)
{
    const auto drive = isBoostType (type) ? 4.8f * second - 24 : third;

    cutoff = cutoffHz;
    resonance = isBoostType (type) ? third : second;
    gain = std::clamp (3.5f * drive + 0.5f, 0.1f, 20.0f);
    order = std::clamp (newOrder, 1.0f, float (maxFilterStages));
    computeCoefficients();
}

void UnifiedSVF::computeCoefficients()
{
    numStages = size_t (std::ceil (order));

    const auto stageDamping = std::max (resonance > 0.01f ? 0.5f / resonance : 1.0f, 0.05f);
    const auto cascadeCorrection = 1 / std::sqrt (std::exp2 (1 / float (numStages)) - 1) - 1;

    coefficients = { std::min (prewarp (cutoff, cutoffCeiling), 0.97f),
                     stageDamping * (1 + cascadeCorrection / (juce::square (resonance / 0.707f) + 1)) };
    feedback = std::min (1 - 1 / (gain * gain + 1), 0.995f);
    weights = OutputMix::forSimpleType (type).withGain<double> (gain);
}

// The feedback takes no sample of delay: it comes from an estimate of the last stage's coming output.
PerStage<double> UnifiedSVF::solveHighPasses (double input) const noexcept
{
    const auto [g, k, loopGain] = coefficients;
    const auto stageTransfer = g * g * loopGain;

    PerStage<double> highPasses {};
    auto carried = 0.0, estimate = 0.0, chainTransfer = 1.0;

    // First the share of each high-pass that the integrators alone give.
    for (size_t i = 0; i < numStages; ++i)
    {
        highPasses[i] = (carried - k * stages[i].s1 - stages[i].s2) * loopGain;
        carried = g * stages[i].s1 + stages[i].s2;
        estimate += chainTransfer * highPasses[i];
        chainTransfer *= stageTransfer;
    }

    const auto fedBack = numStages > 1 ? feedback * loopGain : 0.0;
    highPasses[0] = (highPasses[0] + input * loopGain - fedBack * (g * g * estimate + carried)) / (1 + fedBack * g * g * chainTransfer);

    for (size_t i = 1; i < numStages; ++i)
        highPasses[i] += stageTransfer * highPasses[i - 1];

    return highPasses;
}

float UnifiedSVF::processSample (float input)
{
    const auto highPasses = solveHighPasses (input);
    double signal = input;

    for (size_t i = 0; i < numStages; ++i)
    {
        auto& stage = stages[i];
        const auto outputs = stage.integrate (highPasses[i], coefficients.g);

        stage = { limitState (stage.s1), limitState (stage.s2 * integratorLeak) };
        signal += std::min (order - float (i), 1.0f) * (weights.apply (signal, outputs) - signal);
    }

    std::fill (stages.begin() + numStages, stages.end(), SvfStage<double> {});
    return finiteOrZero (signal);
}

float UnifiedSVF::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto omega = prewarpExactly (frequencyHz) / prewarpExactly (limitFrequency (cutoff, cutoffCeiling));
    const auto damping = 2 * coefficients.k;
    const auto drawn = type == FilterType::peak ? weights.withUnityBandPass (damping) : weights;
    const auto stageMagnitude = std::abs (drawn.apply ({ 1.0 }, svfResponse (omega, damping)));

    const double wholeStages = std::floor (order);
    const auto magnitude = std::pow (stageMagnitude, wholeStages) * std::lerp (1.0, stageMagnitude, order - wholeStages);

    // The loop is only suggested, as a lift of at most 40 dB wherever a stage has gain.
    constexpr auto leastLoopMargin = 0.01;
    return float (magnitude / std::clamp (1 - feedback * (stageMagnitude - 1), leastLoopMargin, 1.0));
}

} // namespace tessarel
