#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  juce::AudioBuffer's gain ramps, which step the gain sample by sample even when it does not move. These give the very same
    samples, but a steady gain costs one vectorised multiply. Safe on the audio thread.
*/

namespace tessarel
{
/** Leaves a buffer that is marked as cleared alone, as JUCE's does. */
void applyGainRamp (juce::AudioBuffer<float>&, int channel, int startSample, int numSamples, float startGain, float endGain) noexcept;

/** The same on every channel. */
void applyGainRamp (juce::AudioBuffer<float>&, int startSample, int numSamples, float startGain, float endGain) noexcept;

void copyWithGainRamp (juce::AudioBuffer<float>& destination, int channel, int startSample, const float* source, int numSamples,
                       float startGain, float endGain) noexcept;

void addWithGainRamp (juce::AudioBuffer<float>& destination, int channel, int startSample, const float* source, int numSamples,
                      float startGain, float endGain) noexcept;
} // namespace tessarel
