#include "dsp/CaptureRing.h"
#include "tests/support/Audio.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
// A width of eleven samples a column, so that columns end between groups of four.
constexpr int ringSamples = 45000, columnSamples = ringSamples / 4096 + 1;

juce::AudioBuffer<float> partOf (const Audio& audio, int start, int length, int numChannels = 2)
{
    return { const_cast<float* const*> (audio.getArrayOfReadPointers()), numChannels, start, length };
}

/** Every column's level against the samples that the ring holds. */
void expectOutlineOfWhatItHolds (const CaptureRing& ring, const std::string& after)
{
    const auto& samples = ring.getSamples();

    for (int channel = 0; channel < 2; ++channel)
        for (int start = 0; start < ringSamples; start += columnSamples)
        {
            const auto count = std::min (columnSamples, ringSamples - start);
            auto sum = 0.0;

            for (int i = start; i < start + count; ++i)
                sum += juce::square (double (samples.getSample (channel, i)));

            ASSERT_NEAR (ring.getRMSLevel (channel, start, count), std::sqrt (sum / count), 1e-6)
                << "channel " << channel << ", column " << start / columnSamples << " after " << after;
        }
}
} // namespace

// The outline follows every write: whole columns and the one a write stops in, in order or not, over wraps of the ring.
TEST (CaptureRing, OutlinesWhatItHoldsAfterWritesOfAnyLength)
{
    CaptureRing ring;
    ring.prepare (testRate, ringSamples);
    ASSERT_EQ (ring.getNumSamples(), ringSamples);

    const auto input = noise (4 * ringSamples), quiet = noise (4 * ringSamples, 0.01f);
    int written = 0;

    for (const int blockLength : { 7, 1, 16, 33, 512, 4097 })
    {
        for (int end = written + ringSamples / 4; written < end; written += std::min (blockLength, end - written))
            ring.write (written, partOf (input, written, std::min (blockLength, end - written)));

        expectOutlineOfWhatItHolds (ring, "blocks of " + std::to_string (blockLength));
    }

    // Much quieter over what was loud: what a column loses must leave no trace of what it had.
    for (int i = 0; i < ringSamples + 100; i += 16)
        ring.write (written + i, partOf (quiet, i, 16));

    expectOutlineOfWhatItHolds (ring, "a quiet lap");

    for (const auto [index, length, numChannels] :
         { std::tuple (written + 12345, 16, 2), { 3, 5, 2 }, { 8, 9, 1 }, { 20, 16, 2 }, { 77, 2 * ringSamples + 7, 2 } })
    {
        ring.write (index, partOf (input, 1000, length, numChannels));
        expectOutlineOfWhatItHolds (ring, "a write of " + std::to_string (length) + " at " + std::to_string (index));
    }
}
// Short writes go on summing a column where the last one stopped. The figures must be those of a sum from the column's start, to
// the bit: taking a ring again at its own length recomputes every column so, and a second ring does that after every write.
TEST (CaptureRing, GoesOnSummingAColumnToTheSameFigures)
{
    CaptureRing running, recomputed;

    for (auto* ring : { &running, &recomputed })
        ring->prepare (testRate, ringSamples);

    const auto input = noise (2 * ringSamples), other = noise (2 * ringSamples, 0.3f);
    std::vector<std::tuple<int, int, const Audio*>> writes;
    int written = 0;

    for (const int blockLength : { 16, 1, 3, 17, 4, 33 })
        for (int end = written + 2 * columnSamples + 5; written < end; written += blockLength)
            writes.emplace_back (written, blockLength, &input);

    // Back into a column behind where the last write stopped in it, and on from there; then over the ring's end.
    const auto column = 20 * columnSamples;

    for (const auto [index, length] : { std::pair (column, 9),
                                        { column + 5, 2 },
                                        { column + 7, 16 },
                                        { column + 2 * columnSamples, 16 },
                                        { column + columnSamples + 1, 4 },
                                        { ringSamples - 9, 16 },
                                        { 7, 16 } })
        writes.emplace_back (index, length, &other);

    for (const auto [index, length, source] : writes)
    {
        for (auto* ring : { &running, &recomputed })
            ring->write (index, partOf (*source, index % ringSamples, length));

        recomputed.resize (ringSamples);

        for (int channel = 0; channel < 2; ++channel)
            for (int start = 0; start < ringSamples; start += columnSamples)
                ASSERT_EQ (running.getRMSLevel (channel, start, 1), recomputed.getRMSLevel (channel, start, 1))
                    << "channel " << channel << ", column " << start / columnSamples << " after a write of " << length << " at " << index;
    }
}
} // namespace tessarel::test
