#include "dsp/SkipFader.h"

#include "support/CircularBuffer.h"

namespace tessarel
{

namespace
{
constexpr int numFadeChannels = 2;
constexpr int shortestTail = 50;
constexpr float leastGain = 0.0001f, leastRate = 0.001f;
} // namespace

void SkipFader::setFadeLength (int numSamples)
{
    fadeBuffer.setSize (numFadeChannels, std::max (numSamples, 1));
    clearEveryPage (fadeBuffer);
    fadePosition = numPending = 0;
}

void SkipFader::addFade (double readPosition, const juce::AudioBuffer<float>& source, float gain, float rate) noexcept
{
    const auto ringLength = fadeBuffer.getNumSamples();
    const auto length = std::min<double> (ringLength, source.getNumSamples() - readPosition);

    if (! (readPosition >= 0 && gain >= leastGain && std::abs (rate) >= leastRate && length >= shortestTail))
        return;

    const auto lastPosition = source.getNumSamples() - 2;

    for (int channel = 0; channel < std::min (source.getNumChannels(), numFadeChannels); ++channel)
    {
        const auto* samples = source.getReadPointer (channel);
        auto* tail = fadeBuffer.getWritePointer (channel);
        auto position = readPosition;

        for (int i = 0; i < int (length) && position >= 0 && position <= lastPosition; ++i, position += rate)
        {
            const auto index = int (position);
            const auto sample = std::lerp (samples[index], samples[index + 1], float (position - index));
            tail[(fadePosition + i) % ringLength] += sample * gain * float (1 - i / (length - 1));
        }
    }

    numPending = std::max (numPending, int (length));
}

void SkipFader::processFades (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numToMix = std::min (numPending, int (block.getNumSamples()));
    const auto ringLength = fadeBuffer.getNumSamples();

    for (int channel = 0; channel < numFadeChannels; ++channel)
    {
        auto* tail = fadeBuffer.getWritePointer (channel);
        auto* output = size_t (channel) < block.getNumChannels() ? block.getChannelPointer (size_t (channel)) : nullptr;

        for (int i = 0; i < numToMix; ++i)
            if (const auto sample = std::exchange (tail[(fadePosition + i) % ringLength], 0.0f); output != nullptr)
                output[i] += sample;
    }

    fadePosition = (fadePosition + numToMix) % ringLength;
    numPending -= numToMix;
}

} // namespace tessarel
