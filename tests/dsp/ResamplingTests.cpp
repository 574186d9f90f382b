#include "dsp/LiveResampler.h"
#include "dsp/ModulatedDelay.h"
#include "dsp/SkipFader.h"
#include "dsp/StereoBlocks.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
/** Stereo; the right channel is the left one upside down. */
juce::AudioBuffer<float> makeBuffer (
    int length, const std::function<double (int)>& sampleAt = [] (int) { return 0.0; })
{
    juce::AudioBuffer<float> buffer (2, length);

    for (int i = 0; i < length; ++i)
    {
        buffer.setSample (0, i, float (sampleAt (i)));
        buffer.setSample (1, i, float (-sampleAt (i)));
    }

    return buffer;
}

double slowSine (double position)
{
    return std::sin (0.01 * position);
}
} // namespace

TEST (LiveResampler, FadesInAndReadsAroundTheRing)
{
    const auto ring = makeBuffer (100, [] (int i) { return i + 1; });
    auto output = makeBuffer (1200);
    const std::vector steps (1200, 0.5f);

    LiveResampler().resampleFromCircularBuffer (ring, output, steps.data(), 0, 1200);

    EXPECT_NEAR (output.getSample (0, 0), 0.001, 1e-6);
    EXPECT_NEAR (output.getSample (0, 1001), 1.5, 1e-3);
    EXPECT_NEAR (output.getSample (1, 1199), -(100 + 1) / 2.0, 1e-3);
}

TEST (LiveResampler, ReportsAndMutesJumps)
{
    const auto ring = makeBuffer (1000, [] (int) { return 1; });
    auto output = makeBuffer (5);
    LiveResampler resampler;

    resampler.resampleFromCircularBuffer (ring, output, std::array { 1.0f, 64.0f, 64.5f, 1.0f, -200.0f }.data(), 0, 5);
    EXPECT_EQ (resampler.jumpPositions, juce::Array<int> (2, 4));
    EXPECT_EQ (output.getSample (0, 2), 0);
    EXPECT_NEAR (output.getSample (0, 3), 0.001, 1e-6);

    resampler.resampleFromCircularBuffer (ring, output, std::array { 1.0f }.data(), 0, 1);
    EXPECT_TRUE (resampler.jumpPositions.isEmpty());
}

TEST (LiveResampler, AddsTheSourceAtSpeedOneEvenAfterAnotherSpeed)
{
    const auto source = makeBuffer (100, [] (int i) { return i % 7; });
    auto output = makeBuffer (50), unused = makeBuffer (10);
    LiveResampler resampler;

    resampler.resample_Using_Freq_Array (source, output, std::vector (50, 1.0f), 10);
    resampler.resample_Using_Freq_Array (source, unused, std::vector (10, 2.0f), 0);
    resampler.resample_Using_Freq_Array (source, output, std::vector (50, 1.0f), 10);

    for (int i = 1; i < 50; ++i)
        EXPECT_FLOAT_EQ (output.getSample (0, i), 2 * source.getSample (0, 10 + i)) << i;
}

TEST (LiveResampler, PlaysBothChannelsCleanlyAtAnySpeedAcrossBlocks)
{
    const auto source = makeBuffer (4000, slowSine);

    for (const auto speed : { 2.0f, 1.5f, 0.5f, -1.0f, -2.0f, -1.5f })
    {
        LiveResampler resampler;
        auto position = 2000.0;

        for (int block = 0; block < 5; ++block)
        {
            auto output = makeBuffer (101);
            const auto start =
                std::exchange (position, resampler.resample_Using_Freq_Array (source, output, std::vector (101, speed), position));
            EXPECT_DOUBLE_EQ (position, start + 101 * speed);

            // The low-pass, at 1 / tan (its half angle), lags by half that many of the samples it runs on.
            const auto ratio = std::abs (speed);
            const auto filterLag = 0.5 / std::tan (juce::MathConstants<double>::halfPi * std::min (ratio, 1 / ratio));
            const auto lag = filterLag * std::clamp (speed, -1.0f, 1.0f);

            for (int i = block == 0 ? 20 : 0; i < 101; ++i)
            {
                ASSERT_NEAR (output.getSample (0, i), slowSine (start + i * speed - lag), 2e-4) << speed << " at " << i;
                ASSERT_EQ (output.getSample (1, i), -output.getSample (0, i));
            }
        }
    }
}

TEST (LiveResampler, IsSilentBeyondBothEndsOfTheSource)
{
    const auto source = makeBuffer (20, [] (int) { return 1; });

    for (const auto speed : { 0.7f, -0.7f, 3.0f, -3.0f })
    {
        auto output = makeBuffer (100);
        LiveResampler().resample_Using_Freq_Array (source, output, std::vector (100, speed), 10);

        EXPECT_GT (output.getSample (0, 2), 0.5f) << speed;
        EXPECT_EQ (output.getMagnitude (30, 70), 0) << speed;
    }
}

//==============================================================================
TEST (SkipFader, AddsOverlappingTailsOnce)
{
    const auto source = makeBuffer (10000, slowSine);
    const auto tail = [] (int i, double start, double rate)
    { return i >= 0 && i < 2000 ? slowSine (start + i * rate) * (1 - i / 1999.0) : 0; };

    SkipFader fader;
    auto output = makeBuffer (6000, [] (int) { return 1; });
    const juce::dsp::AudioBlock<float> block (output);

    fader.addFade (100, source, 1, 1);
    fader.processFades (block.getSubBlock (0, 1500));
    fader.addFade (5000.25, source, 0.5f, -0.5f);
    fader.processFades (block.getSubBlock (1500));

    for (int i = 0; i < 6000; ++i)
        ASSERT_NEAR (-output.getSample (1, i), 1 + tail (i, 100, 1) + 0.5 * tail (i - 1500, 5000.25, -0.5), 1e-4) << i;
}

TEST (SkipFader, LeavesOutTailsThatWouldNotHelp)
{
    const auto source = makeBuffer (1000, [] (int) { return 1; });
    SkipFader fader;

    fader.addFade (0, source, 1, 1);
    fader.setFadeLength (500);
    fader.addFade (-1, source, 1, 1);
    fader.addFade (951, source, 1, 1);
    fader.addFade (0, source, 0.00005f, 1);
    fader.addFade (0, source, 1, 0.0005f);

    auto output = makeBuffer (1000);
    fader.processFades (output);
    EXPECT_EQ (output.getMagnitude (0, 1000), 0);

    // A tail that meets the end of the source fades faster.
    fader.addFade (899, source, 1, 1);
    fader.processFades (output);
    EXPECT_FLOAT_EQ (output.getSample (0, 50), 0.5f);
}
} // namespace tessarel::test

namespace tessarel::test
{
// The delay line wraps its positions without fmod() where it can, and must land on the very same bits.
TEST (ModulatedDelay, WrapsAPositionIntoTheRingAsFmodDoes)
{
    constexpr double length = 88200, tiny = std::numeric_limits<double>::denorm_min(), huge = HUGE_VAL;
    const auto justBelow = std::nextafter (length, 0.0), justAbove = std::nextafter (length, huge), notANumber = std::nan ("");
    const auto byFmod = [] (double position) { return std::fmod (std::fmod (position, length) + length, length); };

    const std::array edges { 0.0,
                             -0.0,
                             tiny,
                             -tiny,
                             1.0e-12,
                             -1.0e-12,
                             0.3,
                             -0.3,
                             1234.56789,
                             -1234.5678,
                             justBelow,
                             length,
                             justAbove,
                             -justBelow,
                             -length,
                             2 * length,
                             -2 * length,
                             -3.5 * length,
                             7.25 * length + 0.1,
                             2 * length - 1.0e-9,
                             1.0e300,
                             -1.0e300,
                             huge,
                             -huge,
                             notANumber };

    for (const auto position : edges)
    {
        const auto expected = byFmod (position), wrapped = ModulatedDelay::wrap (position, length);

        if (std::isnan (expected))
            EXPECT_TRUE (std::isnan (wrapped)) << position;
        else
            EXPECT_EQ (std::bit_cast<std::uint64_t> (wrapped), std::bit_cast<std::uint64_t> (expected))
                << std::setprecision (17) << position;
    }

    juce::Random random (7);

    for (int i = 0; i < 100000; ++i)
    {
        const auto position = (random.nextDouble() * 4 - 2) * length;
        ASSERT_EQ (std::bit_cast<std::uint64_t> (ModulatedDelay::wrap (position, length)), std::bit_cast<std::uint64_t> (byFmod (position)))
            << std::setprecision (17) << position;
    }
}
} // namespace tessarel::test

namespace tessarel::test
{
// The delay line mixes its output in one pass, and must give the samples that the shared two-pass mix gives.
TEST (ModulatedDelay, MixesInOnePassAsTheTwoPassMixDoes)
{
    constexpr int numSamples = 37;
    const std::array specials { 0.0f, -0.0f, 1.0f, -1.0f, 1.0e-30f, std::numeric_limits<float>::infinity(), std::nanf ("") };
    juce::Random random (3);

    ModulatedDelay line;
    line.prepare (4800, numSamples);
    const auto input = makeBuffer (numSamples, [&] (int i) { return random.nextFloat() * 2 - 1 + (i % 5 == 0 ? 1.0e-3 * i : 0); });
    std::vector<float> wave (numSamples, 0.3f);
    const auto& wet = line.process (input, wave, 20);

    for (const auto& [dryGain, wetGain] : { std::pair (0.7f, 0.7f), { 0.0f, 1.0f }, { 0.5f, 0.5f }, { 1.0f, 0.0f } })
    {
        auto onePass = makeBuffer (numSamples, [&] (int i) { return specials[size_t (i) % specials.size()] + 0.25 * i; });
        auto twoPass = onePass;

        line.mixInto (onePass, dryGain, wetGain);
        mixInto (twoPass, dryGain, wet, wetGain);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                EXPECT_EQ (std::bit_cast<std::uint32_t> (onePass.getSample (channel, i)),
                           std::bit_cast<std::uint32_t> (twoPass.getSample (channel, i)))
                    << dryGain << " " << wetGain << " at " << i;
    }
}
} // namespace tessarel::test
