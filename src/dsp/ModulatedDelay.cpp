#include "dsp/ModulatedDelay.h"

#include "support/CircularBuffer.h"

namespace tessarel
{
void ModulatedDelay::prepare (int ringSamples, int blockSize)
{
    delayBuffer.setSize (2, std::max (ringSamples, 2 * blockSize));
    delayBuffer.clear();
    wetBuffer.setSize (2, blockSize);
    readSteps.resize (size_t (blockSize));
    writePosition %= delayBuffer.getNumSamples();
}

juce::AudioBuffer<float>& ModulatedDelay::process (const juce::AudioBuffer<float>& block, std::span<const float> wave, double sweepSamples,
                                                   double baseSamples) noexcept
{
    const auto numSamples = block.getNumSamples(), length = delayBuffer.getNumSamples();
    const auto startPosition = wrap (writePosition - 1 - lastDelaySamples);

    CopyToCircularBuffer (delayBuffer, writePosition, block);
    writePosition = (writePosition + numSamples) % length;
    planSteps (wave, sweepSamples, baseSamples);

    wetBuffer.setSize (2, numSamples, false, false, true);
    wetBuffer.clear();
    resampler.resampleFromCircularBuffer (delayBuffer, wetBuffer, readSteps.data(), startPosition, numSamples);
    fadeOverJumps (startPosition);

    delayShare = float (lastDelaySamples / length);
    return wetBuffer;
}

double ModulatedDelay::wrap (double position) const noexcept
{
    const double length = delayBuffer.getNumSamples();
    return std::fmod (std::fmod (position, length) + length, length);
}

void ModulatedDelay::planSteps (std::span<const float> wave, double sweepSamples, double baseSamples) noexcept
{
    const auto sweepStep = (sweepSamples - lastSweepSamples) / double (wave.size());

    for (size_t i = 0; i < wave.size(); ++i)
    {
        // A band-limited wave overshoots, and must not take the read position past what has been written.
        const auto delay = baseSamples + (lastSweepSamples + sweepStep * double (i)) * std::max (1 - wave[i], 0.0f);
        readSteps[i] = float (1 + std::exchange (lastDelaySamples, delay) - delay);
    }

    lastSweepSamples = sweepSamples;
}

void ModulatedDelay::fadeOverJumps (double position) noexcept
{
    const juce::dsp::AudioBlock<float> wet (wetBuffer);
    size_t done = 0;

    for (const auto jumpPosition : resampler.jumpPositions)
    {
        const auto jump = size_t (jumpPosition);

        if (jump > done)
            skipFader.processFades (wet.getSubBlock (done, jump - done));

        for (; done < jump; ++done)
            position += readSteps[done];

        skipFader.addFade (wrap (position), delayBuffer, 1, jump > 0 ? readSteps[jump - 1] : 0);
    }

    skipFader.processFades (wet.getSubBlock (done));
}
} // namespace tessarel
