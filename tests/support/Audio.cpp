#include "tests/support/Audio.h"

#include "tests/support/Allocations.h"

namespace tessarel::test
{
namespace
{
constexpr auto twoPi = juce::MathConstants<double>::twoPi;

std::span<const float> samplesOf (const Audio& audio, int channel)
{
    return { audio.getReadPointer (channel), (size_t) audio.getNumSamples() };
}
} // namespace

Audio generate (int numSamples, const std::function<double (int)>& signal, int numChannels)
{
    Audio audio (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        std::generate_n (audio.getWritePointer (channel), numSamples, [&, i = 0]() mutable { return (float) signal (i++); });

    return audio;
}

Audio constant (float level, int numSamples, int numChannels)
{
    return generate (
        numSamples, [=] (int) { return level; }, numChannels);
}

Audio sine (double hz, float peak, int numSamples, double sampleRate)
{
    return generate (numSamples, [=] (int i) { return peak * std::sin (twoPi * hz * i / sampleRate); });
}

Audio impulse (int numSamples, float level)
{
    return generate (numSamples, [=] (int i) { return i == 0 ? level : 0; });
}

Audio noise (int numSamples, float peak, int numChannels)
{
    juce::Random random (1);
    return generate (
        numSamples, [&] (int) { return peak * (2 * random.nextFloat() - 1); }, numChannels);
}

Audio tail (const Audio& audio, int numSamples)
{
    Audio end (audio.getNumChannels(), numSamples);

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        end.copyFrom (channel, 0, audio, channel, audio.getNumSamples() - numSamples, numSamples);

    return end;
}

bool isFinite (const Audio& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        if (! std::ranges::all_of (samplesOf (audio, channel), [] (float sample) { return std::isfinite (sample); }))
            return false;

    return true;
}

float peakOf (const Audio& audio)
{
    return audio.getMagnitude (0, audio.getNumSamples());
}

float rmsOf (const Audio& audio, int channel)
{
    return audio.getRMSLevel (channel, 0, audio.getNumSamples());
}

float lastSample (const Audio& audio, int channel)
{
    return samplesOf (audio, channel).back();
}

double levelAt (const Audio& audio, double hz, int channel, double sampleRate)
{
    const auto samples = samplesOf (audio, channel);
    const auto length = (double) samples.size();
    std::complex<double> sum;

    for (size_t i = 0; i < samples.size(); ++i)
        sum += samples[i] * (1 - std::cos (twoPi * (double) i / length)) * std::polar (1.0, -twoPi * hz * (double) i / sampleRate);

    return 2 * std::abs (sum) / length;
}

double decibels (double gain)
{
    return juce::Decibels::gainToDecibels (gain, -300.0);
}

float largestDifference (const Audio& a, const Audio& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples() || ! isFinite (a) || ! isFinite (b))
        return std::numeric_limits<float>::infinity();

    auto difference = a;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        difference.addFrom (channel, 0, b, channel, 0, b.getNumSamples(), -1);

    return peakOf (difference);
}

float largestStep (const Audio& audio)
{
    auto earlier = audio;
    earlier.setSize (audio.getNumChannels(), audio.getNumSamples() - 1, true);
    return largestDifference (earlier, tail (audio, earlier.getNumSamples()));
}

AudioThread::AudioThread (Player& player, int blockLength)
    : thread (
        [this, &player, blockLength] (std::stop_token stop)
        {
            const auto input = noise (blockLength);

            while (! stop.stop_requested())
            {
                auto block = input;
                numAllocations += countAllocations ([&] { player.process (block); });
                stayedFinite = stayedFinite && isFinite (block);
                ++numBlocks;

                // A real audio thread leaves gaps too; without them it would starve whoever waits for a slot.
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        })
{}
} // namespace tessarel::test
