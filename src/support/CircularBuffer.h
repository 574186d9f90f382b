#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  Block copies into and out of a ring, over the channels that both have, with a linear gain ramp that ends one step
    short of endGain. A long block wraps as often as it must. Safe on the audio thread.
*/

namespace tessarel
{
/** An index past the ring's end wraps. */
void CopyToCircularBuffer (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain = 1,
                           float endGain = 1);

/** Does nothing for an index outside the ring. */
void CopyFromCircularBuffer (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain = 1,
                             float endGain = 1);

/** The same two, adding to what is there. */
void AddToCircularBuffer (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain = 1,
                          float endGain = 1);
void AddFromCircularBuffer (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain = 1,
                            float endGain = 1);
} // namespace tessarel
