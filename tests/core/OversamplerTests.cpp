#include "core/Oversampler.h"
#include "tests/support/Audio.h"

#include <gtest/gtest.h>

#include <bit>

namespace tessarel::test
{
namespace
{
using Oversampling = juce::dsp::Oversampling<float>;

/** What the master's frame ran before: one of JUCE's oversamplers to a channel. */
struct ReferenceOversampler
{
    explicit ReferenceOversampler (int maxHostSamples)
    {
        for (int channel = 0; channel < maxBlockChannels; ++channel)
            channels.emplace_back (1, 1, Oversampling::filterHalfBandPolyphaseIIR, true, true).initProcessing (size_t (maxHostSamples));
    }

    template <typename ProcessUpsampled>
    void process (juce::AudioBuffer<float>& block, ProcessUpsampled&& processUpsampled)
    {
        juce::dsp::AudioBlock<float> hostBlock (block);
        std::array<float*, maxBlockChannels> upsampled {};

        for (size_t channel = 0; channel < hostBlock.getNumChannels(); ++channel)
            upsampled[channel] = channels[channel].processSamplesUp (hostBlock.getSingleChannelBlock (channel)).getChannelPointer (0);

        juce::AudioBuffer<float> working (upsampled.data(), block.getNumChannels(), 2 * block.getNumSamples());
        processUpsampled (working);

        for (size_t channel = 0; channel < hostBlock.getNumChannels(); ++channel)
        {
            auto hostChannel = hostBlock.getSingleChannelBlock (channel);
            channels[channel].processSamplesDown (hostChannel);
        }
    }

    std::deque<Oversampling> channels;
};

/** Noise with a long silence after it, so that the filters' states fall through the level at which they snap to zero. */
Audio noiseThenSilence (int numChannels)
{
    auto audio = noise (9000, 0.9f, numChannels);

    for (int channel = 0; channel < numChannels; ++channel)
        audio.clear (channel, 3000, 6000);

    return audio;
}

/** A nonlinear stage at the high rate, as an effect would be, so that the way down has more than the way up to undo. */
void distort (juce::AudioBuffer<float>& block)
{
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (auto& sample : std::span (block.getWritePointer (channel), size_t (block.getNumSamples())))
            sample = std::tanh (3 * sample);
}

/** Where two renders first differ bit for bit, as "channel:sample", or an empty string. */
std::string firstDifferentBits (const Audio& a, const Audio& b)
{
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::bit_cast<std::uint32_t> (a.getSample (channel, i)) != std::bit_cast<std::uint32_t> (b.getSample (channel, i)))
                return std::to_string (channel) + ":" + std::to_string (i);

    return {};
}

template <typename Process>
Audio inBlocks (Audio audio, int blockLength, Process&& process)
{
    for (int start = 0; start < audio.getNumSamples(); start += blockLength)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                        std::min (blockLength, audio.getNumSamples() - start));
        process (block);
    }

    return audio;
}
} // namespace

TEST (Oversampler, GivesTheSamplesOfOneJuceOversamplerToAChannel)
{
    constexpr int preparedLength = 512;

    for (const auto numChannels : { 1, 2, 4 })
    {
        for (const auto blockLength : { 512, 333, 17, 1 })
        {
            ReferenceOversampler reference (preparedLength);
            Oversampler oversampler;
            oversampler.prepare (preparedLength);

            const auto expected =
                inBlocks (noiseThenSilence (numChannels), blockLength, [&] (auto& block) { reference.process (block, distort); });
            const auto actual = inBlocks (noiseThenSilence (numChannels), blockLength,
                                          [&] (auto& block)
                                          {
                                              auto& upsampled = oversampler.processUp (block);
                                              EXPECT_EQ (upsampled.getNumChannels(), block.getNumChannels());
                                              EXPECT_EQ (upsampled.getNumSamples(), 2 * block.getNumSamples());
                                              distort (upsampled);
                                              oversampler.processDown (block);
                                          });

            EXPECT_EQ (largestDifference (expected, actual), 0.0f) << numChannels << " channels in blocks of " << blockLength;
            EXPECT_GT (peakOf (actual), 0.5f);
        }
    }
}

TEST (Oversampler, PassesSilenceThroughAsTheSameBytes)
{
    // Sound, a silence long enough for both filters to come to rest, then sound again. At the high rate, some blocks of the silence
    // get a click, as an echo would add, and some blocks of sound are muted, as a gate would: the ways up and down then rest apart.
    constexpr int blockLength = 256, soundLength = 2048, silenceLength = 40 * blockLength;
    const auto soundSilenceSound = [] (int numChannels)
    {
        auto audio = noise (2 * soundLength + silenceLength, 0.9f, numChannels);

        for (int channel = 0; channel < numChannels; ++channel)
            audio.clear (channel, soundLength, silenceLength);

        return audio;
    };
    const auto atHighRate = [] (int& blockIndex)
    {
        return [&blockIndex] (juce::AudioBuffer<float>& block)
        {
            const auto index = blockIndex++;

            if (index == 30 || index == 34)
                block.setSample (0, 7, 0.5f);
            else if (index == 49 || index == 50)
                block.clear();
            else
                distort (block);
        };
    };

    // As on the audio thread: without it, the allpass that rounds the latency would ring on in denormals and never come to rest.
    const juce::ScopedNoDenormals noDenormals;

    for (const auto numChannels : { 1, 2, 3 })
    {
        ReferenceOversampler reference (blockLength);
        Oversampler oversampler;
        oversampler.prepare (blockLength);
        int referenceBlocks = 0, blocks = 0;

        const auto expected = inBlocks (soundSilenceSound (numChannels), blockLength,
                                        [&, stage = atHighRate (referenceBlocks)] (auto& block) { reference.process (block, stage); });
        const auto actual = inBlocks (soundSilenceSound (numChannels), blockLength,
                                      [&, stage = atHighRate (blocks)] (auto& block)
                                      {
                                          stage (oversampler.processUp (block));
                                          oversampler.processDown (block);
                                      });

        EXPECT_EQ (firstDifferentBits (expected, actual), "") << numChannels << " channels";
        EXPECT_GT (peakOf (tail (actual, soundLength)), 0.5f);
    }
}

TEST (Oversampler, ReportsTheSameWholeLatency)
{
    Oversampler oversampler;
    oversampler.prepare (64);
    Oversampling reference (1, 1, Oversampling::filterHalfBandPolyphaseIIR, true, true);
    reference.initProcessing (64);
    EXPECT_EQ (oversampler.getLatencySamples(), juce::roundToInt (reference.getLatencyInSamples()));
}
} // namespace tessarel::test
