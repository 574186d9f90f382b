#include "dsp/SpectralTransform.h"
#include "dsp/VectorTrig.h"
#include "effects/AudioVisualAP.h"
#include "tests/support/Audio.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
constexpr int numBands = 128;

int loudestOf (const std::vector<float>& values)
{
    return int (std::ranges::max_element (values) - values.begin());
}
} // namespace

TEST (Analyser, RoundsItsSizeUpAndAnnouncesOnlyChanges)
{
    FFTProcessor analyser;
    const ChangeCounter changes (analyser);

    analyser.setResMs (100);
    analyser.setResolution (2048);
    deliverMessages();
    EXPECT_EQ (analyser.getFFTSize(), 2048);
    EXPECT_EQ (changes.count, 0);

    analyser.setResolution (3000);
    deliverMessages();
    EXPECT_EQ (analyser.getFFTSize(), 4096);
    EXPECT_EQ (changes.count, 1);

    analyser.prepareToPlay (44100, 512);
    EXPECT_EQ (analyser.getFFTSize(), 8192);
    analyser.setResMs (250);
    EXPECT_EQ (analyser.getFFTSize(), 16384);
}

TEST (Analyser, TransformsForwardAndBack)
{
    FFTProcessor analyser;
    analyser.setResolution (2048);

    std::vector<std::complex<float>> spectrum (2048);
    const auto input = noise (2048, 0.25f, 1);
    Audio output (1, 2048);

    analyser.calculateFFT (input.getReadPointer (0), spectrum, false);
    analyser.inverseFFT (output.getWritePointer (0), spectrum);
    EXPECT_LT (largestDifference (input, output), 1e-6f);

    // Unscaled, and the window halves it.
    analyser.calculateFFT (sine (100 * testRate / 2048, 1, 2048).getReadPointer (0), spectrum, true);
    EXPECT_NEAR (std::abs (spectrum[100]), 2048 / 4, 0.01);
}

TEST (Analyser, TransformsAsJuceDoesWithinRounding)
{
    for (const auto order : { 9, 11 })
    {
        const auto size = 1 << order;
        const ComplexTransform transform (order);
        const juce::dsp::FFT reference (order);
        juce::Random random (5);

        std::vector<std::complex<float>> input ((size_t) size), expected ((size_t) size), actual ((size_t) size);
        std::ranges::generate (input, [&] { return std::complex (2 * random.nextFloat() - 1, 2 * random.nextFloat() - 1); });

        for (const auto inverse : { false, true })
        {
            reference.perform (input.data(), expected.data(), inverse);
            transform.perform (input.data(), actual.data(), inverse);

            // -120 dB of the largest value.
            auto largest = 0.0f, difference = 0.0f;

            for (size_t i = 0; i < input.size(); ++i)
            {
                largest = std::max (largest, std::abs (expected[i]));
                difference = std::max (difference, std::abs (expected[i] - actual[i]));
            }

            EXPECT_LT (difference, 1e-6f * largest) << size << (inverse ? " inverse" : " forward");
        }
    }
}

TEST (VectorTrig, KeepsWithinAFewStepsOfTheLibrary)
{
    // Both signs, the quadrants' edges, and as far out as the stereoizer's wobble and beyond.
    std::vector<float> radians;

    for (auto x = -1000.0; x <= 1000.0; x += 0.0123)
        radians.push_back (float (x));

    for (int quarter = -8; quarter <= 8; ++quarter)
        for (const auto nudge : { -1e-6, 0.0, 1e-6 })
            radians.push_back (float (quarter * juce::MathConstants<double>::halfPi + nudge));

    std::vector<float> sinesOut (radians.size()), cosinesOut (radians.size()), sinesAlone (radians.size());
    sinesAndCosines (radians, sinesOut, cosinesOut);
    sines (radians, sinesAlone);

    auto worst = 0.0;

    for (size_t i = 0; i < radians.size(); ++i)
    {
        worst = std::max (
            { worst, std::abs (sinesOut[i] - std::sin (double (radians[i]))), std::abs (cosinesOut[i] - std::cos (double (radians[i]))) });
        ASSERT_EQ (sinesAlone[i], sinesOut[i]);
    }

    EXPECT_LT (worst, 3e-7) << worst;
}

TEST (Analyser, TransformsTwoSpectraBackInOneWithinRounding)
{
    constexpr int size = 512;
    SpectralTransform transform (size);
    juce::Random random (3);

    for (int trial = 0; trial < 20; ++trial)
    {
        // Full scale, the second with its phases scattered as the stereoizer does, and even its lowest bin turned.
        const auto input = noise (size, 1, 1);
        std::vector<std::complex<float>> first (size), second (size);
        transform.forward (input.getReadPointer (0), first, true);
        second = first;

        for (auto& bin : std::span (second).first (size / 2))
            bin *= std::polar (1.0f, juce::MathConstants<float>::twoPi * random.nextFloat());

        Audio expected (2, size), actual (2, size);
        transform.inverse (first, expected.getWritePointer (0));
        transform.inverse (second, expected.getWritePointer (1));
        transform.inversePair (first, second, actual.getWritePointer (0), actual.getWritePointer (1));

        // -120 dB of full scale.
        EXPECT_LT (largestDifference (expected, actual), 1e-6f) << trial;
        EXPECT_GT (peakOf (expected), 0.5f);
    }
}

TEST (Analyser, WindowsAndPairsToTheBitAsComplexArithmeticDoes)
{
    // Against the sums and products of std::complex and a bare complex transform, with zeros of both signs among the bins.
    constexpr int order = 9, size = 1 << order;
    SpectralTransform transform (size);
    const ComplexTransform bare (order);
    const auto window = transform.getWindow();
    const auto sameBits = [] (const auto& a, const auto& b) { return std::memcmp (a.data(), b.data(), sizeof (a[0]) * a.size()) == 0; };

    const auto input = noise (size, 1, 1);
    std::vector<std::complex<float>> spectrum (size), windowed (size), expectedSpectrum (size);
    transform.forward (input.getReadPointer (0), spectrum, true);

    for (size_t i = 0; i < windowed.size(); ++i)
        windowed[i] = input.getSample (0, int (i)) * window[i];

    bare.perform (windowed.data(), expectedSpectrum.data(), false);
    EXPECT_TRUE (sameBits (spectrum, expectedSpectrum));

    auto first = spectrum, second = spectrum;
    juce::Random random (5);

    for (size_t bin = 0; bin < size / 2; ++bin)
        second[bin] *= std::polar (1.0f, juce::MathConstants<float>::twoPi * random.nextFloat());

    for (const size_t bin : { 1, 2, 3, 40, 41 })
    {
        first[bin] = { bin % 2 == 0 ? 0.0f : -0.0f, bin < 3 ? -0.0f : 0.0f };
        second[bin] = { bin < 40 ? -0.0f : 0.0f, bin % 2 == 0 ? -0.0f : 0.0f };
    }

    using namespace std::complex_literals;
    std::vector<std::complex<float>> bins (size), result (size);
    bins[0] = { first[0].real(), second[0].real() };
    bins[size / 2] = { first[size / 2].real(), second[size / 2].real() };

    for (size_t bin = 1; bin < size / 2; ++bin)
    {
        bins[bin] = first[bin] + 1if * second[bin];
        bins[size - bin] = std::conj (first[bin]) + 1if * std::conj (second[bin]);
    }

    bare.perform (bins.data(), result.data(), true);
    std::vector<float> expectedFirst (size), expectedSecond (size), actualFirst (size), actualSecond (size);

    for (size_t i = 0; i < size; ++i)
    {
        expectedFirst[i] = result[i].real() * window[i];
        expectedSecond[i] = result[i].imag() * window[i];
    }

    transform.inversePair (first, second, actualFirst.data(), actualSecond.data(), true);
    EXPECT_TRUE (sameBits (actualFirst, expectedFirst));
    EXPECT_TRUE (sameBits (actualSecond, expectedSecond));
}

TEST (Analyser, ShowsMelBandsOnceAViewAsksAndLeavesTheAudioAlone)
{
    FFTProcessor analyser;
    Player player (analyser);
    const auto tone = sine (1000, 0.5f, 9000);

    EXPECT_EQ (largestDifference (player.render (tone), tone), 0);
    EXPECT_EQ (analyser.getNumReadyInQueue(), 0);

    player.render (tone);
    const auto bands = analyser.getMelSpectrum (numBands, true);
    EXPECT_EQ (loudestOf (bands), 69);

    player.render (constant (0, 1024));
    EXPECT_EQ (analyser.getMelSpectrum (numBands, true), bands) << "an eighth of a window is not yet news";

    player.render (constant (0, 9000));
    EXPECT_EQ (analyser.getMelSpectrum (numBands, true)[69], -10);

    analyser.enabledParam.setParamValue (0);
    player.render (tone);
    EXPECT_EQ (analyser.getNumReadyInQueue(), 0);

    // As an owner feeds it, without a frame: only while it is on, and again as soon as it is back on.
    analyser.lastBlockTime = 0;
    analyser.analyse (tone, 7);
    EXPECT_EQ (analyser.lastBlockTime.load(), 0u);
    analyser.enabledParam.setParamValue (1);
    analyser.analyse (tone, 7);
    EXPECT_EQ (analyser.lastBlockTime.load(), 7u);
}

TEST (Analyser, ShowsTheDifferenceOfTwoSignalsFedInBlocksOfAnyLength)
{
    FFTProcessor analyser;
    analyser.getMelDiffSpec (numBands);
    analyser.process_difference (noise (100), noise (100));
    EXPECT_EQ (analyser.getNumReadyInQueue(), 0) << "not prepared";

    analyser.prepareToPlay (testRate, 64);
    analyser.getMelDiffSpec (numBands);
    analyser.process_difference (noise (20000, 0.25f), noise (20000, 0.5f));

    const auto differences = analyser.getMelDiffSpec (numBands);

    for (const auto differenceDb : std::span (differences).subspan (12))
        EXPECT_NEAR (differenceDb, 6.02, 0.01);
}

TEST (AnalyserThreads, ChangesSizeUnderItsFeederAndAReader)
{
    AudioVisualAP effect;
    Player player (effect);
    const AudioThread audio (player);
    std::atomic<int> numReads { 0 };

    const std::jthread reader (
        [&] (std::stop_token stop)
        {
            for (; ! stop.stop_requested(); ++numReads)
            {
                EXPECT_EQ (effect.analyser.getMelSpectrum (numBands, true).size(), size_t (numBands));
                effect.history.visitFrame (0, [] (const FFT_Frame& frame) { EXPECT_EQ (frame.bins.size(), frame.spectrum.size()); });
                std::this_thread::yield();
            }
        });

    for (const auto milliseconds : { 10, 50, 5, 100, 20 })
    {
        effect.analyser.setResMs (float (milliseconds));
        ASSERT_TRUE (
            waitUntil ([&, blocks = audio.numBlocks + 50, reads = numReads + 5] { return audio.numBlocks > blocks && numReads > reads; }));
    }

    EXPECT_EQ (audio.numAllocations, 0);
}

//==============================================================================
TEST (FrameHistory, PutsABurstAtItsPlaceInTheMeasureAndForgetsOnStop)
{
    constexpr double rate = 44100;
    constexpr int thirdBeat = 44100, hop = 689, burstFrame = 64;

    AudioVisualAP effect;
    EXPECT_EQ (effect.analyser.getFFTSize(), 4096);

    Player player (effect, rate);
    effect.analyser.setResolution (1024);

    // The history learns the measure's length from the first block, and may lose what is written until it has.
    player.render (constant (0, 4096));
    ASSERT_TRUE (waitUntil ([&] { return effect.history.getWriteIndex() > 2; }));

    player.render (
        generate (50000, [] (int i) { return i >= thirdBeat - 4096 && i < thirdBeat - 4096 + 1024 ? std::sin (0.1425 * i) : 0; }));
    ASSERT_TRUE (waitUntil ([&] { return effect.history.getWriteIndex() > burstFrame + 4; }));

    std::vector<float> levels;

    for (int i = 10; i < burstFrame + 4; ++i)
        effect.history.visitFrame (i, [&] (const FFT_Frame& frame) { levels.push_back (frame.melSpectrum.at (69)); });

    EXPECT_EQ (10 + loudestOf (levels), burstFrame);
    EXPECT_EQ (levels.front(), -10);
    effect.history.visitFrame (burstFrame,
                               [] (const FFT_Frame& frame) { EXPECT_FLOAT_EQ (frame.startProportion, burstFrame * hop / 88200.0f); });

    player.isPlaying = false;
    player.render (constant (0, 512));
    EXPECT_TRUE (waitUntil ([&] { return effect.history.getWriteIndex() == 0; }));
}

TEST (FrameHistory, PlacesAPositionInAMeasureOfTwoToTwentyBeats)
{
    struct Case
    {
        std::optional<int> numerator;
        std::optional<double> tempoBpm;
        double ppq, proportion;
    };

    for (const auto& [numerator, tempoBpm, ppq, proportion] : { Case { 4, 120, 5, 0.25 },
                                                                { 2, 120, 1, 0.5 },
                                                                { 1, 120, 1, 0.5 },
                                                                { 23, 120, 25, 0.25 },
                                                                { {}, 120, 3.5, 0.75 },
                                                                { 3, {}, 3, 0 },
                                                                { 4, 0, 5, 0 } })
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setPpqPosition (ppq);
        if (tempoBpm)
            position.setBpm (*tempoBpm);

        if (numerator)
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { *numerator, 4 });

        EXPECT_DOUBLE_EQ (FFT_History::getProportionOfMeasure (position), proportion) << numerator.value_or (0) << " at " << ppq;
    }
}

TEST (FrameHistory, RingWrapsAndWithholdsTheWindowBeingWritten)
{
    MeasureRing ring;
    std::vector<float> window (4);
    ring.write (constant (1, 8), 0);
    EXPECT_FALSE (ring.read (0, window));

    ring.setLength (10);
    ring.write (generate (6, [] (int i) { return i + 1; }), -3);
    EXPECT_FALSE (ring.read (0, window));
    EXPECT_FALSE (ring.read (3, window));
    ASSERT_TRUE (ring.read (9, window));
    EXPECT_EQ (window, (std::vector<float> { 3, 4, 5, 6 }));
}

TEST (FrameHistory, FramesKnowTheirPhaseAdvanceAndCepstrum)
{
    constexpr int size = 512, hop = 100, bin = 20;
    const auto tone = sine (bin * testRate / size, 1, size + hop);

    SpectralTransform transform (size), cepstrumTransform (FFT_Frame::cepstrumSize);
    std::array<FFT_Frame, 2> frames;

    for (int start = 0; auto& frame : frames)
    {
        frame.set_FFT_Res (size);
        std::copy_n (tone.getReadPointer (0, std::exchange (start, hop)), size, frame.timeData.begin());
        frame.calculateSpectrum (transform);
    }

    auto& frame = frames[1];
    frame.calculateChangeFrom (frames[0], hop);
    EXPECT_NEAR (frame.bins[bin].phaseDeviation, 0, 1e-3);
    EXPECT_NEAR (frame.bins[bin].magnitudeChange, 0, 1e-2);

    // One cosine of the DCT gives one coefficient.
    for (size_t i = 0; i < frame.melSpectrum.size(); ++i)
        frame.melSpectrum[i] = 3 + std::cos (juce::MathConstants<float>::pi * 5 * (float (i) + 0.5f) / numBands);

    frame.calculateMFCC (cepstrumTransform);

    for (size_t k = 0; k < frame.mfcc.size(); ++k)
        EXPECT_NEAR (frame.mfcc[k], k == 5 ? numBands : 0, 1e-3) << k;
}
} // namespace tessarel::test
