#include "dsp/filters/Korg35Filter.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.48f;
constexpr double stateLimit = 50;
} // namespace

void Korg35Filter::setFilterParams (float cutoffHz, float resonance, float drive, float)
{
    cutoff = cutoffHz;
    feedback = std::clamp (2 * resonance, 0.0f, 1.98f);
    driveGain = std::clamp (3.5f * drive + 0.5f, 0.1f, 20.0f);
    makeup = 1 / rationalSaturate (driveGain);
    computeCoefficients();
}

void Korg35Filter::computeCoefficients()
{
    g = prewarp (cutoff, cutoffCeiling);
}

float Korg35Filter::processSample (float input)
{
    if (! poles.isWithin (stateLimit))
        reset();

    const auto driven = driveGain * input;
    const auto outputEstimate = (g * g * driven + g * poles.s1 + poles.s2) / (1 + g + g * g * (1 + feedback));
    const auto shaped = rationalSaturate ((driven - feedback * outputEstimate) * makeup);

    const auto first = (g * shaped + poles.s1) / (1 + g);
    const auto second = (g * first + poles.s2) / (1 + g);
    poles = { 2 * first - poles.s1, 2 * second - poles.s2 };

    return finiteOrZero (second / driveGain);
}

float Korg35Filter::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto omega = prewarpExactly (frequencyHz) / prewarpExactly (limitFrequency (cutoff, cutoffCeiling));
    return float (1 / std::hypot (1 - (feedback + 1) * omega * omega, omega));
}

} // namespace tessarel
