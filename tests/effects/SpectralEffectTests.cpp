#include "effects/StereoizerProcessor.h"
#include "effects/Vocoder.h"
#include "tests/support/Audio.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
constexpr int length = 24000, settledLength = 12000;

Audio lateSine (double hz, double peak, int delay)
{
    return tail (
        generate (length, [=] (int i) { return peak * std::sin (juce::MathConstants<double>::twoPi * hz * (i - delay) / testRate); }),
        settledLength);
}

Audio settled (InternalPlugin& effect, const Audio& input, int blockLength = 512)
{
    return tail (Player (effect).render (input, blockLength), settledLength);
}

/** The peak of what is not a sine of that frequency. */
double distortionOf (const Audio& audio, double hz)
{
    const auto twiceCosine = 2 * std::cos (juce::MathConstants<double>::twoPi * hz / testRate);
    const auto* x = audio.getReadPointer (0);
    return peakOf (generate (audio.getNumSamples() - 600, [&] (int i) { return x[i] + x[i + 2] - twiceCosine * x[i + 1]; }));
}
} // namespace

TEST (Stereoizer, WithoutWidthGivesTheMonoSumLouderAndLate)
{
    StereoizerProcessor widener;
    widener.param (StereoizerProcessor::width).setParamValue (0);

    auto input = sine (1000, 0.5f, length + 64);
    input.clear (1, 0, input.getNumSamples());
    EXPECT_LT (largestDifference (settled (widener, input), lateSine (1000, 1.5 * 0.25, 384 - 64)), 1e-4);

    input.copyFrom (1, 0, input.getReadPointer (0), input.getNumSamples(), -1);
    EXPECT_EQ (peakOf (settled (widener, input)), 0);
}

TEST (Stereoizer, ChangesOnlyTheRightChannelAndOnlyInsideTheBand)
{
    StereoizerProcessor widener;
    widener.param (StereoizerProcessor::width).setParamValue (1);
    widener.param (StereoizerProcessor::minFreq).setParamValue (2000);
    widener.param (StereoizerProcessor::maxFreq).setParamValue (6000);

    for (const auto& [hz, isInside] : { std::pair (500.0, false), { 4000.0, true }, { 10000.0, false } })
    {
        auto output = settled (widener, sine (hz, 0.5f, length + 64));
        EXPECT_NEAR (levelAt (output, hz, 0), 0.75, 0.005) << hz;

        output.addFrom (1, 0, output, 0, 0, settledLength, -1);
        EXPECT_EQ (rmsOf (output, 1) > 0.002f, isInside) << hz;
    }
}

TEST (Stereoizer, SwitchedOffPassesTheBlockAndShowsNothing)
{
    StereoizerProcessor widener;
    Player player (widener);
    widener.enabledParam.setParamValue (0);

    const auto input = noise (2048);
    EXPECT_EQ (largestDifference (player.render (input), input), 0);
    EXPECT_EQ (widener.scopeQueueLeft->getNumReady() + widener.scopeQueueRight->getNumReady(), 0);

    widener.enabledParam.setParamValue (1);
    player.render (input);
    EXPECT_GT (widener.scopeQueueLeft->getNumReady(), 0);
    EXPECT_GT (widener.scopeQueueRight->getNumReady(), 0);
}

TEST (Stereoizer, EitherEdgePushesTheOther)
{
    StereoizerProcessor widener;
    auto &low = widener.param (StereoizerProcessor::minFreq), &high = widener.param (StereoizerProcessor::maxFreq);

    low.updateValue (0.3f);
    high.updateValue (0.35f);
    EXPECT_NEAR (low.getValue(), 0.25, 1e-3);

    low.updateValue (1);
    EXPECT_NEAR (high.getValue(), 1, 1e-3);

    high.updateValue (0);
    EXPECT_NEAR (low.getValue(), 0, 1e-3);
    EXPECT_NEAR (high.getValue(), 0.1, 1e-3);
}

TEST (SpectralEffects, StayCleanInBlocksThatAreNoMultipleOfTheHop)
{
    for (const auto blockLength : { 32, 300, 441 })
    {
        StereoizerProcessor widener;
        Vocoder vocoder;

        for (const auto& [effect, gain] : { std::pair<InternalPlugin*, double> (&widener, 1.5), { &vocoder, 1 } })
        {
            const auto output = settled (*effect, sine (1000, 0.5f, length), blockLength);
            EXPECT_LT (distortionOf (output, 1000), 1e-4) << effect->getName() << blockLength;
            EXPECT_NEAR (levelAt (output, 1000), 0.5 * gain, 0.005) << effect->getName() << blockLength;
        }
    }
}

TEST (Vocoder, DelaysWithoutAShiftAndMovesThePitchWithOne)
{
    Vocoder vocoder;
    const auto input = sine (1000, 0.5f, length + 64);
    EXPECT_LT (largestDifference (settled (vocoder, input), lateSine (1000, 0.5, 384 - 64)), 1e-4);

    for (const auto& [semitones, hz] : { std::pair (12.0f, 2000.0), { -12.0f, 500.0 } })
    {
        vocoder.param (Vocoder::pitchShift).setParamValue (semitones);
        const auto output = settled (vocoder, input);
        EXPECT_GT (levelAt (output, hz), 0.1) << semitones;
        EXPECT_LT (levelAt (output, 1000), 0.005) << semitones;
    }
}

TEST (Vocoder, AddsTheBinsThatLandTogetherAndHearsNoSecondShift)
{
    Vocoder vocoder;
    const auto input = sine (4000, 0.25f, length + 64);

    // Two octaves down, the four bins of the sine's main lobe fall on one target. Only their sum keeps its level: the last of
    // them alone is a small part of it.
    vocoder.param (Vocoder::pitchShift).setParamValue (-24);
    const auto output = settled (vocoder, input);
    EXPECT_GT (rmsOf (output), 0.5 * 0.25 / std::sqrt (2));
    EXPECT_LT (levelAt (output, 4000), 0.005);

    Vocoder other;
    other.param (Vocoder::pitchShift).setParamValue (-24);
    other.param (Vocoder::pitchShift2).setParamValue (7);
    EXPECT_EQ (largestDifference (settled (other, input), output), 0);
}

TEST (Vocoder, RunsWhenPreparedForSingleSamples)
{
    Vocoder vocoder;
    EXPECT_GT (peakOf (Player (vocoder, testRate, 1).render (noise (100))), 0);
}
} // namespace tessarel::test
