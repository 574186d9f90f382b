#include "dsp/CaptureRing.h"
#include "tests/support/Audio.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
// The outline follows every write, whole columns and the one the write stops in alike, and over wraps of the ring.
TEST (CaptureRing, OutlinesWhatItHoldsAfterWritesOfAnyLength)
{
    constexpr int ringSamples = 45000, columnSamples = ringSamples / 4096 + 1;
    CaptureRing ring;
    ring.prepare (testRate, ringSamples);
    ASSERT_EQ (ring.getNumSamples(), ringSamples);

    const auto input = noise (2 * ringSamples);
    int written = 0;

    for (const int blockLength : { 7, 1, 16, 33, 512, 4097 })
    {
        for (int end = written + ringSamples / 4; written < end;)
        {
            const auto length = std::min (blockLength, end - written);
            const juce::AudioBuffer<float> block (const_cast<float* const*> (input.getArrayOfReadPointers()), 2, written, length);
            ring.write (written, block);
            written += length;
        }

        const auto& samples = ring.getSamples();

        for (int channel = 0; channel < 2; ++channel)
            for (const int column : { 0, 1, written % ringSamples / columnSamples, (written - 1) % ringSamples / columnSamples, (ringSamples - 1) / columnSamples })
            {
                const auto start = column * columnSamples, count = std::min (columnSamples, ringSamples - start);
                auto sum = 0.0;

                for (int i = start; i < start + count; ++i)
                    sum += juce::square (double (samples.getSample (channel, i)));

                EXPECT_NEAR (ring.getRMSLevel (channel, start, count), std::sqrt (sum / count), 1e-6)
                    << "column " << column << " after blocks of " << blockLength;
            }
    }
}
} // namespace tessarel::test
