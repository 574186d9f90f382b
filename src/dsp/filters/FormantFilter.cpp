#include "dsp/filters/FormantFilter.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.48f;

struct Vowel
{
    std::array<float, FormantFilter::numFormants> frequenciesHz, amplitudes;
};

constexpr std::array<Vowel, 5> vowels { { { { 700, 1200, 2600, 3800 }, { 1.0f, 0.8f, 0.6f, 0.4f } },
                                          { { 270, 2300, 3000, 3800 }, { 1.0f, 0.9f, 0.5f, 0.3f } },
                                          { { 400, 2000, 2600, 3800 }, { 1.0f, 0.8f, 0.6f, 0.4f } },
                                          { { 450, 800, 2600, 3800 }, { 1.0f, 0.7f, 0.5f, 0.3f } },
                                          { { 300, 870, 2600, 3800 }, { 1.0f, 0.7f, 0.5f, 0.3f } } } };
} // namespace

void FormantFilter::setFilterParams (float cutoffHz, float resonance, float level, float vowel)
{
    const auto position = std::clamp (vowel, 0.0f, float (vowels.size() - 1));
    const auto index = std::min (size_t (position), vowels.size() - 2);
    const auto fraction = position - float (index);
    const auto &from = vowels[index], &to = vowels[index + 1];

    const auto shift = std::clamp (cutoffHz / 1000, 0.1f, 4.0f);
    const auto outputGain = 10 * std::clamp (level, 0.0f, 1.0f) / numFormants;
    damping = 1 / std::clamp (resonance, 0.01f, 100.0f);

    for (size_t i = 0; i < numFormants; ++i)
    {
        // Neighbouring bands are out of phase between their peaks; alternating signs keep them from cancelling there.
        const auto sign = i % 2 == 0 ? 1.0f : -1.0f;

        frequenciesHz[i] = shift * std::lerp (from.frequenciesHz[i], to.frequenciesHz[i], fraction);
        levels[i] = sign * outputGain * damping * std::lerp (from.amplitudes[i], to.amplitudes[i], fraction);
    }

    computeCoefficients();
}

void FormantFilter::computeCoefficients()
{
    for (size_t i = 0; i < numFormants; ++i)
        coefficients[i] = { std::min (prewarp (frequenciesHz[i], cutoffCeiling), 0.97f), damping };
}

float FormantFilter::processSample (float input)
{
    auto sum = 0.0;

    for (size_t i = 0; i < numFormants; ++i)
    {
        sum += levels[i] * bands[i].process (input, coefficients[i]).bandPass;
        bands[i].clearBeyond (std::numeric_limits<double>::max());
    }

    return finiteOrZero (sum);
}

float FormantFilter::getMagnitudeForFrequency (float frequencyHz) const
{
    auto sum = 0.0;

    for (size_t i = 0; i < numFormants; ++i)
    {
        const auto omega = prewarpExactly (frequencyHz) / prewarpExactly (limitFrequency (frequenciesHz[i], cutoffCeiling));
        sum += levels[i] * svfMagnitudes (omega, damping).bandPass;
    }

    return float (std::abs (sum));
}

} // namespace tessarel
