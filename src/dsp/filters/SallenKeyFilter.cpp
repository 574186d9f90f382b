#include "dsp/filters/SallenKeyFilter.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.48f;
constexpr double stateLimit = 50;

/** The damping is this less the feedback. */
constexpr double oscillatingFeedback = 3;
} // namespace

SallenKeyFilter::SallenKeyFilter()
{
    standardParams[3] = boostParams[3] = percentParam ("Saturation", 50);
}

void SallenKeyFilter::setFilterParams (float cutoffHz, float newResonance, float drivePercent, float saturationPercent)
{
    cutoff = cutoffHz;
    resonance = newResonance;
    driveGain = std::clamp (1 + 9 * drivePercent / 100, 0.1f, 20.0f);
    saturation = 1 + 9 * saturationPercent / 100;
    computeCoefficients();
}

void SallenKeyFilter::computeCoefficients()
{
    g = prewarp (cutoff, cutoffCeiling);
    feedback = oscillatingFeedback - 1 / std::clamp<double> (resonance, 0.5, 20);
    stateLoss = 1 - 0.00015 * std::max (resonance - 2, 0.0f);
    weights = OutputMix::forType (type == FilterType::shelfPeakShelf ? FilterType::lowPass : type).withGain<double> (driveGain);
}

double SallenKeyFilter::followFeedback (double saturatedInput) noexcept
{
    constexpr double attack = 0.05, release = 0.001;

    const auto level = std::abs (saturatedInput);
    envelope += (level - envelope) * (level > envelope ? attack : release);

    const auto raised = feedback + std::min (5 * envelope, 1.0) * 0.5 * envelope * driveGain;
    const auto fedBack = raised * poles.s2;

    // Scaled so that this gain times the state is the saturated feedback signal.
    const auto saturated = std::abs (fedBack) > 1e-20 ? raised * rationalSaturate (fedBack) / fedBack : raised;
    const auto stabilityLimit = oscillatingFeedback + (g * g + 0.9) / g;
    return std::min (saturated, stabilityLimit);
}

float SallenKeyFilter::processSample (float input)
{
    if (! poles.isWithin (stateLimit))
        reset();

    const double saturated = finiteOrZero (rationalSaturate (saturation * input));
    const auto k = followFeedback (saturated);
    const auto damping = oscillatingFeedback - k;

    const auto lowPass = (g * g * saturated + g * poles.s1 + (1 + 2 * g) * poles.s2) / (1 + damping * g + g * g);
    const auto junction = (g * saturated + poles.s1 + (k + g) * lowPass) / (1 + 2 * g);
    const auto bandPass = damping * (junction - lowPass);

    poles = { 2 * (junction - k * lowPass) - poles.s1, 2 * lowPass - poles.s2 };
    poles.scale (stateLoss);

    return finiteOrZero (weights.apply (saturated, { lowPass, bandPass, saturated - bandPass - lowPass }));
}

float SallenKeyFilter::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto omega = prewarpExactly (frequencyHz) / prewarpExactly (limitFrequency (cutoff, cutoffCeiling));
    const auto damping = oscillatingFeedback - feedback;
    const auto magnitudes = svfMagnitudes (omega, damping);

    if (type == FilterType::notch || type == FilterType::lowBandHigh || type == FilterType::lowNotchHigh)
        return float (std::abs (magnitudes.lowPass - magnitudes.highPass));

    return float (weights.withUnityBandPass (damping).apply (1.0, magnitudes));
}

} // namespace tessarel
