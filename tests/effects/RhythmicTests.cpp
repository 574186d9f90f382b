#include "effects/GaterProcessor.h"
#include "effects/GlitchProcessor.h"
#include "effects/GrainProcessor.h"
#include "effects/StutterProcessor.h"
#include "mods/WaveGenMod.h"
#include "tests/support/Allocations.h"
#include "tests/support/Audio.h"
#include "tests/support/Scenes.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>
#include <numeric>

// The effects that follow the measure, which here lasts 96000 samples.

namespace tessarel::test
{
namespace
{
constexpr int measure = 96000, sixteenth = measure / 16;

template <typename Effect>
struct Rhythmic : testing::Test
{
    void set (int index, float value) { effect.param (index).setParamValue (value); }

    /** Goes to a tempo whose measure is longer than what the effect has room for at first, and waits, stopped, until room has been
        made away from the audio thread. Returns the measure's length.
    */
    int slowDown (double bpm, int beats, int measuresInRing)
    {
        const auto slowMeasure = int (testRate * 60 / bpm * beats);
        EXPECT_GT (slowMeasure, int (testRate * CaptureRing::reservedMeasureSeconds));

        player.bpm = bpm;
        player.timeSignature = { beats, 4 };
        player.isPlaying = false;
        auto block = constant (0, 512);
        auto numAllocations = 0;

        EXPECT_TRUE (waitUntil (
            [&]
            {
                numAllocations += countAllocations ([&] { player.process (block); });
                return effect.captureBuffer.getNumSamples() == measuresInRing * slowMeasure;
            },
            5000));

        EXPECT_EQ (numAllocations, 0) << "on the audio thread";
        player.isPlaying = true;
        player.ppq = 0;
        return slowMeasure;
    }

    Effect effect, restored;
    Player player { effect };
};

/** Each sample tells its place in the measure. */
Audio positions (int numSamples = measure, int measureSamples = measure)
{
    return generate (numSamples, [=] (int i) { return double (i % measureSamples) / measureSamples; });
}

float positionAt (const Audio& audio, int sample, int measureSamples = measure)
{
    return audio.getSample (0, sample) * float (measureSamples);
}

Audio silence (int numSamples)
{
    return constant (0, numSamples);
}

/** A click on every sixteenth note of a measure. */
Audio clicks (int measureSamples)
{
    return generate (measureSamples, [=] (int i) { return i % (measureSamples / 16) == 0 ? 1 : 0; });
}

std::vector<int> clicksIn (const Audio& audio, int numSamples)
{
    std::vector<int> found;

    for (int i = 0; i < numSamples; ++i)
        if (audio.getSample (0, i) > 0.5f)
            found.push_back (i);

    return found;
}

using ChanceGate = Rhythmic<GaterProcessor>;
using Grain = Rhythmic<GrainProcessor>;

struct Glitch : Rhythmic<GlitchProcessor>
{
    using enum GlitchProcessor::Param;

    static constexpr int pass = measure / 4;

    Glitch()
    {
        effect.sequencer.probabilities[5] = 1;

        for (const auto& [index, value] : { std::pair (length, 0.25f),
                                            { repeats, 4 },
                                            { decay, 0 },
                                            { dry, -80 },
                                            { pitchRamp, 0 },
                                            { filterMix, 0 },
                                            { envelopeAttack, 0 },
                                            { envelopeSustain, 100 } })
            set (index, value);

        // The steps that miss release the envelope. This holds it up for long enough.
        effect.envelope.release.setMaxRange (1, 1e7f);
        set (envelopeRelease, 1e7f);
    }

    /** Records a measure, and returns what follows from the block in which step 5 of the next one fires. */
    Audio playSlice (const Audio& recording, int measureSamples = measure)
    {
        const auto sixteenth = measureSamples / 16, pass = measureSamples / 4;

        effect.sequencer.probabilities[5] = 0;
        player.render (recording);
        player.render (silence (5 * sixteenth - 100));

        effect.sequencer.probabilities[5] = 1;
        auto output = silence (5 * pass);
        Audio first (output.getArrayOfWritePointers(), 2, 0, 512), rest (output.getArrayOfWritePointers(), 2, 512, 5 * pass - 512);
        player.process (first);

        effect.sequencer.probabilities[5] = 0;
        player.process (rest);
        return output;
    }
};

struct Stutter : Rhythmic<StutterProcessor>
{
    using enum GrainSampler::Param;

    static constexpr int period = measure / 8 + 1;

    Stutter() { set (StutterProcessor::thru, -80); }

    /** Records a whole measure at a slow tempo and plays the grain of its second half. */
    void expectAGrainOfTheWholeMeasure (double bpm, int beats)
    {
        const auto slowMeasure = slowDown (bpm, beats, 1);
        player.render (positions (slowMeasure, slowMeasure));
        set (grainPosition, 50);

        // An eighth of the measure, and the sample after it, from the middle of the measure.
        const auto slowPeriod = slowMeasure / 8 + 1;
        const auto output = player.render (silence (2 * slowPeriod));

        for (const auto offset : { 5000, slowPeriod + 5000 })
            EXPECT_NEAR (positionAt (output, offset, slowMeasure), slowMeasure / 2 + 5000, 1.5) << offset;
    }
};
} // namespace

TEST_F (ChanceGate, OpensOnItsStepAndSettlesTwelveDecibelsDown)
{
    effect.sequencer.probabilities[3] = 1;
    EXPECT_EQ (peakOf (player.render (constant (0.25f, 3 * sixteenth - 100), 100)), 0);

    player.ppq = 0.75;
    player.isPlaying = false;
    const auto output = player.render (constant (0.25f, 10000), 16);
    const auto* samples = output.getReadPointer (0);

    EXPECT_EQ (effect.sequencer.currentStep, 3);
    EXPECT_NEAR (decibels (peakOf (output) / 0.25), 6, 0.2);
    EXPECT_NEAR (double (std::max_element (samples, samples + 10000) - samples) / 48, 108.5, 1);
    EXPECT_NEAR (decibels (lastSample (output) / 0.25), -12, 0.01);

    player.ppq = 1;
    EXPECT_EQ (lastSample (player.render (constant (0.25f, 30000))), 0);
}

TEST_F (ChanceGate, StaysShutInAPreRollAndKeepsItsChances)
{
    std::ranges::fill (effect.sequencer.probabilities, 1.0f);
    player.ppq = -3.75;
    EXPECT_EQ (peakOf (player.render (constant (1, 13 * sixteenth))), 0);

    effect.sequencer.probabilities[15] = 0.25f;
    restored.sequencer.probabilities[7] = 1;
    copyState (effect, restored, [] (juce::ValueTree scene) { scene.removeProperty ("prob7", nullptr); });

    EXPECT_EQ (restored.sequencer.probabilities[0], 1);
    EXPECT_EQ (restored.sequencer.probabilities[7], 0);
    EXPECT_EQ (restored.sequencer.probabilities[15], 0.25f);
}

//==============================================================================
TEST_F (Glitch, PassesTheInputWhileNoStepFires)
{
    effect.sequencer.probabilities[5] = 0;
    set (dry, 0);
    EXPECT_LT (largestDifference (player.render (noise (measure)), noise (measure)), 1e-6);
}

TEST_F (Glitch, HasNothingToPlayInTheFirstMeasure)
{
    EXPECT_EQ (peakOf (player.render (noise (measure))), 0);
    EXPECT_EQ (effect.sequencer.currentStep, 5);
    EXPECT_EQ (effect.sliceStart, 126000);
    EXPECT_EQ (effect.sliceEnd, 150000);
}

TEST_F (Glitch, RepeatsASliceOfTheMeasureBeforeEverMoreQuietly)
{
    set (decay, 3);
    const auto output = playSlice (positions());

    for (int repeat = 0; repeat < 4; ++repeat)
        for (const auto offset : { 2000, 22000 })
            EXPECT_NEAR (decibels (positionAt (output, repeat * pass + offset) / float (30000 + offset)), -3 * repeat, 0.01) << repeat;

    EXPECT_NEAR (output.getSample (0, pass - 1), 0, 1e-4) << "the edges fade";
    EXPECT_EQ (peakOf (tail (output, pass)), 0);
}

TEST_F (Glitch, FadesATenthOfTheSliceAtMostTwentyMilliseconds)
{
    // Halfway into the fade the level is down 50 dB, give or take a sample, a pass into its second repetition.
    for (const auto& [lengthMeasures, fadeSamples] : { std::pair (0.25f, 960), { 1 / 64.0f, 150 } })
    {
        // Stopped for a block, to record from the start of the ring again.
        player.isPlaying = false;
        player.render (silence (512));
        player.isPlaying = true;

        set (length, lengthMeasures);
        const auto slice = int (lengthMeasures * measure), sample = slice + fadeSamples / 2;
        const auto output = playSlice (positions());

        EXPECT_NEAR (decibels (positionAt (output, sample) / float (30000 + fadeSamples / 2)), -50, 1.05 * 100 / fadeSamples) << slice;
        EXPECT_NEAR (positionAt (output, slice + fadeSamples + 10), 30000 + fadeSamples + 10, 1) << slice;
    }
}

TEST_F (Glitch, ShowsWhereItPlaysAndHowLongItRingsOn)
{
    playSlice (positions());

    // Four passes of 24000 samples are over; the slice waits at its start.
    EXPECT_FLOAT_EQ (effect.getPlayPosPercent(), 30000.0f / measure);
    EXPECT_DOUBLE_EQ (effect.getTailLengthSeconds(), 4 * 24000 / testRate);

    // Both go by the rate that the processors share, which no prepare has published yet.
    effect.sharedData->sampleRate = 0;
    EXPECT_EQ (effect.getTailLengthSeconds(), 0);
    EXPECT_EQ (effect.getPlayPosPercent(), 0);
    effect.sharedData->sampleRate = testRate;

    player.bpm = 0;
    player.render (silence (512));
    EXPECT_EQ (effect.getPlayPosPercent(), 0) << "at a tempo of 0";
}

TEST_F (Glitch, Reverses)
{
    set (reverseChance, 100);
    EXPECT_NEAR (positionAt (playSlice (positions()), 5000), 54000 - 5000, 5);
}

TEST_F (Glitch, TransposesForwardsAndKeepsTheLengthOfAPass)
{
    for (const auto& [index, value] : { std::pair (reverseChance, 100.0f), { pitchChance, 100 }, { pitchShift, 12 } })
        set (index, value);

    const auto output = playSlice (positions());
    EXPECT_NEAR (positionAt (output, 5000), 30000 + 2 * 5000, 5);
    EXPECT_NEAR (positionAt (output, pass + 5000), 30000 + 2 * 5000, 5);
}

TEST_F (Glitch, TakesItsStepsFromAWholeMeasureOfFourBeatsAtFifteenAMinute)
{
    // A slice from step 5 of the measure before takes in four sixteenths; the one at its start lies in its fade.
    const auto slowMeasure = slowDown (15, 4, 2), sixteenth = slowMeasure / 16;
    EXPECT_EQ (clicksIn (playSlice (clicks (slowMeasure), slowMeasure), 4 * sixteenth),
               (std::vector { sixteenth - 1, 2 * sixteenth - 1, 3 * sixteenth - 1 }));
    EXPECT_EQ (effect.sliceStart, 5 * sixteenth);
}

TEST_F (Glitch, TakesItsStepsFromAWholeMeasureOfSevenBeatsAtThirtyAMinute)
{
    const auto slowMeasure = slowDown (30, 7, 2), sixteenth = slowMeasure / 16;
    const auto output = playSlice (positions (slowMeasure, slowMeasure), slowMeasure);

    for (const auto offset : { 2000, 40000 })
        EXPECT_NEAR (positionAt (output, offset, slowMeasure), 5 * sixteenth + offset, 2) << offset;
}

TEST_F (Glitch, DropsItsSliceWhenTheTempoJumps)
{
    std::ranges::fill (effect.sequencer.probabilities, 1.0f);
    player.bpm = 60;
    player.render (noise (3 * measure + measure / 2));
    ASSERT_GT (effect.sliceStart, measure);

    std::ranges::fill (effect.sequencer.probabilities, 0.0f);

    for (const auto bpm : { 240.0, 1.0, 1e6 })
    {
        auto block = noise (512);
        player.bpm = bpm;

        EXPECT_EQ (countAllocations ([&] { player.process (block); }), 0) << bpm;
        EXPECT_TRUE (isFinite (block)) << bpm;
        EXPECT_EQ (effect.sequencer.currentStep, ProbabilitySequencer::noStep) << bpm;
    }
}

TEST_F (Glitch, KeepsItsFilterItsChancesAndItsLFO)
{
    effect.filter.setFilterType (FilterType::notch);
    set (lfoAmp, 40);
    copyState (effect, restored);

    EXPECT_EQ (restored.filter.creativeFilter.getFilterType(), FilterType::notch);
    EXPECT_EQ (restored.sequencer.probabilities[5], 1);
    EXPECT_EQ (restored.value (length), 0.25f);
    EXPECT_FLOAT_EQ (restored.getLFO().amp.getParamValue(), 40);
    EXPECT_NE (restored.getLFO().findLink (restored.filter.param (FlowFilterProcessor::freq)), nullptr);
}

TEST_F (Glitch, ALoadSetsUpItsLengthAndItsShiftAgain)
{
    // As an older version might have stored them: other units, ranges, skew, prefix and default, quantisation off.
    auto& storedLength = effect.param (length);
    storedLength.setBeatQuant (BeatQuantizations::none);
    storedLength.setMaxRange (0.5f, 4);
    storedLength.setSkewFactor (1);
    storedLength.setUnits ("bars");
    storedLength.setCustomPrefix ({});
    storedLength.setDefaultValue (1, true);
    set (length, 3);

    auto& storedShift = effect.param (pitchShift);
    storedShift.setPitchQuant (MusicalScales::none);
    storedShift.setMaxRange (-24, 24);
    set (pitchShift, 20);

    copyState (effect, restored);
    auto& lengthParam = restored.param (length);
    auto& shiftParam = restored.param (pitchShift);

    EXPECT_EQ (lengthParam.getQuantizeType(), QuantizeType::beat);
    EXPECT_EQ (lengthParam.getCustomPrefix(), "1/");
    EXPECT_FLOAT_EQ (lengthParam.getDefaultValue(), 0.5f);
    EXPECT_EQ (lengthParam.getParamValue(), 1) << "pulled into the range";
    EXPECT_EQ (shiftParam.getQuantizeType(), QuantizeType::pitch);
    EXPECT_EQ (shiftParam.getParamValue(), 12);

    // The unquantised scales that a user finds on switching quantisation off.
    lengthParam.setBeatQuant (BeatQuantizations::none);
    shiftParam.setPitchQuant (MusicalScales::none);
    EXPECT_EQ (lengthParam.getMaxRange(), juce::Range (1 / 64.0f, 1.0f));
    EXPECT_NEAR (lengthParam.convertFrom0to1 (0.5f), 0.2f, 1e-4);
    GlitchProcessor fresh;
    fresh.param (length).setBeatQuant (BeatQuantizations::none);
    EXPECT_EQ (lengthParam.getUnits(), fresh.param (length).getUnits());
    EXPECT_EQ (shiftParam.getMaxRange(), juce::Range (-12.0f, 12.0f));
    EXPECT_TRUE (shiftParam.hasUnits ("semis"));
}

//==============================================================================
TEST_F (Stutter, RepeatsAGrainAtAnyPitchWithTheSamePeriod)
{
    player.render (positions());
    set (grainPosition, 50);
    auto output = player.render (silence (3 * period));

    for (int repeat = 0; repeat < 3; ++repeat)
        EXPECT_NEAR (positionAt (output, repeat * period + 5000), 48000 + 5000, 1.5) << repeat;

    set (grainPitch, 12);
    output = player.render (silence (2 * period));
    EXPECT_NEAR (positionAt (output, 6000) - positionAt (output, 5000), 2000, 2);
    EXPECT_NEAR (positionAt (output, period + 5000), positionAt (output, 5000), 2);

    effect.param (grainPitch).setPitchQuant (MusicalScales::none);
    set (grainPitch, 150);
    EXPECT_FLOAT_EQ (effect.getAbsGrainLength(), 1.5f * 12000);
}

TEST_F (Stutter, RepeatsAGrainOfAWholeMeasureOfFourBeatsAtFifteenAMinute)
{
    expectAGrainOfTheWholeMeasure (15, 4);
}

TEST_F (Stutter, RepeatsAGrainOfAWholeMeasureOfSevenBeatsAtThirtyAMinute)
{
    expectAGrainOfTheWholeMeasure (30, 7);
}

TEST_F (Stutter, CutsItsGrainAgainAndPlaysItFromItsStartOnceTheMeasureChanges)
{
    // A size in ms, which a new tempo leaves as it is.
    effect.param (grainLength).setBeatQuant (BeatQuantizations::none);
    set (grainLength, 100);
    player.render (constant (0.5f, measure));
    set (grainPosition, 50);
    player.render (silence (10 * 512));

    // The first block at the new tempo clears the recordings and the grain, the next cuts the grain afresh.
    player.bpm = 60;
    player.render (silence (2 * 512));
    EXPECT_EQ (effect.readPosition, 512.0f);
}

TEST_F (Stutter, RecordsFromItsPlaceInTheMeasureOrFromTheBarLineAtATempoOfZero)
{
    // A quarter note is 24000 samples. The place is cut down to a whole sample.
    for (const auto& [ppq, bpm, writtenTo] : { std::tuple (0.5 + 0.7 / 24000, 120.0, 12000 + 512), { 2.0, 0.0, 512 } })
    {
        player.ppq = ppq;
        player.bpm = bpm;
        player.render (silence (512));
        EXPECT_EQ (effect.writePosition, writtenTo) << bpm;
    }
}

TEST_F (Stutter, FadesTheEdgesOfItsGrainByFadeLengthWhateverItsGate)
{
    // The gate is the grain effect's; here a grain start leaves the level alone.
    effect.setGateEnabled (true);
    player.render (constant (0.5f, measure));

    // A grain of an eighth and a sample, 12001 samples; at 50 % each edge fades over a quarter of it.
    set (fadeLength, 50);
    set (grainPosition, 50);
    const auto output = player.render (silence (period));

    for (const auto& [sample, level] : { std::pair (1500, 0.25f), { 6000, 0.5f }, { period - 1500, 0.25f } })
        EXPECT_NEAR (output.getSample (0, sample), level, 0.005) << sample;
}

TEST_F (Stutter, WalksThroughTheMeasure)
{
    player.render (positions());
    set (grainPosition, 75);
    set (grainMove, 1);

    for (const auto expected : { 72000, 84000, 0, 12000 })
    {
        player.render (silence (period / 2));
        EXPECT_EQ (effect.grainStart, expected);
        player.render (silence (period / 2));
    }

    set (grainMove, -4);
    player.render (silence (period / 2));
    const int before = effect.grainStart;
    player.render (silence (period));
    EXPECT_EQ (effect.grainStart, (before + measure - 4 * 12000) % measure);
}

TEST_F (Stutter, SnapsAStartToItsGridUnlessItIsInsideTheGrain)
{
    player.render (silence (512));

    for (const auto& [position, expected] :
         { std::pair (21000, 12000), { 23000, 12000 }, { 60000, 60000 }, { 22000, 24000 }, { 95000, 0 } })
    {
        effect.startGrain (position);
        EXPECT_EQ (effect.grainStart, expected) << position;
        EXPECT_NEAR (effect.value (grainPosition), 100.0 * expected / measure, 1e-3);
    }
}

TEST_F (Stutter, ALiveTriggerPlaysTheMeasureBeforeFromWhereTheMusicIs)
{
    effect.liveParam.setParamValue (1);
    set (enabled, 0);
    player.render (positions());
    player.render (silence (26000));

    set (enabled, 1);
    EXPECT_NEAR (positionAt (player.render (silence (period)), 1000), 24000 + 1000, 1.5);
}

TEST_F (Stutter, PlaysTheMeasureBeforeWhereTheTransportJumpsBackIntoIt)
{
    effect.liveParam.setParamValue (1);
    set (enabled, 0);
    player.render (positions (measure + 1024));

    // Straight back into the half that the measure has only just completed, to start a grain there.
    player.ppq = 2.5;
    player.render (silence (1024));
    set (enabled, 1);
    EXPECT_NEAR (positionAt (player.render (silence (period)), 1000), 60000 + 1000, 1.5);
}

TEST_F (Stutter, ComesBackAtItsStoredPosition)
{
    player.render (silence (512));
    set (grainPosition, 50);
    copyState (effect, restored);

    Player (restored).render (silence (1024));
    EXPECT_EQ (restored.grainStart, 48000);
}

TEST_F (Stutter, DynamicsFollowsTheInputAndSurvivesSilence)
{
    effect.dynamicsEnabled = true;
    EXPECT_TRUE (isFinite (player.render (silence (5120))));

    player.render (constant (0.1f, measure));
    set (grainPosition, 50);
    EXPECT_NEAR (lastSample (player.render (constant (0.3f, 11000), 16)), 0.3, 0.02);
}

// Settled, the speeds are summed in one multiply; gliding, one at a time. Either way the distance is the sum as it always was.
TEST (StutterSpeeds, AreTheRatiosNextValuesAndTheirSum)
{
    for (const auto [from, to] : { std::pair (1.0f, 1.0f), { 0.25f, 0.25f }, { 1.4983071f, 1.4983071f }, { 4.0f, 4.0f }, { 1.0f, 2.0f } })
        for (const auto numSamples : { 1, 16, 17, 4097 })
        {
            juce::SmoothedValue<float> ratio (from), reference (from);

            for (auto* value : { &ratio, &reference })
            {
                value->reset (100);
                value->setTargetValue (to);
            }

            std::vector<float> speeds ((size_t) numSamples), expected ((size_t) numSamples);
            const auto distance = takeSpeeds (ratio, speeds);
            std::ranges::generate (expected, [&] { return reference.getNextValue(); });

            EXPECT_EQ (speeds, expected) << from << " to " << to << " over " << numSamples;
            EXPECT_EQ (distance, std::reduce (expected.begin(), expected.end(), 0.0)) << from << " to " << to << " over " << numSamples;
            EXPECT_EQ (ratio.getCurrentValue(), reference.getCurrentValue());
        }
}

TEST_F (Stutter, StaysFiniteAtTheExtremes)
{
    player.render (noise (measure));
    set (grainPosition, 50);
    player.render (noise (2048));

    set (StutterProcessor::stutters, 6);
    set (enabled, 0);
    EXPECT_LT (peakOf (player.render (noise (1000 * 64), 64)), 1) << "while off";

    for (const auto& [index, value] : { std::pair (enabled, 1.0f), { grainLength, 0.5f }, { grainPitch, 24 }, { grainMove, 1 } })
        set (index, value);

    EXPECT_LT (peakOf (player.render (noise (measure))), 1) << "a grain of two measures";

    for (const auto index : { grainLength, grainWindow })
        effect.param (index).setBeatQuant (BeatQuantizations::none);

    set (grainLength, 20);
    set (grainWindow, 0.01f);
    effect.startGrain (12345);
    EXPECT_EQ (effect.grainStart, 12345) << "a window under one sample";

    set (grainLength, 0.01f);
    EXPECT_LT (peakOf (player.render (noise (2048))), 1) << "a grain shorter than its fades";
}

TEST_F (Grain, RecordsAndPassesItsInputUnlessGated)
{
    const auto input = generate (measure, [] (int i) { return i < measure / 2 ? 0.5 : 0.125; });
    EXPECT_EQ (largestDifference (player.render (input), input), 0);
    EXPECT_NEAR (effect.captureBuffer.getRMSLevel (0, 1000, 40000), 0.5, 1e-4);
    EXPECT_NEAR (effect.captureBuffer.getRMSLevel (1, 50000, measure), 0.125, 1e-4);

    set (GrainSampler::grainPosition, 25);
    EXPECT_EQ (effect.grainStart, 24000);

    player.bpm = 240;
    effect.setGateEnabled (true);
    EXPECT_EQ (peakOf (player.render (noise (512))), 0);
    EXPECT_NEAR (effect.captureBuffer.getRMSLevel (0, 1000, 40000), 0.5, 1e-4) << "a new tempo keeps the recording";
}
} // namespace tessarel::test
