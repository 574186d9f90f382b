#include "mods/ADSRMod.h"
#include "mods/CurveMod.h"
#include "mods/EnvFollMod.h"
#include "mods/MetaMod.h"
#include "mods/SeqMod.h"
#include "mods/WaveGenMod.h"
#include "tests/support/Audio.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
constexpr auto twoPi = juce::MathConstants<double>::twoPi;

/** One modulator, with a parameter at mid-travel to move and a transport at 120 beats per minute. */
template <typename Mod>
struct Bench
{
    /** Feeds a constant level in blocks of a millisecond, and returns the last output. */
    float run (double seconds, float level = 0)
    {
        for (int i = 0; i < juce::roundToInt (seconds * 1000); ++i)
            runBlock (constant (level, 48));

        return mod.getOutput();
    }

    void runBlock (const Audio& input)
    {
        const ModContext context { testRate, input, midi, transport };
        mod.process (context);
        mod.commit();
        transport.positionBeats += context.getBlockSeconds() * transport.beatsPerMinute / 60;
    }

    MidiParam target { ParamSpec { .name = "Target", .range = { 0, 100 }, .initial = 50 } };
    Mod mod;
    juce::MidiBuffer midi;
    ModTransport transport { .isPlaying = true };
};
} // namespace

TEST (LfoMod, SwingsItsTargetAtAnyBlockLengthWhileTheHostValueStandsStill)
{
    for (const int blockLength : { 1, 31, 512, 4097 })
    {
        Bench<WaveGenMod> bench;
        bench.mod.freq.setParamValue (2);
        bench.mod.amp.setParamValue (100);
        bench.mod.addModLink (bench.target, 0.25f);
        const auto block = constant (0, blockLength);

        for (int start = 0; start < testRate; start += blockLength)
        {
            bench.runBlock (block);
            ASSERT_NEAR (bench.target.getParamValue(), 50 + 25 * std::sin (twoPi * 2 * start / testRate), 0.01) << blockLength;
            ASSERT_EQ (bench.target.getValue(), 0.5f);
        }
    }
}

// An effect's own LFO stands at no amplitude until it is asked, and then gives its offset alone.
TEST (LfoMod, AtNoAmplitudeGivesItsOffsetAloneAndSwingsOnceItHasOne)
{
    for (const auto offsetPercent : { 0.0f, 30.0f, -20.0f })
    {
        Bench<WaveGenMod> bench;
        bench.mod.freq.setParamValue (5);
        bench.mod.offset.setParamValue (offsetPercent);
        bench.mod.addModLink (bench.target, 0.5f);

        for (int block = 0; block < 20; ++block)
        {
            bench.runBlock (constant (0, 101));
            ASSERT_EQ (bench.mod.getOutput(), offsetPercent / 100) << offsetPercent;
            ASSERT_NEAR (bench.target.getParamValue(), 50 + offsetPercent / 2, 1e-3) << offsetPercent;
        }

        // Its clock ran on meanwhile: the last block of these starts 20 * 101 + 49 * 48 samples in.
        bench.mod.amp.setParamValue (100);
        const auto swing = bench.run (0.05) - offsetPercent / 100;
        EXPECT_NEAR (swing, std::sin (twoPi * 5 * (20 * 101 + 49 * 48) / testRate), 1e-4) << offsetPercent;
    }
}

TEST (LfoMod, SyncedItFollowsTempoAndPosition)
{
    Bench<WaveGenMod> bench;
    bench.mod.amp.setParamValue (100);
    bench.mod.generator->waveType = risingSawWave;
    bench.mod.sync.setValue (1);

    ASSERT_TRUE (waitUntil ([&] { return bench.mod.freq.hasUnits ("meas"); }));
    EXPECT_EQ (bench.mod.freq.getParamValue(), 0.5f); // 1 Hz, at two seconds to the measure.

    bench.transport = { .beatsPerMinute = 90, .positionBeats = 101.5, .isPlaying = true };
    EXPECT_NEAR (bench.run (0.001), 0.5, 1e-4);

    bench.transport.isPlaying = false;
    EXPECT_NEAR (bench.run (1), 0.0, 1e-3); // It runs on by three quarters of a cycle.

    bench.mod.phase.setParamValue (90);
    bench.mod.range.setParamValue (1);
    bench.mod.offset.setParamValue (-25);
    EXPECT_NEAR (bench.run (0.001), 0.75 - 0.25, 1e-3);
}

// A block reads the settings again only once one of them, a scale or the tempo has moved; each such move must count from the next block.
TEST (LfoMod, FollowsEveryMoveOfASettingItsScaleOrTheTempoFromTheNextBlock)
{
    Bench<WaveGenMod> bench;
    auto& lfo = bench.mod;
    lfo.amp.setParamValue (100);

    struct Expected
    {
        double hz = 1, phaseCycles = 0;
        float amp = 1, offset = 0;
        bool isUnipolar = false;
    } now;

    const struct
    {
        const char* move;
        std::function<void (Expected&)> make;
    } moves[] {
        { "nothing", [] (Expected&) {} },
        { "the rate", [&] (Expected& e) { lfo.freq.setParamValue ((float) (e.hz = 0.5)); } },
        { "the amplitude", [&] (Expected& e) { lfo.amp.setParamValue (100 * (e.amp = 0.5f)); } },
        { "the offset", [&] (Expected& e) { lfo.offset.setParamValue (100 * (e.offset = 0.25f)); } },
        { "the phase", [&] (Expected& e) { lfo.phase.setParamValue (360 * (e.phaseCycles = 0.25)); } },
        { "the range", [&] (Expected& e) { lfo.range.setParamValue ((e.isUnipolar = true) ? 1.0f : 0.0f); } },
        { "the rate's scale alone: half a measure of two seconds",
          [&] (Expected& e)
          {
              lfo.freq.setBeatQuant (BeatQuantizations::straight);
              ASSERT_EQ (lfo.freq.getParamValue(), 0.5f);
              e.hz = 1;
          } },
        { "the tempo", [&] (Expected& e) { e.hz *= (bench.transport.beatsPerMinute = 150) / 120.0; } },
        { "the amplitude, to none", [&] (Expected& e) { lfo.amp.setParamValue (e.amp = 0); } },
    };

    auto cycles = 0.0;
    bench.transport.isPlaying = false; // Unlocked: the clock counts from its own start.

    for (const auto& [move, make] : moves)
    {
        make (now);

        for (int block = 0; block < 5; ++block)
        {
            bench.runBlock (constant (0, 97));
            const auto wave = (float) std::sin (twoPi * (cycles + now.phaseCycles));
            const auto expected = (now.isUnipolar ? (wave + 1) / 2 : wave) * now.amp + now.offset;
            ASSERT_NEAR (lfo.getOutput(), expected, 1e-4) << move << ", block " << block;
            cycles += 97 / testRate * now.hz;
        }
    }
}

TEST (AutoMod, LinksAddUpAndLeaveNothingBehind)
{
    Bench<MetaMod> bench;
    bench.mod.meta.setParamValue (50);
    bench.target.setRange (0, 90);

    const auto first = bench.mod.addModLink (bench.target, 0.3f);
    const auto second = bench.mod.addModLink (bench.target, 0.1f);
    bench.run (0.05);
    EXPECT_NEAR (bench.target.getParamValue(), 70, 1e-3);
    EXPECT_EQ (bench.mod.getLatestData().getLast(), 0.5f);
    EXPECT_EQ (bench.mod.getLatestData().getFirst(), 0);

    first->setAmount (1);
    bench.run (0.001);
    EXPECT_EQ (bench.target.getParamValue(), 90);

    bench.mod.setEnabled (false);
    EXPECT_EQ (bench.target.getParamValue(), 50);
    EXPECT_EQ (bench.run (0.001), 0);

    bench.mod.setEnabled (true);
    bench.mod.removeModLink (first);
    bench.run (0.001);
    EXPECT_NEAR (bench.target.getParamValue(), 55, 1e-3);

    bench.mod.removeModLink (second);
    EXPECT_EQ (bench.target.getParamValue(), 50);
    EXPECT_FALSE (bench.target.isAutomating());
}

// A modulator that stands still gives its links nothing new, so every edit of them must still reach the targets.
TEST (AutoMod, AModulatorThatStandsStillStillAnswersEveryEditOfItsLinks)
{
    Bench<MetaMod> bench;
    MidiParam other { ParamSpec { .name = "Other", .range = { 0, 100 }, .initial = 50 } };
    bench.mod.meta.setParamValue (50);

    const auto link = bench.mod.addModLink (bench.target, 0.2f);
    bench.run (0.002);
    EXPECT_NEAR (bench.target.getParamValue(), 60, 1e-3);

    bench.mod.addModLink (other, -0.4f);
    bench.run (0.001);
    EXPECT_NEAR (other.getParamValue(), 30, 1e-3);

    link->setAmount (0.6f);
    bench.run (0.001);
    EXPECT_NEAR (bench.target.getParamValue(), 80, 1e-3);

    // Off and on again between two blocks.
    bench.mod.setEnabled (false);
    EXPECT_EQ (bench.target.getParamValue(), 50);
    bench.mod.setEnabled (true);
    bench.run (0.001);
    EXPECT_NEAR (bench.target.getParamValue(), 80, 1e-3);
    EXPECT_NEAR (other.getParamValue(), 30, 1e-3);
}

TEST (EnvFollMod, MapsTheLevelAndThenAttacksHoldsAndReleases)
{
    Bench<EnvFollMod> bench;
    EXPECT_NEAR (bench.run (0.5, 0.1f), 2.0 / 3, 1e-3);
    EXPECT_NEAR (bench.mod.getState().inputLevel, 0.1, 1e-4);
    EXPECT_NEAR (bench.mod.getState().mappedLevel, 2.0 / 3, 1e-3);

    bench.mod.envRange_min = -40;
    bench.mod.envRange_max = -20;
    bench.mod.attack.setParamValue (100);
    EXPECT_NEAR (bench.run (0.1, 0.1f), 1 - std::exp (-1) / 3, 1e-3);

    bench.run (1, 0.1f);
    bench.mod.hold.setParamValue (300);
    EXPECT_NEAR (bench.run (0.29), 1, 1e-3);
    EXPECT_NEAR (bench.run (0.21), std::exp (-1), 0.01);
    EXPECT_EQ (bench.run (2.5), 0);
}

TEST (ADSRMod, TheInputPlaysTheDrawnContour)
{
    Bench<ADSRMod> bench;
    auto& adsr = bench.mod;

    for (auto* time : { &adsr.attack, &adsr.decay, &adsr.release })
        time->setParamValue (1000);

    adsr.attackSlope.updateValue (0.2f);
    adsr.decaySlope.updateValue (0.9f);
    adsr.releaseSlope.updateValue (1);
    adsr.sustain.setParamValue (40);

    EXPECT_EQ (bench.run (0.1, 0.09f), 0);
    EXPECT_NEAR (bench.run (0.5, 1), 0.5 * 0.8 + 0.25, 0.005);
    EXPECT_NEAR (bench.run (1, 1), 0.25 + 0.5 * (1 - 0.9 * 0.6) + 0.25 * 0.4, 0.005);
    EXPECT_NEAR (bench.run (1, 1), 0.4, 1e-5);
    EXPECT_NEAR (bench.run (0.52), 0.4 * 0.25, 0.005); // The level takes 20 ms to fall.
    EXPECT_EQ (bench.run (0.6), 0);
    EXPECT_FALSE (adsr.isPlaying());
}

TEST (ADSRMod, AnEffectCanPlayItWithoutAProcessor)
{
    ADSRMod adsr;
    const ChangeCounter changes (adsr);
    EXPECT_NEAR (adsr.attack.getParamValue(), 108.5, 0.1);

    adsr.setSampleRate (1000);
    adsr.attack.setParamValue (100);
    adsr.hasDecayStage = false;

    auto block = constant (1, 150);
    adsr.startPlaying();
    adsr.applyToBlock (block);
    EXPECT_NEAR (block.getSample (1, 49), 0.5, 1e-4);
    EXPECT_EQ (block.getSample (0, 110), 0.5f);

    adsr.stopPlaying();
    EXPECT_NEAR (adsr.getValueAfter (250), 0.25, 1e-4);
    adsr.stopPlaying();
    EXPECT_NEAR (adsr.getValueAfter (125), 0.125, 1e-4);

    adsr.stopPlaying (false);
    adsr.applyToBlock (block);
    EXPECT_EQ (peakOf (block), 0);
    EXPECT_TRUE (waitUntil ([&] { return changes.count > 0; }));
}

TEST (SeqMod, PlaysDrawnStepsOverItsLength)
{
    Bench<SeqMod> bench;
    auto& seq = bench.mod;

    seq.range.setParamValue (1);
    EXPECT_EQ (bench.run (0.1), 0);
    seq.range.setParamValue (0);

    seq.setGesturing (true);
    seq.setAutomationData (0.25f, -1);
    seq.setAutomationData (0.5f, 1);
    seq.setGesturing (false);
    seq.setAutomationData (1, 0.25f);

    for (const float expected : { 0.0, 0.0, 0.0, 0.0, -1.0, -0.5, 0.0, 0.5, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.25, 0.0 })
    {
        EXPECT_EQ (seq.getOutput(), expected);
        bench.run (0.125);
    }

    // From step 8, at 1, down to 0.
    const auto partWay = [&] (float progress) { return seq.getAutoVal ((8 + progress) / 16); };

    seq.amt.setParamValue (100);
    EXPECT_NEAR (partWay (0.25f), 0.75, 1e-4);
    seq.shape.setParamValue (1);
    EXPECT_NEAR (partWay (0.25f), 1 - 5.0 / 32, 1e-4);
    seq.dest.setParamValue (25);
    EXPECT_NEAR (partWay (0.25f), 0.5, 1e-4);
    seq.skew.setParamValue (50);
    EXPECT_NEAR (partWay (0.25f), 0.75, 1e-4);
    EXPECT_EQ (partWay (0), 1);
}

// Unipolar, a step at 0 plays mid-travel, while a sequence whose steps are all 0 plays nothing at all.
// A block reads the length again only once a setting or the tempo has moved; each such move must count from the next block.
TEST (SeqMod, ThePlayPositionFollowsEveryMoveOfTheLengthOrTheTempoFromTheNextBlock)
{
    Bench<SeqMod> bench;
    auto& seq = bench.mod;
    bench.transport.isPlaying = false; // Unlocked: the clock counts from its own start.

    const struct
    {
        const char* move;
        std::function<void()> make;
        double cycleSeconds;
    } moves[] { { "nothing: a measure of two seconds", [] {}, 2 },
                { "the length", [&] { seq.length.setParamValue (0.5f); }, 1 },
                { "the tempo", [&] { bench.transport.beatsPerMinute = 240; }, 0.5 },
                { "the length, in milliseconds",
                  [&]
                  {
                      seq.setSynced (false);
                      seq.length.setParamValue (250);
                  },
                  0.25 } };

    auto cycles = 0.0;

    for (const auto& [move, make, cycleSeconds] : moves)
    {
        make();

        for (int block = 0; block < 5; ++block)
        {
            bench.runBlock (constant (0, 480));
            ASSERT_NEAR (seq.getCurrentPercentage(), cycles - std::floor (cycles), 1e-6) << move << ", block " << block;
            cycles += 0.01 / cycleSeconds;
        }
    }
}

TEST (SeqMod, IsSilentExactlyWhileEveryStepIsZero)
{
    Bench<SeqMod> bench;
    auto& seq = bench.mod;
    seq.range.setParamValue (1);

    const auto scene = [&] (const char* steps)
    {
        juce::ValueTree node ("MOD");
        seq.saveScene (node);
        node.setProperty ("autoData", steps, nullptr);
        return node;
    };

    const auto expectOutputAfterEdit = [&] (const std::function<void()>& edit, float expected, const char* what)
    {
        bench.run (0.01);
        edit();
        EXPECT_EQ (bench.run (0.01), expected) << what;
    };

    EXPECT_EQ (bench.run (0.01), 0);
    expectOutputAfterEdit ([&] { seq.setAutomationData (1, 0.5f); }, 0.5f, "a late step drawn");
    expectOutputAfterEdit ([&] { seq.setAutomationData (1, 0); }, 0, "drawn back to 0");
    expectOutputAfterEdit ([&] { seq.loadScene (scene ("0.5")); }, 0.75f, "a first step loaded");
    expectOutputAfterEdit ([&] { seq.loadScene (scene ("")); }, 0, "no steps loaded");
}
// An untouched sequence that neither records nor takes does not follow its target: the value that a take starts from is the
// target's as recording is switched on, and each step of the take holds its distance from there.
TEST (SeqMod, ATakeIntoAnUntouchedSequenceStartsFromTheTargetsValueAsRecordingStarts)
{
    Bench<SeqMod> bench;
    auto& seq = bench.mod;
    seq.addModLink (bench.target, 1);
    bench.run (0.01);

    bench.target.setParamValue (30);
    bench.run (0.01);
    seq.setRecording (true);
    bench.target.startGesture();
    bench.target.setParamValue (70);
    bench.run (0.001);

    const auto numSteps = (float) SeqMod::maxSteps;
    const auto stepStart = std::floor (seq.getCurrentPercentage() * numSteps) / numSteps;
    EXPECT_NEAR (seq.getAutoVal (stepStart), 0.4f, 1e-3f);
    bench.target.endGesture();
}

TEST (CurveMod, ReadsTheCurveInALoopOrOnce)
{
    Bench<CurveMod> bench;
    bench.mod.curve.nodes[0]->curve_y = 1;
    bench.mod.curve.refreshCurve();
    bench.mod.depth.setParamValue (50);

    EXPECT_NEAR (bench.run (0.501), 0.375, 1e-3);
    EXPECT_NEAR (bench.run (1), 0.375, 1e-3);

    bench.mod.loopMode.setParamValue (0);
    bench.transport.isPlaying = false;
    EXPECT_EQ (bench.run (1), 0.5f);

    bench.transport.isPlaying = true;
    EXPECT_NEAR (bench.run (0.501), 0.375, 1e-3);
    EXPECT_NEAR (bench.mod.curve.getReadPosition(), 0.5, 1e-3);
}

TEST (Curve, CopesWithEqualPositionsAndIsNeverEmpty)
{
    Curve curve;
    curve.addNode ({ .x = 0.5f, .y = 0.2f });
    curve.addNode ({ .x = 0.5f, .y = 0.8f, .curve_y = std::nanf (""), .curveType = 0 });
    curve.refreshCurve();

    EXPECT_FLOAT_EQ (curve.getValueAt (0.25f), 0.1f);
    EXPECT_FLOAT_EQ (curve.getValueAt (0.5f), 0.8f);
    EXPECT_FLOAT_EQ (curve.getValueAt (0.75f), 0.9f);

    while (curve.removeNode (curve.nodes.front()))
        ;

    curve.refreshCurve();
    EXPECT_EQ (curve.getValueAt (0.3f), 1);

    curve.nodes.clear();
    curve.refreshCurve();
    EXPECT_EQ (curve.nodes.size(), 1u);
}

TEST (MidiMod, HoldsTheLastVelocity)
{
    const auto mod = AutoMod::create (AutoMod::midiMod);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 1);

    mod->process ({ testRate, constant (0, 8), midi });
    EXPECT_FLOAT_EQ (mod->getOutput(), 100.0f / 127);
}
} // namespace tessarel::test
