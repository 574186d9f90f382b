#include "effects/BitCrusherProcessor.h"
#include "effects/OverdriveProcessor.h"
#include "effects/ZestoraProcessor.h"
#include "mods/WaveGenMod.h"
#include "tests/support/Audio.h"
#include "tests/support/Scenes.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Settings = std::initializer_list<std::pair<int, float>>;

/** Through a new effect, switched on. */
template <typename Effect>
Audio renderWith (Settings settings, const Audio& input)
{
    Effect effect;
    effect.enabledParam.setParamValue (1);

    for (const auto& [index, value] : settings)
        effect.param (index).setParamValue (value);

    return Player (effect).render (input);
}

Audio shaped (int order, Audio audio)
{
    ChebyshevWaveShaper shaper;
    shaper.prepareToPlay (100);
    shaper.setOrder (order);
    shaper.processBlock (audio);
    return audio;
}
} // namespace

TEST (BitCrusher, TruncatesHoldsAndNarrows)
{
    using enum BitCrusherProcessor::Param;
    const auto silentNoise = std::pair (int (BitCrusherProcessor::noise), -100.0f);

    for (const auto sign : { 1.0f, -1.0f })
        EXPECT_EQ (lastSample (renderWith<BitCrusherProcessor> ({ silentNoise, { spread, 100 }, { bits, 2 } }, constant (sign * 0.3f, 10))),
                   sign * 0.25f);

    const auto held = renderWith<BitCrusherProcessor> ({ silentNoise, { spread, 100 }, { rateReduction, 4 } },
                                                       generate (10, [] (int i) { return i / 16.0; }));
    EXPECT_EQ (largestDifference (held, generate (10, [] (int i) { return (i - i % 4) / 16.0; })), 0);

    const auto input = test::noise (100);
    const auto mono = renderWith<BitCrusherProcessor> ({ silentNoise, { spread, 0 } }, input);
    EXPECT_EQ (lastSample (mono, 0), lastSample (mono, 1));
    EXPECT_NEAR (lastSample (mono), (lastSample (input, 0) + lastSample (input, 1)) / 2, 1e-4);
}

TEST (BitCrusher, TruncatesAsTheLibraryDoesAtAnyDepth)
{
    // The same in both channels, so that a spread of 100 % passes them exactly. At 24 bits the louder half is whole already.
    // Held runs start afresh with each of the player's blocks of 512.
    using enum BitCrusherProcessor::Param;
    constexpr int blockLength = 512;
    auto input = test::noise (997, 1);
    input.copyFrom (1, 0, input, 0, 0, input.getNumSamples());

    for (const auto numBits : { 2, 9, 24 })
    {
        for (const auto hold : { 1, 3 })
        {
            const auto output = renderWith<BitCrusherProcessor> (
                { { BitCrusherProcessor::noise, -100 }, { spread, 100 }, { bits, float (numBits) }, { rateReduction, float (hold) } },
                input);
            const auto steps = std::exp2 (float (numBits));

            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (0, i), std::trunc (input.getSample (0, i - i % blockLength % hold) * steps) / steps)
                    << numBits << " bits, hold " << hold << ", sample " << i;
        }
    }
}

TEST (BitCrusher, ShowsEveryTenthSampleOnItsGoniometerWhateverTheBlockLength)
{
    using enum BitCrusherProcessor::Param;

    // Sample i reads i / 64, which 16 bits keep exactly. Hosts hand over blocks of any length, some of only a few samples.
    for (const auto blockLength : { 25, 8, 1 })
    {
        BitCrusherProcessor crusher;
        crusher.enabledParam.setParamValue (1);

        for (const auto& [index, value] : { std::pair (int (BitCrusherProcessor::noise), -100.0f), { spread, 100 } })
            crusher.param (index).setParamValue (value);

        Player (crusher).render (generate (50, [] (int i) { return i / 64.0; }), blockLength);

        for (const auto& queue : { crusher.scopeQueueLeft, crusher.scopeQueueRight })
        {
            std::array<float, 8> shown {};
            ASSERT_EQ (queue->readFrom (shown.data(), int (shown.size())), 5) << blockLength;
            EXPECT_EQ (std::vector (shown.begin(), shown.begin() + 5),
                       (std::vector { 0.0f, 10 / 64.0f, 20 / 64.0f, 30 / 64.0f, 40 / 64.0f }))
                << blockLength;
        }
    }
}

TEST (BitCrusher, WidensAMonoSignalAsItIsMade)
{
    // A new crusher's spread of 150 % runs its widener at "Mix" and "Width" 0.5. The widener's left side is the mono signal
    // resynthesised: 1.5 times as loud, a 512-sample frame less a 128-sample hop late. Half of that joins half of the dry.
    constexpr int lagSamples = 512 - 128;
    const Settings silentNoise { { BitCrusherProcessor::noise, -100 } };
    const auto input = sine (1000, 0.25f, 9600);
    const auto output = renderWith<BitCrusherProcessor> (silentNoise, input);
    const auto expectedLeft = [&] (int i) { return 0.5f * input.getSample (0, i) + 0.75f * input.getSample (0, i - lagSamples); };

    for (int i = 4800; i < 9600; i += 97)
        ASSERT_NEAR (output.getSample (0, i), expectedLeft (i), 1e-3) << i;

    // Broadband, so that the widener's random phases move the right side away whatever they are.
    auto mono = noise (9600);
    mono.copyFrom (1, 0, mono, 0, 0, 9600);
    auto sides = tail (renderWith<BitCrusherProcessor> (silentNoise, mono), 4800);
    sides.addFrom (0, 0, sides, 1, 0, 4800, -1);
    EXPECT_GT (rmsOf (sides, 0), 0.02) << "left minus right";
}

TEST (BitCrusher, ItsNoiseCanFollowTheSignal)
{
    using enum BitCrusherProcessor::Param;

    const auto noiseLevel = [] (float mode, float throughFilter)
    {
        return rmsOf (renderWith<BitCrusherProcessor> (
            { { BitCrusherProcessor::noise, -20 }, { spread, 100 }, { noiseMode, mode }, { filterMix, throughFilter } },
            constant (0, 48000)));
    };

    EXPECT_EQ (noiseLevel (1, 100), 0);
    EXPECT_NEAR (noiseLevel (0, 0), 0.1, 0.005);
    EXPECT_LT (noiseLevel (0, 100), 0.08);
}

TEST (BitCrusher, ALoadNarrowsTheBitsAndAddsNoLinks)
{
    BitCrusherProcessor crusher;
    crusher.param (BitCrusherProcessor::bits).setParamValue (30);

    for (int round = 0; round < 3; ++round)
        copyState (crusher, crusher);

    const auto links = crusher.getLFO().getLinks();
    ASSERT_EQ (links.size(), 2u);
    EXPECT_EQ (links[0]->getAmount() + links[1]->getAmount(), 1.5f);
    EXPECT_EQ (crusher.value (BitCrusherProcessor::bits), 24);
}

TEST (ChebyshevShaper, GivesTheHarmonicOfItsOrderAndNothingForSilence)
{
    for (const auto& [order, atOne] : { std::pair (2, 2), { 3, 1 }, { 4, 0 }, { 5, 1 } })
    {
        const auto output = tail (shaped (order, sine (500, 1, 9600)), 4800);

        EXPECT_NEAR (levelAt (output, 500 * order, 1), 1, 0.01) << order;
        EXPECT_LT (levelAt (output, 500), 0.01) << order;
        EXPECT_NEAR (lastSample (shaped (order, constant (1, 2000))), atOne, 1e-3) << order;
        EXPECT_EQ (peakOf (shaped (order, constant (0, 200))), 0) << order;
    }

    for (const auto order : { 0, 6 })
        EXPECT_EQ (largestDifference (shaped (order, noise (300)), noise (300)), 0) << order;
}

TEST (Overdrive, StartsSwitchedOffWithSixteenDecibelsOfDrive)
{
    OverdriveProcessor overdrive;

    EXPECT_EQ (largestDifference (Player (overdrive).render (noise (2000)), noise (2000)), 0);
    EXPECT_NEAR (overdrive.value (OverdriveProcessor::preGain), 16, 0.05);
    EXPECT_NEAR (overdrive.param (OverdriveProcessor::preGain).getUnskewedValue(), 0, 1e-3);
}

TEST (Overdrive, AddsHarmonicsWithoutDC)
{
    using enum OverdriveProcessor::Param;

    // The EQ is not flat, so each level is compared with that of a clean tone at the same frequency.
    const auto render = [] (Settings settings, const Audio& input)
    { return tail (renderWith<OverdriveProcessor> (settings, input), 9600); };
    const auto clean = render ({ { preGain, 0 }, { threshold, 0 } }, sine (1000, 0.01f, 48000));
    const auto output = render ({ { preGain, 0 }, { threshold, 0 }, { distB, 100 } }, sine (500, 0.1f, 48000));

    EXPECT_NEAR (levelAt (output, 1000) / levelAt (clean, 1000), 1, 0.02);
    EXPECT_NEAR (std::reduce (output.getReadPointer (0), output.getReadPointer (0) + 9600) / 9600, 0, 1e-4);
    EXPECT_EQ (peakOf (render ({ { preGain, -100 }, { distB, 100 } }, noise (9600))), 0);
}

TEST (Overdrive, FattensByItsCurve)
{
    using enum OverdriveProcessor::Param;

    const auto square = [] (double level) { return generate (48000, [=] (int i) { return i % 48 < 24 ? level : -level; }); };

    for (const auto& [amount, expected] : { std::pair (100.0f, 13 * 0.5 / 7), { 25.0f, 0.875 } })
    {
        const auto fattened = renderWith<OverdriveProcessor> ({ { preGain, 0 }, { ratio, 1 }, { fatten, amount } }, square (0.5));
        const auto louder = renderWith<OverdriveProcessor> ({ { preGain, 0 }, { ratio, 1 } }, square (expected));
        EXPECT_LT (largestDifference (tail (fattened, 480), tail (louder, 480)), 1e-3) << amount;
    }
}

TEST (Overdrive, KeepsItsInnerStagesAndItsDriveButNotAnOldScale)
{
    OverdriveProcessor saved, restored;
    saved.innerEQ.param (MultiBandEQProcessor::freqLo).setParamValue (300);
    saved.innerCompressor.setMode (CompressorMode::ExpandDown);

    auto& drive = saved.param (OverdriveProcessor::preGain);
    drive.setMaxRange (-60, 0);
    drive.setSkewFactor (1);
    drive.setParamValue (-6);
    copyState (saved, restored);

    EXPECT_NEAR (restored.innerEQ.value (MultiBandEQProcessor::freqLo), 300, 0.1);
    EXPECT_EQ (restored.innerCompressor.compressorMode, CompressorMode::ExpandDown);
    EXPECT_NEAR (restored.value (OverdriveProcessor::preGain), -6, 1e-3);
    EXPECT_NEAR (restored.param (OverdriveProcessor::preGain).convertFrom0to1 (0.5f), 0, 1e-3);
    EXPECT_EQ (restored.param (OverdriveProcessor::preGain).getMaxRange(), juce::Range (-100.0f, 24.0f));
}

TEST (Zestora, ItsLimiterFoldsBackAboveFullScale)
{
    using enum ZestoraProcessor::Param;

    // The EQ's lowest band passes DC.
    const auto settled = [] (float limiter, float level) {
        return lastSample (renderWith<ZestoraProcessor> ({ { useFilter, 0 }, { useLimiter, limiter } }, constant (level, 9600)));
    };

    const auto eqGain = settled (0, 1);

    for (const auto& [input, output] : { std::pair (0.5f, 0.7985), { 1.0f, 1.0 }, { 1.5f, 0.9434 }, { -2.0f, -0.8846 } })
        EXPECT_NEAR (settled (1, input / eqGain), output, 1e-3) << input;
}

TEST (Zestora, ItsFilterIsThreeDecibelsDownAtEightKilohertz)
{
    const auto level = [] (float filter)
    {
        return levelAt (tail (renderWith<ZestoraProcessor> ({ { ZestoraProcessor::useFilter, filter } }, sine (8000, 0.1f, 9600)), 4800),
                        8000);
    };

    EXPECT_NEAR (decibels (level (1) / level (0)), -3.01, 0.02);
}
} // namespace tessarel::test
