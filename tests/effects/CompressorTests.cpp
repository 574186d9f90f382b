#include "effects/Dynamics.h"
#include "effects/MBandCompressorProcessor.h"
#include "host/EffectsHost.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/Scenes.h"
#include "tests/support/ToneResponse.h"
#include "tests/support/Waiting.h"
#include "tools/rig/Source.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using enum CompressorMode;
using enum CompressorProcessor::Param;

float levelOf (double levelDb)
{
    return float (juce::Decibels::decibelsToGain (levelDb));
}

/** Hard-kneed 2:1 at -15 dB, with nothing in the detector. */
struct Compressor : testing::Test
{
    Compressor()
    {
        set (enableEQ, 0);
        set (knee, 0);
        player.render (constant (0, 10000));
    }

    void set (CompressorProcessor::Param index, float value) { compressor.param (index).setParamValue (value); }

    /** Renders half a second of steady levels, one per channel. */
    Audio settle (std::initializer_list<float> levels)
    {
        auto audio = constant (1, 24000, int (levels.size()));

        for (int channel = 0; const auto level : levels)
            audio.applyGain (channel++, 0, audio.getNumSamples(), level);

        return player.render (audio);
    }

    double gainDbAt (double levelDb) { return decibels (lastSample (settle ({ levelOf (levelDb), levelOf (levelDb) }))) - levelDb; }

    CompressorProcessor compressor;
    Player player { compressor };
};
} // namespace

TEST_F (Compressor, FollowsAndDrawsItsGainLaws)
{
    struct Case
    {
        CompressorMode mode;
        float knee, levelDb, gainDb;
    };

    for (const auto& c : std::initializer_list<Case> { { CompressDown, 0, -5, -5 },
                                                       { CompressDown, 0, -25, 0 },
                                                       { ExpandUp, 0, -5, 5 },
                                                       { CompressUp, 0, -25, 5 },
                                                       { CompressUp, 0, -5, 0 },
                                                       { ExpandDown, 0, -25, -5 },
                                                       { CompressDown, 0.5f, -15, -1.5f },
                                                       { CompressDown, 0.5f, -3, -6 },
                                                       { ExpandDown, 0.5f, -9, -0.375f },
                                                       { CompressorMode (7), 0.5f, -5, 0 } })
    {
        compressor.setMode (c.mode);
        set (knee, c.knee);
        EXPECT_NEAR (gainDbAt (c.levelDb), c.gainDb, 0.01) << int (c.mode) << " at " << c.levelDb;
        EXPECT_NEAR (compressor.getGainTargetFor (levelOf (c.levelDb)), -c.gainDb, 0.001);
    }
}

TEST_F (Compressor, AttacksAndReleasesInTheTimesSet)
{
    set (threshold, -60);
    set (ratio, 1);
    set (usePeak, 1);
    set (attack, 10);
    set (release, 100);

    // A limiter's output is the threshold times the input over the envelope.
    const auto envelopeAfter = [&] (float level, int numSamples)
    { return 0.001 * level / lastSample (player.render (constant (level, numSamples))); };
    constexpr auto oneTimeConstant = 0.3679;

    EXPECT_NEAR (envelopeAfter (1, 480), 1 - oneTimeConstant, 0.01);
    settle ({ 1, 1 });
    EXPECT_NEAR (envelopeAfter (0.01f, 4800), oneTimeConstant, 0.02);

    set (autoRelease, 1);
    settle ({ 1, 1 });
    EXPECT_NEAR (envelopeAfter (0.01f, 960), oneTimeConstant, 0.04);
}

TEST_F (Compressor, DelaysByItsLookaheadAndReportsIt)
{
    set (lookahead, 10);
    EXPECT_TRUE (waitUntil ([&] { return compressor.getLatencySamples() == 480; }));

    // Long enough to pass the end of its half-second ring.
    const auto input = noise (30000, 0.01f);
    const auto output = player.render (input, 333);

    for (int i = 480; i < input.getNumSamples(); ++i)
        ASSERT_FLOAT_EQ (output.getSample (1, i), input.getSample (1, i - 480)) << i;
}

TEST_F (Compressor, ReportsItsLatencyAgainAtAnyChangeWithOneMessage)
{
    set (lookahead, 10);
    ASSERT_TRUE (waitUntil ([&] { return compressor.getLatencySamples() == 480; }));
    deliverMessages();

    // Whatever else set it meanwhile, the next change of any parameter puts it right.
    compressor.setLatencySamples (0);
    const ChangeCounter changes (compressor);
    set (threshold, -20);

    EXPECT_TRUE (waitUntil ([&] { return compressor.getLatencySamples() == 480; }));
    deliverMessages();
    EXPECT_EQ (changes.count, 1);
}

TEST_F (Compressor, HoldsWhatItsLookaheadHoldsWhileSwitchedOffAndThroughAPrepareAtTheSameRate)
{
    set (lookahead, 10);
    const auto input = noise (3000, 0.01f);
    player.render (input);

    set (enabled, 0);
    const auto passed = noise (1000, 0.02f);
    EXPECT_EQ (largestDifference (player.render (passed), passed), 0);

    set (enabled, 1);
    compressor.prepareToPlay (48000, 512);
    const auto output = player.render (constant (0, 1000));

    for (int i = 0; i < 480; ++i)
        ASSERT_FLOAT_EQ (output.getSample (0, i), input.getSample (0, 2520 + i)) << i;
}

TEST (CompressorFade, FadesInOverAFifthOfASecondOnceAfterItIsMade)
{
    CompressorProcessor compressor;
    Player player (compressor);

    // Far below the threshold, so that only the output's fade shapes it.
    const auto output = player.render (constant (0.01f, 12000));
    EXPECT_EQ (output.getSample (0, 0), 0);
    EXPECT_NEAR (output.getSample (0, 4800), 0.005f, 1e-5);
    EXPECT_FLOAT_EQ (lastSample (output), 0.01f);

    compressor.prepareToPlay (48000, 512);
    EXPECT_FLOAT_EQ (player.render (constant (0.01f, 512)).getSample (0, 0), 0.01f);
}

TEST_F (Compressor, LinksItsChannelsOrListensToTheSidechain)
{
    constexpr auto quiet = 0.01f;
    EXPECT_FLOAT_EQ (lastSample (settle ({ 1, quiet }), 1), quiet);

    set (stereoLink, 100);
    const auto linked = settle ({ 1, quiet });
    EXPECT_LT (lastSample (linked, 0), 0.7f);
    EXPECT_NEAR (lastSample (linked, 1) / quiet, lastSample (linked, 0), 1e-4);

    EXPECT_FLOAT_EQ (lastSample (settle ({ quiet, quiet, 1, 1 })), quiet);
    set (sidechain, 1);
    EXPECT_NEAR (decibels (lastSample (settle ({ quiet, quiet, 1, 1 })) / quiet), -7.5, 0.01);

    compressor.auditionSidechain = true;
    EXPECT_FLOAT_EQ (lastSample (settle ({ quiet, quiet, 0.5f, 0.5f })), 0.5f);
}

TEST_F (Compressor, CompressesMidAndSideApart)
{
    compressor.useMidSideMode = true;

    const auto expectGainsDb = [&] (double midDb, double sideDb)
    {
        const auto output = settle ({ 0.99f, 1.01f });
        EXPECT_NEAR (decibels ((lastSample (output, 1) + lastSample (output, 0)) / 2), midDb, 0.01);
        EXPECT_NEAR (decibels ((lastSample (output, 1) - lastSample (output, 0)) / 0.02), sideDb, 0.01);
    };

    expectGainsDb (-7.5, 0);
    compressor.midCompBy = compressor.sideDetector;
    compressor.sideCompBy = compressor.midDetector;
    expectGainsDb (0, -7.5);
}

TEST_F (Compressor, RaisesEveryChannelByItsPreGainFirst)
{
    set (preGain, 6);
    EXPECT_NEAR (gainDbAt (-30), 6, 0.01);

    // The sidechain at -18 dB is heard at -12, 3 dB over the threshold.
    set (sidechain, 1);
    EXPECT_NEAR (decibels (lastSample (settle ({ 0.01f, 0.01f, levelOf (-18), levelOf (-18) })) / 0.01f), 6 - 1.5, 0.01);
}

TEST_F (Compressor, MakesUpHalfOfWhatItTakesButDoesNotBlastOutOfSilence)
{
    set (autoMakeup, 1);
    settle ({ 1, 1 });
    EXPECT_NEAR (gainDbAt (0), -3.75, 0.05);

    set (lookahead, 10);
    settle ({ 1e-12f, 1e-12f });
    EXPECT_LT (peakOf (player.render (constant (0.1f, 10000), 64)), 0.4f);
}

TEST_F (Compressor, HearsAndRestoresItsDetectorEQ)
{
    const auto boostIndex = EvennaEQAP::paramIndex (2, EvennaEQAP::BandParam::res);
    const Tone tone { .frequencyHz = 1452, .amplitude = 0.1f };

    set (enableEQ, 1);
    EXPECT_NEAR (measureGainDb (player, tone), 0, 0.01);

    compressor.sidechainEQ.setBandType (2, FilterType::peak);
    compressor.sidechainEQ.param (boostIndex).setParamValue (12);
    EXPECT_NEAR (measureGainDb (player, tone), -2.4, 0.4);

    compressor.setMode (ExpandUp);
    compressor.useMidSideMode = true;
    CompressorProcessor restored, older;
    copyState (compressor, restored);
    copyState (compressor, older, [] (juce::ValueTree scene) { scene.removeChild (scene.getChildWithName ("sidechainEQ"), nullptr); });

    EXPECT_EQ (restored.compressorMode, ExpandUp);
    EXPECT_TRUE (restored.useMidSideMode);
    EXPECT_EQ (restored.sideCompBy, compressor.noDetector);
    EXPECT_EQ (restored.sidechainEQ.value (boostIndex), 12);
    EXPECT_EQ (older.sidechainEQ.value (boostIndex), 2);
}

TEST_F (Compressor, FeedsItsHistoryOnlyWhileTheTransportPlays)
{
    const auto drain = [] (LockFreeQueue& queue)
    {
        std::vector<float> values (size_t (queue.getNumReady()));
        queue.readFrom (values.data(), int (values.size()));
        return values;
    };

    for (const auto& [queue, expectedDb] :
         { std::pair (compressor.inputMeterQueue, -5), { compressor.outputMeterQueue, -10 }, { compressor.gainDbQueue, -5 } })
    {
        drain (*queue);
        gainDbAt (-5);
        const auto values = drain (*queue);
        ASSERT_EQ (values.size(), 50u);
        EXPECT_NEAR (values.back(), expectedDb, 0.01);
    }

    player.isPlaying = false;
    drain (*compressor.outputQueue);
    player.render (constant (levelOf (-5), 4800));
    EXPECT_EQ (compressor.gainDbQueue->getNumReady(), 0);

    const auto points = drain (*compressor.outputQueue);
    ASSERT_EQ (points.size(), 240u);
    EXPECT_NEAR (decibels (points.back()), -10, 0.01);
}

namespace
{
/** The gain computer as its definition reads, one channel and one sample at a time, in doubles and with the library's functions.
    It starts as the fixture leaves the compressor: silent windows and envelopes.
*/
struct GainComputerModel
{
    GainComputerModel (CompressorMode m, double thresholdDb, double ratioValue, double kneeValue, double attackMs, double releaseMs,
                       double linkAmount, bool peak, bool automaticRelease)
        : mode (m), thresholdDb (thresholdDb), ratio (ratioValue), halfKneeDb (kneeValue * 24), link (linkAmount), usesPeak (peak),
          releasesAutomatically (automaticRelease), attackCoefficient (std::exp (-1000 / attackMs / testRate)),
          setReleaseCoefficient (std::exp (-1000 / releaseMs / testRate))
    {}

    double hardLawDb (double levelDb) const
    {
        const auto t = thresholdDb;

        switch (mode)
        {
            case CompressDown: return levelDb > t ? (levelDb - t) * ratio : 0;
            case CompressUp: return levelDb < t ? -(t - levelDb) * ratio : 0;
            case ExpandDown: return levelDb < t ? (t - levelDb) * ratio : 0;
            case ExpandUp: return levelDb > t ? (t - levelDb) * ratio : 0;
        }

        return 0;
    }

    double gainChangeDb (double levelDb) const
    {
        const auto t = thresholdDb, w = halfKneeDb;

        if (w > 0 && std::abs (levelDb - t) < w - 0.1)
        {
            const auto lower = t - w + hardLawDb (t - w), upper = t + w + hardLawDb (t + w);
            const auto j = std::clamp ((levelDb - (t - w)) / (2 * w), 0.0, 1.0);
            return ((1 - j) * lower + j * t) * (1 - j) + ((1 - j) * t + j * upper) * j - levelDb;
        }

        return hardLawDb (levelDb);
    }

    /** One block: every chunk of the first channel, then every chunk of the second. An automatic release holds until the end of
        the block, from one channel into the other.
    */
    Audio gainsFor (const Audio& block)
    {
        Audio gains (2, block.getNumSamples());
        const auto windowSamples = (size_t) (testRate / 1000);
        const auto attacksDownwards = mode == CompressUp || mode == ExpandDown;
        auto releaseCoefficient = setReleaseCoefficient;

        for (int channel = 0; channel < 2; ++channel)
        {
            for (int start = 0; start < block.getNumSamples(); start += 16)
            {
                const auto end = std::min (start + 16, block.getNumSamples());

                for (int i = start; i < end; ++i)
                {
                    // The detector's signal, narrowed by the link, and then the link once more between its channels.
                    const double mid = 0.5 * (block.getSample (0, i) + block.getSample (1, i));
                    const double side = 0.5 * (block.getSample (1, i) - block.getSample (0, i));
                    const double left = mid - (1 - link) * side, right = mid + (1 - link) * side, own = channel == 0 ? left : right;
                    heard[(size_t) channel].push_back (
                        std::abs (link > 0 ? own * (1 - link) + std::max (std::abs (left), std::abs (right)) * link : own));
                }

                const auto window = std::span (heard[(size_t) channel]).last (windowSamples);
                const auto rms =
                    std::sqrt (std::inner_product (window.begin(), window.end(), window.begin(), 0.0) / (double) window.size());
                const auto peak = std::ranges::max (window);

                if (releasesAutomatically && rms > 0)
                    releaseCoefficient = std::exp (-1000 / std::clamp (20 * peak / rms, 0.005, 5000.0) / testRate);

                const auto level = usesPeak ? peak : rms;
                auto& e = envelopes[(size_t) channel];

                for (int i = start; i < end; ++i)
                {
                    e = (e - level) * ((level > e) != attacksDownwards ? attackCoefficient : releaseCoefficient) + level;
                    const auto levelDb = e > 0.00001 ? 20 * std::log10 (e) : -100;
                    gains.setSample (channel, i, (float) std::pow (10, -gainChangeDb (levelDb) / 20));
                }
            }
        }

        return gains;
    }

    CompressorMode mode;
    double thresholdDb, ratio, halfKneeDb, link;
    bool usesPeak, releasesAutomatically;
    double attackCoefficient, setReleaseCoefficient;
    std::array<std::vector<double>, 2> heard { std::vector<double> (48), std::vector<double> (48) };
    std::array<double, 2> envelopes {};
};
} // namespace

TEST_F (Compressor, GivesTheGainsOfItsDefinitionToWithinAMillionthOfFullScale)
{
    struct Case
    {
        CompressorMode mode;
        float kneeValue, linkPercent;
        bool peak, automaticRelease;
        int blockLength;
    };

    // Loud and quiet stretches in turn, the second channel silent for a while, so that automatic releases and attacks in both
    // directions all come into it.
    auto input = noise (9000, 0.9f);

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        input.applyGain (0, i, 1, (i / 1500) % 2 == 0 ? 1.0f : 0.02f);
        input.applyGain (1, i, 1, i > 3000 && i < 5000 ? 0.0f : (i / 700) % 2 == 0 ? 0.5f : 0.05f);
    }

    for (const auto& c : std::initializer_list<Case> { { CompressDown, 0.5f, 0, false, false, 512 },
                                                       { CompressDown, 0.2f, 70, true, true, 100 },
                                                       { CompressUp, 0.5f, 0, false, true, 17 },
                                                       { ExpandDown, 0, 30, true, false, 333 },
                                                       { ExpandUp, 0.3f, 0, false, true, 64 },
                                                       { ExpandUp, 0.3f, 0, true, false, 1 } })
    {
        CompressorProcessor fresh;
        Player freshPlayer { fresh };
        const auto setFresh = [&] (CompressorProcessor::Param index, float v) { fresh.param (index).setParamValue (v); };

        setFresh (enableEQ, 0);
        setFresh (knee, c.kneeValue);
        setFresh (stereoLink, c.linkPercent);
        setFresh (usePeak, c.peak ? 1.0f : 0.0f);
        setFresh (autoRelease, c.automaticRelease ? 1.0f : 0.0f);
        setFresh (attack, 2);
        setFresh (release, 40);
        fresh.setMode (c.mode);

        // Past the fade in, the output is the input times the gains.
        freshPlayer.render (constant (0, 10000));
        GainComputerModel model (c.mode, -15, 0.5, fresh.param (knee).getValue(), 2, 40, c.linkPercent / 100, c.peak, c.automaticRelease);
        const auto output = freshPlayer.render (input, c.blockLength);

        // Relative to full scale, or to the output where a boost takes it above.
        auto largest = 0.0f;

        for (int start = 0; start < input.getNumSamples(); start += c.blockLength)
        {
            const auto length = std::min (c.blockLength, input.getNumSamples() - start);
            Audio block (2, length);

            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, input, channel, start, length);

            const auto gains = model.gainsFor (block);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < length; ++i)
                {
                    const auto expected = block.getSample (channel, i) * gains.getSample (channel, i);
                    largest = std::max (largest,
                                        std::abs (output.getSample (channel, start + i) - expected) / std::max (1.0f, std::abs (expected)));
                }
        }

        EXPECT_LT (largest, 1e-6f) << int (c.mode) << " with a block of " << c.blockLength;
    }
}

//==============================================================================
TEST (DynamicsLevels, ConvertsManyLevelsAsTheLibraryDoesToWithinTheLastBit)
{
    // Any length, so that a short last piece is covered; from far below the float range to far above it.
    std::vector<float> levelsDb (1001);

    for (size_t i = 0; i < levelsDb.size(); ++i)
        levelsDb[i] = -1200.0f + 2.4f * (float) i + 0.001f * (float) (i % 7);

    levelsDb.insert (levelsDb.end(), { 0.0f, 6.0205999f, -100.0f, std::numeric_limits<float>::infinity(), -1e30f });

    // And densely over the levels that a compressor's gains take.
    for (auto levelDb = -200.0f; levelDb < 100; levelDb += 0.00123f)
        levelsDb.push_back (levelDb);

    auto gains = levelsDb;
    fastDbToGains (gains);

    for (size_t i = 0; i < levelsDb.size(); ++i)
    {
        const auto expected = std::exp2 (0.16609640f * levelsDb[i]);
        const auto step = std::nextafter (expected, std::numeric_limits<float>::infinity()) - expected;

        if (std::isinf (expected) || expected == 0)
            EXPECT_EQ (gains[i], expected) << levelsDb[i];
        else
            EXPECT_LE (std::abs (gains[i] - expected), step) << levelsDb[i];
    }

    EXPECT_EQ (gains[1001], 1.0f);
}

TEST (DynamicsLevels, WorksAFollowerCoefficientOutAgainWhenItsTimeOrItsRateMoves)
{
    HeldCoefficient held;

    for (const auto& [timeMs, rate] :
         { std::pair (1.0, 48000.0), { 1.0, 48000.0 }, { 50.0, 48000.0 }, { 50.0, 96000.0 }, { 0.0, 96000.0 }, { 1.0, 96000.0 } })
        EXPECT_EQ (held.get (timeMs, rate), getFollowerCoefficient (timeMs, rate)) << timeMs << " ms at " << rate << " Hz";
}

TEST (DynamicsLevels, ConvertsManyGainsAsOneAtATimeDoesToWithinFourStepsOfTheLastBit)
{
    // Every 97th float from well below the floor to well above full scale, and what is not a level at all.
    std::vector<float> gains;

    for (auto bits = std::bit_cast<std::uint32_t> (1e-6f); bits < std::bit_cast<std::uint32_t> (1e4f); bits += 97)
        gains.push_back (std::bit_cast<float> (bits));

    const auto numLevels = gains.size();
    gains.insert (gains.end(),
                  { 1.0f, 0.5f, 1e-5f, 0.0f, -0.25f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() });

    std::vector<float> levelsDb (gains.size());
    fastGainsToDb (gains, levelsDb);

    for (size_t i = 0; i < gains.size(); ++i)
    {
        const auto expected = fastGainToDb (gains[i]);
        const auto step = std::nextafter (std::abs (expected), std::numeric_limits<float>::infinity()) - std::abs (expected);

        if (! std::isfinite (expected))
            ASSERT_EQ (std::isnan (levelsDb[i]), std::isnan (expected)) << gains[i];
        else
            ASSERT_LE (std::abs (levelsDb[i] - expected), 4 * step) << gains[i];

        if (std::isinf (expected))
            ASSERT_EQ (levelsDb[i], expected);
    }

    // Unity is 0 dB exactly, and the floor the floor.
    EXPECT_EQ (levelsDb[numLevels], 0.0f);
    EXPECT_NEAR (levelsDb[numLevels + 3], -100, 1e-4);
    EXPECT_EQ (levelsDb[numLevels + 4], levelsDb[numLevels + 3]);
}

TEST (MultibandCompressor, SumsFlatWhateverTheLookaheadsAndCompressesEachBandAlone)
{
    using Band = MBandCompressorProcessor::Band;
    using BandParam = MBandCompressorProcessor::BandParam;

    MBandCompressorProcessor compressor;
    ASSERT_EQ (compressor.getNumParams(), 24);
    compressor.param (compressor.paramIndex (Band::mid, BandParam::lookahead)).setParamValue (2.5f);

    Player player (compressor);
    EXPECT_EQ (compressor.getLatencySamples(), 120);

    for (const auto hz : { 200.0, 1000.0, 8000.0 })
        EXPECT_NEAR (measureGainDb (player, { .frequencyHz = hz }), 0, 0.02) << hz;

    auto& loThreshold = compressor.param (compressor.paramIndex (Band::lo, BandParam::threshold));
    EXPECT_EQ (loThreshold.getName(), "Lo Threshold");
    loThreshold.setParamValue (-60);

    EXPECT_LT (measureGainDb (player, { .frequencyHz = 50 }), -8);
    EXPECT_NEAR (measureGainDb (player, { .frequencyHz = 15000 }), 0, 0.02);
}

TEST (MultibandCompressor, HasOneMixWhichIsTheOneItsSlotApplies)
{
    using Band = MBandCompressorProcessor::Band;
    using BandParam = MBandCompressorProcessor::BandParam;

    // Everything around the slot is linear for a quiet signal, so a blend of the slot's output is the same blend of the chain's.
    const auto renderAtMix = [] (float mixPercent)
    {
        const auto product = makeProduct ({ MBandCompressorProcessor::type });
        auto& compressor = dynamic_cast<MBandCompressorProcessor&> (*product->getEffectsHost()->getPlugin (0));
        compressor.param (compressor.paramIndex (Band::lo, BandParam::threshold)).setParamValue (-60);
        compressor.param (compressor.paramIndex (Band::hi, BandParam::threshold)).setParamValue (-60);
        compressor.param (0).setParamValue (mixPercent);

        for (const auto* mix : { &compressor.param (1), &compressor.param (2), &compressor.crossover.mixParam, &compressor.mixParam })
            EXPECT_EQ (mix->getParamValue(), mixPercent);

        Player player (*product);
        return tail (player.render (noise (48000, 0.1f)), 24000);
    };

    const auto dry = renderAtMix (0), wet = renderAtMix (100), blended = renderAtMix (40);
    ASSERT_GT (largestDifference (dry, wet), 0.02f);

    auto expected = dry;
    expected.applyGain (0.6f);

    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        expected.addFrom (channel, 0, wet, channel, 0, wet.getNumSamples(), 0.4f);

    EXPECT_LT (largestDifference (blended, expected), 1e-5f);
}

} // namespace tessarel::test
