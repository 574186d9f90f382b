#include "support/CircularBuffer.h"
#include "support/GainRamps.h"
#include "support/LockFreeQueue.h"
#include "support/MelScale.h"
#include "support/RunningRMS.h"

#include <cstring>
#include <gmock/gmock.h>
#include <thread>
#include <tuple>

namespace tessarel
{
using testing::ElementsAre;

TEST (LockFreeQueue, KeepsTheNewestOfALongWriteAndFillsARing)
{
    LockFreeQueue queue (5);
    const float values[] { 1, 2, 3, 4, 5, 6 };
    queue.writeTo (values, 6);
    queue.write (7);
    EXPECT_EQ (queue.getNumReady(), 4);

    std::array<float, 3> ring {};
    EXPECT_EQ (queue.readToArray (ring, -1), 0);
    EXPECT_EQ (queue.readToArray (ring, 2), 3);
    EXPECT_THAT (ring, ElementsAre (5, 6, 4));
}

TEST (LockFreeQueueThreads, ValuesArriveInOrderAcrossResizes)
{
    LockFreeQueue queue;
    std::atomic<bool> done = false;
    std::jthread writer (
        [&]
        {
            for (int i = 0; i < 200'000; ++i)
                queue.write ((float) i);

            done = true;
        });

    auto last = -1.0f;

    for (int round = 0; ! done; ++round)
    {
        if (round % 100 == 0)
            queue.setTotalSize (10 + round % 1000);

        if (auto value = 0.0f; queue.readFrom (&value, 1) == 1)
        {
            ASSERT_GT (value, std::exchange (last, value));
        }
    }
}

TEST (RunningRMS, MatchesTheDefinitionOverItsWindow)
{
    constexpr auto windowSize = 7;
    RunningRMS detector (windowSize);
    std::vector<float> history (windowSize);
    juce::Random random (1);

    for (int i = 0; i < 50; ++i)
    {
        history.push_back (random.nextFloat() * 2 - 1);
        detector.addSample (history.back());

        const auto window = std::span (history).last (windowSize);
        const auto [low, high] = std::ranges::minmax (window);
        EXPECT_EQ (detector.getCurrentPeak(), std::max (-low, high));
        EXPECT_NEAR (detector.getCurrentRMS(),
                     std::sqrt (std::inner_product (window.begin(), window.end(), window.begin(), 0.0) / windowSize), 1e-6);
    }
}

TEST (RunningRMS, FindsThePeakOfALongWindowHoweverSeldomItIsAskedFor)
{
    // Groups of samples whose peaks are kept apart, the last one short; laps in which the peak is asked for after every piece,
    // now and then, never, or only late in the lap.
    constexpr auto windowSize = 150, numLaps = 12;

    for (int pieceSize : { 1, 37 })
    {
        RunningRMS detector (windowSize);
        std::vector<float> history (windowSize);
        juce::Random random (3);

        for (int start = 0; start < numLaps * windowSize; start += pieceSize)
        {
            // Now and then a loud sample, so that the peak falls when it leaves the window.
            for (int i = 0; i < pieceSize; ++i)
                history.push_back ((random.nextFloat() * 2 - 1) * (random.nextInt (40) == 0 ? 4.0f : 1.0f));

            detector.addSamples (history.data() + history.size() - (size_t) pieceSize, pieceSize);

            const auto lap = (start + pieceSize) / windowSize % 4, inLap = (start + pieceSize) % windowSize;
            const auto asks = lap == 0 || (lap == 1 && random.nextInt (5) == 0) || (lap == 3 && inLap > 100);

            if (! asks)
                continue;

            const auto window = std::span (history).last (windowSize);
            const auto [low, high] = std::ranges::minmax (window);
            ASSERT_EQ (detector.getCurrentPeak(), std::max (-low, high)) << pieceSize << " at " << start;
        }
    }
}

TEST (RunningRMS, GivesTheSameFiguresForAnySplitOfTheSamples)
{
    constexpr auto windowSize = 7;
    std::vector<float> samples (60);
    juce::Random random (2);

    for (auto& sample : samples)
        sample = random.nextFloat() * 2 - 1;

    // Left out of the figures, whichever way they arrive.
    samples[20] = std::numeric_limits<float>::infinity();
    samples[33] = -std::numeric_limits<float>::quiet_NaN();

    for (int pieceSize : { 1, 3, 7, 16, 60 })
    {
        RunningRMS oneByOne (windowSize), inPieces (windowSize);

        for (size_t start = 0; start < samples.size(); start += (size_t) pieceSize)
        {
            const auto piece = std::span (samples).subspan (start).first (std::min ((size_t) pieceSize, samples.size() - start));

            for (auto sample : piece)
                oneByOne.addSample (sample);

            inPieces.addSamples (piece.data(), (int) piece.size());
            EXPECT_EQ (inPieces.getCurrentRMS(), oneByOne.getCurrentRMS()) << pieceSize << " at " << start;
            EXPECT_EQ (inPieces.getCurrentPeak(), oneByOne.getCurrentPeak()) << pieceSize << " at " << start;
        }
    }
}

TEST (RunningRMS, KeepsNoTraceOfALoudLapOnceItHasLeftTheWindow)
{
    // A running sum would keep the rounding of every loud sample that left it; a lap's sum starts afresh.
    for (const auto windowSize : { 7, 8, 960 })
    {
        std::vector<float> loud ((size_t) windowSize), quiet ((size_t) windowSize);
        juce::Random random (4);

        for (size_t i = 0; i < loud.size(); ++i)
        {
            loud[i] = (random.nextFloat() * 2 - 1) * 1000;
            quiet[i] = (random.nextFloat() * 2 - 1) * 0.001f;
        }

        RunningRMS afterLoud (windowSize), fresh (windowSize);
        afterLoud.addSamples (loud.data(), windowSize);
        afterLoud.addSamples (quiet.data(), windowSize);
        fresh.addSamples (quiet.data(), windowSize);

        EXPECT_EQ (afterLoud.getCurrentRMS(), fresh.getCurrentRMS()) << windowSize;
        EXPECT_EQ (afterLoud.getCurrentPeak(), fresh.getCurrentPeak()) << windowSize;
    }
}

TEST (RunningRMS, GivesTheSameFiguresSideBySideAsAlone)
{
    std::vector<float> first (300), second (300);
    juce::Random random (3);

    for (size_t i = 0; i < first.size(); ++i)
    {
        first[i] = random.nextFloat() * 2 - 1;
        second[i] = (random.nextFloat() * 2 - 1) * 1e-3f;
    }

    second[40] = std::numeric_limits<float>::infinity();

    // The last pair has taken different numbers of samples when it starts, so it takes them one detector after the other.
    for (const auto [windowSize, pieceSize, headStart] :
         { std::tuple { 48, 16, 0 }, { 7, 3, 0 }, { 960, 64, 0 }, { 5, 100, 0 }, { 48, 16, 1 } })
    {
        RunningRMS alone[2] { RunningRMS (windowSize), RunningRMS (windowSize) };
        RunningRMS sideBySide[2] { RunningRMS (windowSize), RunningRMS (windowSize) };

        for (int i = 0; i < headStart; ++i)
        {
            alone[0].addSample (0.5f);
            sideBySide[0].addSample (0.5f);
        }

        for (size_t start = 0; start < first.size(); start += (size_t) pieceSize)
        {
            const auto count = (int) std::min ((size_t) pieceSize, first.size() - start);
            alone[0].addSamples (first.data() + start, count);
            alone[1].addSamples (second.data() + start, count);
            RunningRMS::addSamplesSideBySide<2> ({ &sideBySide[0], &sideBySide[1] }, { first.data() + start, second.data() + start },
                                                 count);

            for (size_t k = 0; k < 2; ++k)
            {
                ASSERT_EQ (sideBySide[k].getCurrentRMS(), alone[k].getCurrentRMS()) << windowSize << " at " << start;
                ASSERT_EQ (sideBySide[k].getCurrentPeak(), alone[k].getCurrentPeak()) << windowSize << " at " << start;
            }
        }
    }
}

TEST (CircularBuffer, RampsAcrossTheWrap)
{
    juce::AudioBuffer<float> ring (1, 5), block (2, 4);
    ring.clear();
    std::fill_n (block.getWritePointer (0), 4, 1.0f);

    CopyToCircularBuffer (ring, 8, block, 1, 5);
    EXPECT_THAT (std::vector (ring.getReadPointer (0), ring.getReadPointer (0) + 5), ElementsAre (3, 4, 0, 1, 2));

    CopyFromCircularBuffer (block, ring, 3, 0, 4);
    EXPECT_THAT (std::vector (block.getReadPointer (0), block.getReadPointer (0) + 4), ElementsAre (0, 2, 6, 12));
}

namespace
{
/** Steady and moving gains, each also as the audio thread runs them, where a denormal becomes 0 as soon as it is multiplied. */
template <typename Check>
void forEachGainCase (Check&& check)
{
    for (const auto [from, to, withoutDenormals] : { std::tuple (1.0f, 1.0f, false),
                                                     { 1.0f, 1.0f, true },
                                                     { 0.0f, 0.0f, false },
                                                     { 0.5f, 0.5f, true },
                                                     { -3.0f, -3.0f, false },
                                                     { 0.0f, 1.0f, false },
                                                     { 1.0f, 0.25f, true } })
    {
        std::optional<juce::ScopedNoDenormals> noDenormals;

        if (withoutDenormals)
            noDenormals.emplace();

        SCOPED_TRACE (testing::Message() << from << " to " << to << (withoutDenormals ? ", without denormals" : ""));
        check (from, to);
    }
}
} // namespace

// Into and out of the ring, each stretch between the wraps as JUCE's own ramps give it, odd samples and all, since renders of every
// effect with a ring are compared bit for bit: a block that wraps twice, one that ends at the ring's end, and one well inside.
TEST (CircularBuffer, GivesTheSamplesOfJUCEsRampsAcrossTheWraps)
{
    constexpr auto ringLength = 23;
    const auto infinity = std::numeric_limits<float>::infinity();
    juce::Random random (3);

    const auto noise = [&] (int length)
    {
        juce::AudioBuffer<float> buffer (2, length);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                buffer.setSample (channel, i, random.nextFloat() * 4 - 2);

        for (const auto [i, odd] : { std::pair (3, -0.0f), { 5, infinity }, { 13, std::nanf ("") }, { 21, 1e-40f } })
            if (i < length)
                buffer.setSample (1, i, odd);

        return buffer;
    };

    const auto sameBits = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        return a.getNumSamples() == b.getNumSamples()
               && std::memcmp (a.getReadPointer (0), b.getReadPointer (0), (size_t) a.getNumSamples() * sizeof (float)) == 0
               && std::memcmp (a.getReadPointer (1), b.getReadPointer (1), (size_t) a.getNumSamples() * sizeof (float)) == 0;
    };

    const auto ring = noise (ringLength);

    for (const auto [blockLength, start] : { std::pair (53, 17), { 6, 17 }, { 16, 2 } })
    {
        SCOPED_TRACE (testing::Message() << blockLength << " from " << start);

        // What JUCE does for each stretch, with the gain at each end of it on the straight line over the block.
        const auto expectedTransfer = [&] (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source, bool isIntoRing,
                                           bool adds, float from, float to)
        {
            const auto gainAt = [&] (int sample) { return std::lerp (from, to, (float) sample / (float) blockLength); };

            for (int done = 0, index = start; done < blockLength; index = 0)
            {
                const auto length = std::min (blockLength - done, ringLength - index);

                for (int channel = 0; channel < 2; ++channel)
                {
                    const auto* input = source.getReadPointer (channel, isIntoRing ? done : index);
                    const auto at = isIntoRing ? index : done;

                    if (adds)
                        destination.addFromWithRamp (channel, at, input, length, gainAt (done), gainAt (done + length));
                    else
                        destination.copyFromWithRamp (channel, at, input, length, gainAt (done), gainAt (done + length));
                }

                done += length;
            }
        };

        const auto block = noise (blockLength);

        forEachGainCase (
            [&] (float from, float to)
            {
                juce::AudioBuffer<float> expected (ring), actual (ring);
                expectedTransfer (expected, block, true, false, from, to);
                CopyToCircularBuffer (actual, start + ringLength, block, from, to); // past the end, it wraps
                EXPECT_TRUE (sameBits (expected, actual)) << "copy to";

                expectedTransfer (expected, block, true, true, from, to);
                AddToCircularBuffer (actual, start, block, from, to);
                EXPECT_TRUE (sameBits (expected, actual)) << "add to";

                juce::AudioBuffer<float> expectedBlock (block), actualBlock (block);
                expectedTransfer (expectedBlock, ring, false, false, from, to);
                CopyFromCircularBuffer (actualBlock, ring, start, from, to);
                EXPECT_TRUE (sameBits (expectedBlock, actualBlock)) << "copy from";

                expectedTransfer (expectedBlock, ring, false, true, from, to);
                AddFromCircularBuffer (actualBlock, ring, start, from, to);
                EXPECT_TRUE (sameBits (expectedBlock, actualBlock)) << "add from";
            });
    }
}

// The quick paths for a steady gain must give JUCE's samples bit for bit, odd ones included, since renders are compared that way.
TEST (GainRamps, GiveTheSamplesOfJUCEsRamps)
{
    constexpr auto length = 37;
    const auto infinity = std::numeric_limits<float>::infinity();
    juce::AudioBuffer<float> source (1, length);
    juce::Random random (2);

    for (int i = 0; i < length; ++i)
        source.setSample (0, i, random.nextFloat() * 4 - 2);

    for (const auto [i, odd] : { std::pair (3, -0.0f), { 5, infinity }, { 8, -infinity }, { 13, std::nanf ("") }, { 21, 1e-40f } })
        source.setSample (0, i, odd);

    const auto sameBits = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    { return std::memcmp (a.getReadPointer (0), b.getReadPointer (0), length * sizeof (float)) == 0; };

    forEachGainCase (
        [&] (float from, float to)
        {
            const auto* input = source.getReadPointer (0);
            juce::AudioBuffer<float> expected (source), actual (source);

            expected.applyGainRamp (0, 0, length, from, to);
            applyGainRamp (actual, 0, 0, length, from, to);
            EXPECT_TRUE (sameBits (expected, actual)) << "apply";

            expected.copyFromWithRamp (0, 0, input, length, from, to);
            copyWithGainRamp (actual, 0, 0, input, length, from, to);
            EXPECT_TRUE (sameBits (expected, actual)) << "copy";

            expected.addFromWithRamp (0, 0, input, length, from, to);
            addWithGainRamp (actual, 0, 0, input, length, from, to);
            EXPECT_TRUE (sameBits (expected, actual)) << "add";

            expected.clear();
            actual.clear();
            expected.applyGainRamp (0, 0, length, from, to);
            applyGainRamp (actual, 0, 0, length, from, to);
            EXPECT_EQ (actual.hasBeenCleared(), expected.hasBeenCleared());
        });
}

TEST (MelScale, Puts800HzInTheMiddle)
{
    for (const auto& [proportion, hz] : { std::pair (0.0f, 20.0f), { 0.5f, 800.0f }, { 1.0f, 20000.0f } })
    {
        EXPECT_NEAR (AudioSpectrumMel.convertFrom0to1 (proportion), hz, 0.01);
        EXPECT_NEAR (AudioSpectrumMel.convertTo0to1 (hz), proportion, 1e-4);
    }
}
} // namespace tessarel
