#include "dsp/filters/MultiPeakFilter.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.48f;

// Both states of every section lose this much each sample, a little more than the other models' integrators.
constexpr double stateLoss = (16777216.0 - 17) / 16777216.0; // (2^24 - 17) / 2^24
} // namespace

void MultiPeakFilter::setFilterParams (float cutoffHz, float resonance, float drive, float peakAmount)
{
    cutoff = cutoffHz;
    damping = 1 / std::clamp (resonance, 0.1f, 20.0f);
    driveGain = std::clamp (drive, 0.1f, 10.0f);
    peakGain = gainOfDb (juce::jmap (std::clamp (peakAmount, 0.0f, 10.0f), 0.0f, 10.0f, -24.0f, 24.0f));
    computeCoefficients();
}

void MultiPeakFilter::computeCoefficients()
{
    const auto rootHz = limitFrequency (cutoff, cutoffCeiling);

    for (size_t i = 0; i < chordRatios.size(); ++i)
        coefficients[i] = { prewarp (rootHz * chordRatios[i], cutoffCeiling), damping };

    const auto sectionType = type == FilterType::peak ? FilterType::bandPass : type <= FilterType::notch ? type : FilterType::lowPass;
    weights = OutputMix::forType (sectionType).withGain (1.0).withUnityBandPass (damping);
}

double MultiPeakFilter::combine (double input, double sumOfSections) const noexcept
{
    return driveGain * (type == FilterType::peak ? input + (peakGain - 1) * sumOfSections : sumOfSections / chordRatios.size());
}

float MultiPeakFilter::processSample (float input)
{
    const double driven = rationalSaturate (driveGain * input);
    auto sum = 0.0;

    for (size_t i = 0; i < sections.size(); ++i)
    {
        sum += weights.apply (driven, sections[i].processLossless (driven, coefficients[i]));
        sections[i].scale (stateLoss);
    }

    return finiteOrZero (combine (input, sum));
}

float MultiPeakFilter::getMagnitudeForFrequency (float frequencyHz) const
{
    auto sum = 0.0;

    for (const auto ratio : chordRatios)
    {
        const auto omega = prewarpExactly (frequencyHz) / prewarpExactly (limitFrequency (cutoff * ratio, cutoffCeiling));
        sum += std::abs (weights.apply ({ 1.0 }, svfResponse (omega, damping)));
    }

    return float (std::abs (combine (1, sum)));
}

} // namespace tessarel
