#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>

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

/** Starts bringing in the samples of a stretch that a coming block will read or write, without waiting for them. A short block
    touches too little of a ring for the processor to see where it goes next, and would wait for memory at every call. Does
    nothing for an index outside the ring, and looks no further than the first 64 samples, which is all that a short block needs.
*/
void PrefetchCircularBuffer (const juce::AudioBuffer<float>& ring, int index, int numSamples) noexcept;
void PrefetchCircularBuffer (std::span<const float> ring, int index, int numSamples) noexcept;

/** Silences every sample of a ring, even of one marked clear, so that all of its memory is mapped now. Storage that the system
    hands out zeroed is otherwise mapped a page at a time, as the audio thread first reaches each one: a wait in the kernel every
    thousand samples until the ring has gone round once. Not on the audio thread.
*/
void clearEveryPage (juce::AudioBuffer<float>& ring) noexcept;
} // namespace tessarel
