#include "dsp/WaveGenProcessor.h"
#include "mods/WavetableManager.h"
#include "tests/support/Allocations.h"
#include "tests/support/Audio.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Lfo = WaveGenProcessor;
constexpr auto pi = juce::MathConstants<double>::pi;

/** The strongest line, in dB, of a wave that repeats every 48 samples, among those that are no multiple of `hz`. */
double worstAliasDb (const Audio& audio, int hz)
{
    auto worst = 0.0;

    for (int line = 1000; line < 24000; line += 1000)
        if (line % hz != 0)
            worst = std::max (worst, levelAt (audio, line));

    return decibels (worst);
}
} // namespace

TEST (WaveGenerator, HasTheSixShapesWithSkew)
{
    const struct
    {
        WaveType type;
        float atAnEighth, atFiveEighths;
    } cases[] { { sineWave, 0.70711f, -0.70711f },
                { fallingSawWave, 0.75f, -0.25f },
                { risingSawWave, -0.75f, 0.25f },
                { triangleWave, 0.5f, -0.5f },
                { squareWave, 1, -1 } };

    WaveGenerator generator;
    const auto at = [&] (double position) { return generator.getValueAt ((float) (2 * pi * position), 1); };

    for (const auto& c : cases)
    {
        generator.waveType = c.type;
        generator.skew = 0;
        EXPECT_NEAR (at (0.125), c.atAnEighth, 1e-4) << c.type;
        EXPECT_NEAR (at (0.625), c.atFiveEighths, 1e-4) << c.type;

        generator.skew = 0.3f / 0.49f; // The first half takes 0.8 of the cycle.
        EXPECT_NEAR (at (0.2), c.atAnEighth, 1e-4) << c.type;
        EXPECT_NEAR (at (0.85), c.atFiveEighths, 1e-4) << c.type;
    }

    generator.waveType = randomWave;
    std::set<float> levels;

    for (int cycle = 0; cycle < 100; ++cycle)
    {
        generator.publishPhase (cycle, 0);
        levels.insert ({ at (0.1), at (0.1) });
    }

    EXPECT_EQ (levels.size(), 100u);
    EXPECT_NEAR (*levels.begin(), -0.9, 0.1);
    EXPECT_NEAR (*levels.rbegin(), 0.9, 0.1);
}

TEST (WaveGenerator, ASnapshotAppearsOnceItsGridIsLoaded)
{
    const WaveGenerator generator;
    Audio picture;
    generator.renderSnapshot (picture, 60, triangleWave);
    EXPECT_EQ (peakOf (picture), 0);

    const auto manager = WavetableManager::getInstance();
    manager->loadAlgorithmicWave (triangleWave);
    ASSERT_TRUE (waitUntil ([&] { return manager->getGrid ("ALG_3") != nullptr; }));

    generator.renderSnapshot (picture, 60, triangleWave);

    for (const auto& [index, expected] : { std::pair (0, -1.0), { 10, 0.0 }, { 20, 1.0 }, { 45, -0.5 } })
        EXPECT_NEAR (picture.getSample (0, index), expected, 1e-3) << index;
}

TEST (WaveGenProcessor, FollowsTheTempoWhateverTheBlockLength)
{
    for (const int blockLength : { 1, 300, 2000 })
    {
        Lfo lfo;
        lfo.param (Lfo::freq).setBeatQuant (BeatQuantizations::straight);
        lfo.param (Lfo::amp).setParamValue (50);
        lfo.param (Lfo::phase).setParamValue (90);

        Player player (lfo);
        player.bpm = 180;

        const auto expected = generate (12000, [] (int i) { return 0.5 * std::cos (2 * pi * 3 * i / testRate); });
        EXPECT_LT (largestDifference (player.render (noise (12000), blockLength), expected), 1e-4) << blockLength;

        auto shown = 0.0f;
        EXPECT_EQ (lfo.scopeQueue->getNumReady(), 120);
        lfo.scopeQueue->readFrom (&shown, 1);
        EXPECT_NEAR (shown, 1, 1e-4);
        EXPECT_EQ (countAllocations ([&] { lfo.renderBlock (512); }), 0);
    }
}

TEST (WaveGenProcessor, ACarrierHasItsHarmonicsAndNoAliases)
{
    const struct
    {
        WaveType type;
        float skew;
        std::optional<double> thirdHarmonic;
    } cases[] { { risingSawWave, 0, 2 / (3 * pi) },
                { squareWave, 0, 4 / (3 * pi) },
                { triangleWave, 0, 8 / (9 * pi * pi) },
                { fallingSawWave, 70 },
                { squareWave, -90 },
                { triangleWave, 90 } };

    for (const auto& c : cases)
    {
        Lfo lfo;
        lfo.generator->waveType = c.type;
        lfo.param (Lfo::freq).setParamValue (5000);
        lfo.param (Lfo::warp).setParamValue (c.skew);

        const auto wave = Player (lfo).render (constant (0, 4800));
        EXPECT_LT (worstAliasDb (wave, 5000), -60) << c.type << " skewed by " << c.skew;

        if (c.thirdHarmonic)
        {
            EXPECT_NEAR (levelAt (wave, 15000), *c.thirdHarmonic, 0.002) << c.type;
        }
    }
}

TEST (WaveGenProcessor, ToneAddsAPartialAndTheSceneKeepsTheWave)
{
    Lfo saved, lfo;
    saved.generator->waveType = triangleWave;

    juce::ValueTree scene ("scene");
    saved.saveScene (scene);
    lfo.loadScene (scene);

    lfo.param (Lfo::freq).setParamValue (500);
    lfo.param (Lfo::pitchOffset).setParamValue (12);
    lfo.param (Lfo::tone).setParamValue (7);
    lfo.param (Lfo::toneDepth).setParamValue (100);

    const auto wave = Player (lfo).render (constant (0, 9600));
    EXPECT_NEAR (levelAt (wave, 1000), 4 / (pi * pi), 0.005);
    EXPECT_NEAR (levelAt (wave, 1498.3), 4 / (pi * pi), 0.005);
}

// Both are worked out again only when they move, so each move between blocks must be heard, and a move back as well.
TEST (WaveGenProcessor, FollowsALevelInDbAndAPitchOffsetThatMoveBetweenBlocks)
{
    Lfo lfo;
    lfo.generator->waveType = sineWave;
    lfo.param (Lfo::freq).setParamValue (500);
    lfo.param (Lfo::amp).setQProps (QuantizeType::unquantised, { -60, 0 });
    lfo.param (Lfo::amp).setUnits ("dB");
    Player player (lfo);

    for (const auto& [levelDb, semitones, hz] : { std::tuple (-6.0f, 0.0f, 500), { -20.0f, 12.0f, 1000 }, { -6.0f, 0.0f, 500 } })
    {
        lfo.param (Lfo::amp).setParamValue (levelDb);
        lfo.param (Lfo::pitchOffset).setParamValue (semitones);
        player.render (constant (0, 4800), 64);
        EXPECT_NEAR (levelAt (player.render (constant (0, 9600), 64), hz), juce::Decibels::decibelsToGain (levelDb), 0.002) << levelDb;
    }
}

// The second partial's ratio is worked out again only when "Tear" moves, so each move between blocks must be heard, and a move back.
TEST (WaveGenProcessor, FollowsATearThatMovesBetweenBlocks)
{
    Lfo lfo;
    lfo.generator->waveType = sineWave;
    lfo.param (Lfo::freq).setParamValue (500);
    lfo.param (Lfo::toneDepth).setParamValue (100);
    Player player (lfo);

    for (const auto semitones : { 7.0f, 12.0f, 7.0f })
    {
        lfo.param (Lfo::tone).setParamValue (semitones);
        player.render (constant (0, 4800), 64);

        const auto wave = player.render (constant (0, 9600), 64);
        const auto partialHz = 500 * std::exp2 (semitones / 12);
        EXPECT_NEAR (levelAt (wave, 500), 0.5, 0.005) << semitones;
        EXPECT_NEAR (levelAt (wave, partialHz), 0.5, 0.005) << semitones;
        EXPECT_LT (levelAt (wave, semitones == 12 ? 500 * std::exp2 (7.0 / 12) : 1000), 0.01) << semitones;
    }
}

// A block reads the settings again only once one of them, a scale or the tempo has moved; each such move must be heard at once.
TEST (WaveGenProcessor, HearsEveryMoveOfASettingItsScaleOrTheTempoInTheNextBlock)
{
    Lfo lfo;
    auto& freq = lfo.param (Lfo::freq);
    auto& amp = lfo.param (Lfo::amp);
    freq.setParamValue (500);
    amp.setParamValue (50);
    Player player (lfo);

    const struct
    {
        const char* move;
        std::function<void()> make;
        double hz, level;
    } moves[] { { "nothing", [] {}, 500, 0.5 },
                { "the rate", [&] { freq.setParamValue (1000); }, 1000, 0.5 },
                { "the level's range, which keeps its value", [&] { amp.setRange (0, 200); }, 1000, 0.25 },
                { "the rate, in beats",
                  [&]
                  {
                      freq.setBeatQuant (BeatQuantizations::straight);
                      freq.setParamValue (1.0f / 32);
                  },
                  16, 0.25 },
                { "the tempo", [&] { player.bpm = 150; }, 20, 0.25 },
                { "the level", [&] { amp.setParamValue (150); }, 20, 0.75 } };

    for (const auto& [move, make, hz, level] : moves)
    {
        make();
        player.render (constant (0, 4800), 64); // Past the level's glide.
        EXPECT_NEAR (levelAt (player.render (constant (0, 48000), 64), hz), level, 0.002) << move;
    }
}
} // namespace tessarel::test
