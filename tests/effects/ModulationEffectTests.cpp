#include "effects/RingModProcessor.h"
#include "effects/TremoloProcessor.h"
#include "effects/VibratoProcessor.h"
#include "tests/support/Audio.h"
#include "tests/support/Scenes.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
constexpr int oneSecond = 48000;

juce::Range<float> rangeOf (const Audio& audio)
{
    return audio.findMinMax (0, 0, audio.getNumSamples());
}

/** A ramp comes out of a delay lowered by that delay, so this is the delay in ms at each sample of the second second. */
Audio measureDelayMs (InternalPlugin& effect, float dryGain, float wetGain, int blockLength)
{
    const auto ramp = [] (int i) { return double (i) / oneSecond - 1.5; };
    const auto output = Player (effect).render (generate (2 * oneSecond, ramp), blockLength);

    return generate (oneSecond,
                     [&] (int i)
                     {
                         const auto input = ramp (oneSecond + i);
                         return 1000 * (input - (output.getSample (0, oneSecond + i) - dryGain * input) / wetGain);
                     });
}

int countRisesThrough (const Audio& audio, float level)
{
    auto count = 0;

    for (int i = 100; i < audio.getNumSamples(); i += 100)
        count += audio.getSample (0, i - 100) < level && audio.getSample (0, i) >= level;

    return count;
}

float sumOf (const Audio& audio, int start, int end, int channel = 0)
{
    return std::accumulate (audio.getReadPointer (channel, start), audio.getReadPointer (channel, end), 0.0f);
}
} // namespace

TEST (ModulatedDelays, SwingTwiceASecondWhateverTheBlockLength)
{
    for (const auto blockLength : { 512, 100, 2000 })
    {
        VibratoProcessor vibrato;
        const auto vibratoMs = measureDelayMs (vibrato, 0, 1, blockLength);
        EXPECT_NEAR (rangeOf (vibratoMs).getStart(), 0, 0.05) << blockLength;
        EXPECT_NEAR (rangeOf (vibratoMs).getEnd(), 25, 0.05) << blockLength;
        EXPECT_EQ (countRisesThrough (vibratoMs, 20), 2) << blockLength;

        ChorusProcessor chorus;
        const auto chorusMs = measureDelayMs (chorus, 0.7f, 0.7f, blockLength);
        EXPECT_NEAR (rangeOf (chorusMs).getStart(), 6.25, 0.05) << blockLength;
        EXPECT_NEAR (rangeOf (chorusMs).getEnd(), 18.75, 0.05) << blockLength;
        EXPECT_EQ (countRisesThrough (chorusMs, 16), 2) << blockLength;
    }
}

TEST (ModulatedDelays, AreOneSampleLongWithoutDepthAndPassTheSignalWhenOff)
{
    const auto input = noise (4000);
    VibratoProcessor vibrato;
    ChorusProcessor chorus;
    vibrato.param (VibratoProcessor::depth).setParamValue (0);
    chorus.param (ChorusProcessor::depth).setParamValue (0);

    const auto expected = [&] (float dryGain, float wetGain)
    {
        return generate (
            2000, [&] (int i) { return dryGain * input.getSample (0, 2000 + i) + wetGain * input.getSample (0, 1999 + i); }, 1);
    };

    const auto leftOf = [&] (InternalPlugin& effect)
    {
        auto output = tail (Player (effect).render (input), 2000);
        output.setSize (1, 2000, true);
        return output;
    };

    EXPECT_LT (largestDifference (leftOf (vibrato), expected (0, 1)), 1e-6);
    EXPECT_LT (largestDifference (leftOf (chorus), expected (0.7f, 0.7f)), 1e-6);

    for (auto* effect : std::initializer_list<InternalPlugin*> { &vibrato, &chorus })
    {
        effect->enabledParam.setParamValue (0);
        EXPECT_LT (largestDifference (leftOf (*effect), expected (1, 0)), 1e-6);
    }
}

TEST (ModulatedDelays, FadeOverTheJumpsOfASquareWave)
{
    FlangerProcessor flanger;
    VibratoProcessor vibrato;
    ChorusProcessor chorus;
    flanger.param (FlangerProcessor::freq).setParamValue (4);

    // The sine itself steps by 0.007, and a bare jump by up to 0.5. The vibrato's short delay must not be faded out from audio that
    // has not yet been written, and the chorus's band-limited square, whose edges are several jumps in a row, must leave one tail
    // (it still sweeps fast on either side of a jump).
    for (const auto& [effect, largestAllowed] :
         { std::pair<LfoEffect*, float> { &flanger, 0.02f }, { &vibrato, 0.02f }, { &chorus, 0.25f } })
    {
        effect->lfo.generator->waveType = squareWave;
        const auto output = tail (Player (*effect).render (sine (110, 0.5f, 2 * oneSecond)), oneSecond);
        EXPECT_LT (largestStep (output), largestAllowed) << effect->getName();
    }

    FlangerProcessor restored;
    copyState (flanger, restored);
    EXPECT_EQ (restored.lfo.generator->waveType, squareWave);
}

TEST (Flanger, DoublesTheInputAndFeedsTheCopyBackASixteenthLater)
{
    for (const auto blockLength : { 512, 77 })
    {
        FlangerProcessor flanger;
        flanger.param (FlangerProcessor::depth).setParamValue (0.025f);
        flanger.param (FlangerProcessor::feedback).setParamValue (50);
        flanger.param (FlangerProcessor::spread).setParamValue (100);

        const auto output = Player (flanger, 44100).render (impulse (9000), blockLength);
        EXPECT_NEAR (output.getSample (0, 0), 0.5, 1e-5);
        EXPECT_NEAR (sumOf (output, 2000, 2005), 0.5, 1e-3);
        EXPECT_NEAR (sumOf (output, 2000 + 5512, 2005 + 5512), 0.25, 1e-3);
        EXPECT_NEAR (sumOf (output, 0, 8999), 1.25, 1e-3);
    }
}

// The copy is written just after the feedback ring wraps, 5512 samples in, and read back just after its next wrap.
TEST (Flanger, FeedsTheCopyBackAcrossTheWrapOfItsRing)
{
    constexpr int copy = 5512 + 10, start = copy - 2000, echo = copy + 5512, copyOfEcho = echo + 2000, secondEcho = copyOfEcho + 5512;

    for (const auto blockLength : { 77, 512, 1000 })
    {
        FlangerProcessor flanger;
        flanger.param (FlangerProcessor::depth).setParamValue (0.025f);
        flanger.param (FlangerProcessor::feedback).setParamValue (50);
        flanger.param (FlangerProcessor::spread).setParamValue (100);

        const auto input = generate (secondEcho + 1000, [] (int i) { return i == start ? 1.0 : 0.0; });
        const auto output = Player (flanger, 44100).render (input, blockLength);

        for (const auto& [at, level] : { std::pair (copy, 0.5), { echo, 0.25 }, { copyOfEcho, 0.25 }, { secondEcho, 0.125 } })
            EXPECT_NEAR (sumOf (output, at, at + 5), level, 1e-3) << blockLength << " at " << at;

        EXPECT_NEAR (sumOf (output, 0, output.getNumSamples() - 1), 1.625, 1e-3) << blockLength;
    }
}

TEST (Flanger, SpreadScalesTheSideOfTheCopy)
{
    for (const auto& [spread, left, right] : { std::tuple (0.0f, 0.25, 0.25), { 100.0f, 0.5, 0.0 }, { 200.0f, 0.75, -0.25 } })
    {
        FlangerProcessor flanger;
        flanger.param (FlangerProcessor::depth).setParamValue (0.025f);
        flanger.param (FlangerProcessor::spread).setParamValue (spread);

        auto input = impulse (3000);
        input.clear (1, 0, 3000);
        const auto output = Player (flanger).render (input);
        EXPECT_NEAR (sumOf (output, 1, 2999, 0), left, 1e-3) << spread;
        EXPECT_NEAR (sumOf (output, 1, 2999, 1), right, 1e-3) << spread;
    }
}

TEST (Flanger, IsSteadyWhereItsRingWraps)
{
    FlangerProcessor flanger;
    flanger.param (FlangerProcessor::feedback).setParamValue (0);

    const auto levels = rangeOf (tail (Player (flanger).render (constant (0.5f, 5 * oneSecond / 2)), 2 * oneSecond));
    EXPECT_NEAR (levels.getStart(), 0.5, 1e-4);
    EXPECT_NEAR (levels.getEnd(), 0.5, 1e-4);
}

TEST (Tremolo, SwingsDownFromHalfByItsDepth)
{
    for (const auto& [depth, lowest] : { std::pair (0.0f, 0.5), { 8.0f, 0.42 }, { 100.0f, -0.5 } })
    {
        TremoloProcessor tremolo;
        tremolo.param (TremoloProcessor::depth).setParamValue (depth);

        const auto gains = rangeOf (Player (tremolo).render (constant (1, oneSecond), 100));
        EXPECT_NEAR (gains.getStart(), lowest, 1e-3) << depth;
        EXPECT_NEAR (gains.getEnd(), 0.5, 1e-3) << depth;
    }
}

TEST (RingMod, MultipliesByTwiceItsCarrierAndFeedsItsScopeFromShortBlocks)
{
    RingModProcessor ringMod;
    const auto output = Player (ringMod).render (constant (0.25f, 2 * oneSecond), 32);

    EXPECT_NEAR (levelAt (output, 2), 0.5, 0.005);
    EXPECT_NEAR (peakOf (output), 0.5, 0.001);
    EXPECT_EQ (ringMod.scopeQueue->getNumReady(), 400);
}

TEST (RingMod, EachStageIsHeardByItsSwitchAndItsMix)
{
    const auto render = [] (std::initializer_list<std::pair<int, float>> settings)
    {
        RingModProcessor ringMod;

        for (const auto& [index, value] : settings)
            ringMod.param (index).setParamValue (value);

        return tail (Player (ringMod).render (noise (8000)), 7000);
    };

    const auto plain = render ({});

    for (const int enable : { RingModProcessor::flangerEnable, RingModProcessor::chorusEnable, RingModProcessor::stereoEnable })
    {
        EXPECT_GT (largestDifference (render ({ { enable, 1 } }), plain), 0.05) << enable;
        EXPECT_LT (largestDifference (render ({ { enable, 1 }, { enable + 1, 0 } }), plain), 1e-6) << enable;
    }
}

TEST (RingMod, KeepsItsCarrierApartFromTheOneWaveThatItsSweepsShare)
{
    RingModProcessor ringMod;
    ringMod.carrier.generator->waveType = squareWave;

    juce::ValueTree scene ("scene");
    ringMod.saveScene (scene);
    ASSERT_EQ (scene.getNumChildren(), 2);
    ASSERT_TRUE (scene.getChildWithName ("LFO").isValid());

    const auto renderWithSweep = [&] (WaveType sweep, int stageEnable)
    {
        RingModProcessor restored;
        scene.getChildWithName ("WaveGenProcessor").setProperty ("waveType", int (sweep), nullptr);
        restored.loadScene (scene);
        EXPECT_EQ (restored.carrier.generator->waveType, squareWave);

        juce::ValueTree again ("scene");
        restored.saveScene (again);
        EXPECT_EQ (again.getNumChildren(), 2);
        EXPECT_EQ (int (again.getChildWithName ("WaveGenProcessor")["waveType"]), int (sweep));

        restored.param (stageEnable).setParamValue (1);
        return Player (restored).render (noise (oneSecond));
    };

    // Each of the two sweeps takes the wave of the one child.
    for (const int stageEnable : { RingModProcessor::flangerEnable, RingModProcessor::chorusEnable })
        EXPECT_GT (largestDifference (renderWithSweep (sineWave, stageEnable), renderWithSweep (triangleWave, stageEnable)), 0.01)
            << stageEnable;
}
} // namespace tessarel::test
