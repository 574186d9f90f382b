#pragma once

#include "support/CircularBuffer.h"

namespace tessarel
{
/** The delay, in whole samples and of up to half a second, between a sound and its reverb. Audio thread, apart from prepare(). */
class PreDelay
{
public:
    void prepare (double sampleRate, int blockSize)
    {
        samplesPerMs = sampleRate / 1000;
        longestSamples = int (sampleRate / 2);
        ring.setSize (2, longestSamples + blockSize);
        clearEveryPage (ring);
        writePosition = 0;
    }

    void process (juce::AudioBuffer<float>& block, float delayMs) noexcept
    {
        const auto length = ring.getNumSamples();
        const auto delaySamples = int (std::clamp (std::ceil (delayMs * samplesPerMs), 0.0, double (longestSamples)));

        CopyToCircularBuffer (ring, writePosition, block);
        CopyFromCircularBuffer (block, ring, (writePosition + length - delaySamples) % length);
        writePosition = (writePosition + block.getNumSamples()) % length;
    }

private:
    juce::AudioBuffer<float> ring;
    double samplesPerMs = 0;
    int longestSamples = 0, writePosition = 0;
};
} // namespace tessarel
