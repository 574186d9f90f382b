#include "support/GainRamps.h"

namespace tessarel
{
using Vectors = juce::FloatVectorOperations;

// A gain of 1 still multiplies, since with denormals switched off that turns a denormal sample into 0, as JUCE's ramps do.

void applyGainRamp (juce::AudioBuffer<float>& buffer, int channel, int startSample, int numSamples, float startGain, float endGain) noexcept
{
    if (startGain != endGain)
        return buffer.applyGainRamp (channel, startSample, numSamples, startGain, endGain);

    if (! buffer.hasBeenCleared())
        Vectors::multiply (buffer.getWritePointer (channel, startSample), startGain, numSamples);
}

void applyGainRamp (juce::AudioBuffer<float>& buffer, int startSample, int numSamples, float startGain, float endGain) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        applyGainRamp (buffer, channel, startSample, numSamples, startGain, endGain);
}

void copyWithGainRamp (juce::AudioBuffer<float>& destination, int channel, int startSample, const float* source, int numSamples,
                       float startGain, float endGain) noexcept
{
    if (startGain != endGain || numSamples <= 0)
        return destination.copyFromWithRamp (channel, startSample, source, numSamples, startGain, endGain);

    Vectors::copyWithMultiply (destination.getWritePointer (channel, startSample), source, startGain, numSamples);
}

void addWithGainRamp (juce::AudioBuffer<float>& destination, int channel, int startSample, const float* source, int numSamples,
                      float startGain, float endGain) noexcept
{
    if (startGain != endGain || numSamples <= 0)
        return destination.addFromWithRamp (channel, startSample, source, numSamples, startGain, endGain);

    Vectors::addWithMultiply (destination.getWritePointer (channel, startSample), source, startGain, numSamples);
}
} // namespace tessarel
