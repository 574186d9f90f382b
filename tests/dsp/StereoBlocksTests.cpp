#include "dsp/StereoBlocks.h"

#include <bit>
#include <gtest/gtest.h>
#include <limits>

namespace tessarel::test
{
namespace
{
using Limits = std::numeric_limits<float>;

const std::vector<float> awkward { 0.5f,
                                   -0.0f,
                                   0.0f,
                                   Limits::denorm_min(),
                                   -Limits::denorm_min() * 3,
                                   Limits::min() / 2,
                                   Limits::min(),
                                   -1e30f,
                                   Limits::infinity(),
                                   Limits::quiet_NaN(),
                                   1e-38f,
                                   3.0f };

juce::AudioBuffer<float> blockOf (const std::vector<float>& samples, int rotation)
{
    juce::AudioBuffer<float> block (2, int (samples.size()));

    for (int channel = 0; channel < 2; ++channel)
        for (size_t i = 0; i < samples.size(); ++i)
            block.setSample (channel, int (i), samples[(i + size_t (rotation + channel)) % samples.size()]);

    return block;
}

bool isSame (float a, float b)
{
    return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b) || (std::isnan (a) && std::isnan (b));
}
} // namespace

// What it must give: the dry block scaled, then the wet added, bit for bit, with denormals flushed or not.
TEST (StereoBlocks, MixesAsAGainAndAnAdditionWould)
{
    for (const auto flushesDenormals : { false, true })
    {
        std::optional<juce::ScopedNoDenormals> noDenormals;

        if (flushesDenormals)
            noDenormals.emplace();

        for (const auto dryGain : { 1.0f, 0.5f, 0.0f })
            for (const auto wetGain : { 0.5f, 1.0f, 0.0f })
                for (const auto isWetClear : { false, true })
                    for (int rotation = 0; rotation < 3; ++rotation)
                    {
                        const auto dry = blockOf (awkward, 0);
                        auto mixed = dry, expected = dry;
                        auto wet = blockOf (awkward, 5 + rotation);

                        if (isWetClear)
                            wet.clear();

                        mixInto (mixed, dryGain, wet, wetGain);

                        for (int channel = 0; channel < 2; ++channel)
                        {
                            expected.applyGain (channel, 0, expected.getNumSamples(), dryGain);
                            expected.addFrom (channel, 0, wet, channel, 0, expected.getNumSamples(), wetGain);
                        }

                        for (int channel = 0; channel < 2; ++channel)
                            for (int i = 0; i < mixed.getNumSamples(); ++i)
                                EXPECT_TRUE (isSame (mixed.getSample (channel, i), expected.getSample (channel, i)))
                                    << "dry " << dry.getSample (channel, i) << " at gain " << dryGain << ", wet gain " << wetGain
                                    << (isWetClear ? ", wet clear" : "") << (flushesDenormals ? ", flushing" : "");
                    }
    }
}
} // namespace tessarel::test
