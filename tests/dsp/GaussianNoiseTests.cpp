#include "dsp/GaussianNoise.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
/** The method one value at a time, with the logarithm, the cosine and the sine either from the C library's float functions or
    rounded from its double ones.
*/
std::vector<float> boxMuller (size_t numSamples, float deviation, juce::int64 seed, bool fromDoubles)
{
    juce::Random random (seed);
    std::vector<float> samples (numSamples);

    for (size_t i = 0; i < numSamples; i += 2)
    {
        auto uniform = random.nextFloat();

        while (uniform <= 0)
            uniform = random.nextFloat();

        const auto angle = juce::MathConstants<float>::twoPi * random.nextFloat();
        const auto logarithm = fromDoubles ? float (std::log (double (uniform))) : std::log (uniform);
        const auto cosine = fromDoubles ? float (std::cos (double (angle))) : std::cos (angle);
        const auto sine = fromDoubles ? float (std::sin (double (angle))) : std::sin (angle);
        const auto radius = deviation * std::sqrt (-2 * logarithm);

        samples[i] = radius * cosine;

        if (i + 1 < numSamples)
            samples[i + 1] = radius * sine;
    }

    return samples;
}
} // namespace

TEST (GaussianNoise, GivesTheMethodsValuesRoundedOnceFromDoublePrecision)
{
    // Runs of any length, the last of them odd; and a deviation that is no power of two, so that each product rounds.
    constexpr size_t numSamples = 100001;
    constexpr float deviation = 0.3f;
    std::vector<float> samples (numSamples);
    juce::Random random (7);
    fillWithGaussianNoise (samples, deviation, random);

    const auto fromDoubles = boxMuller (numSamples, deviation, 7, true);
    const auto fromFloats = boxMuller (numSamples, deviation, 7, false);
    size_t sameAsDoubles = 0, sameAsFloats = 0;

    for (size_t i = 0; i < numSamples; ++i)
    {
        sameAsDoubles += samples[i] == fromDoubles[i];
        sameAsFloats += samples[i] == fromFloats[i];

        // The library's float functions may each be a step or so off the true value, and each product rounds once more: never
        // more than four steps of 2^-24, of the value or, where the cosine or the sine is small, of the deviation.
        ASSERT_LE (std::abs (samples[i] - fromFloats[i]), 4 * 0x1p-24f * std::max (std::abs (fromFloats[i]), deviation)) << i;
    }

    // The double functions themselves round to the nearest double; one in a million may still land the other side of a float.
    EXPECT_GE (double (sameAsDoubles), 0.99999 * numSamples);
    EXPECT_GE (double (sameAsFloats), 0.95 * numSamples);

    // Both draws of the last pair are taken, though its sine is dropped.
    juce::Random expected (7);

    for (size_t draw = 0; draw < numSamples + 1; ++draw)
        expected.nextFloat();

    EXPECT_EQ (random.nextInt(), expected.nextInt());
}

TEST (GaussianNoise, HasTheDeviationAsked)
{
    std::vector<float> samples (200000);
    juce::Random random (11);
    fillWithGaussianNoise (samples, 0.5f, random);

    auto sum = 0.0, sumOfSquares = 0.0;

    for (const auto sample : samples)
    {
        sum += sample;
        sumOfSquares += double (sample) * sample;
    }

    const auto mean = sum / double (samples.size());
    EXPECT_NEAR (mean, 0, 0.005);
    EXPECT_NEAR (std::sqrt (sumOfSquares / double (samples.size()) - mean * mean), 0.5, 0.005);
}
} // namespace tessarel::test
