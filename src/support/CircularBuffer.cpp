#include "support/CircularBuffer.h"

#include "support/GainRamps.h"

namespace tessarel
{
namespace
{
/** Calls copy (channel, ringIndex, blockIndex, length, startGain, endGain) for each stretch between the wraps. */
template <typename Copy>
void forEachStretch (const juce::AudioBuffer<float>& ring, int index, const juce::AudioBuffer<float>& block, float startGain, float endGain,
                     Copy&& copy)
{
    const auto total = block.getNumSamples();
    const auto gainAt = [=] (int sample) { return std::lerp (startGain, endGain, (float) sample / (float) total); };

    for (int done = 0; done < total; index = 0)
    {
        const auto length = std::min (total - done, ring.getNumSamples() - index);

        for (int channel = 0; channel < std::min (ring.getNumChannels(), block.getNumChannels()); ++channel)
            copy (channel, index, done, length, gainAt (done), gainAt (done + length));

        done += length;
    }
}
} // namespace

void CopyToCircularBuffer (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain,
                           float endGain)
{
    if (writeIndex < 0 || ring.getNumSamples() == 0)
        return;

    forEachStretch (ring, writeIndex % ring.getNumSamples(), block, startGain, endGain,
                    [&] (int channel, int ringIndex, int blockIndex, int length, float from, float to)
                    { copyWithGainRamp (ring, channel, ringIndex, block.getReadPointer (channel, blockIndex), length, from, to); });
}

void CopyFromCircularBuffer (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain,
                             float endGain)
{
    if (readIndex < 0 || readIndex >= ring.getNumSamples())
        return;

    forEachStretch (ring, readIndex, block, startGain, endGain,
                    [&] (int channel, int ringIndex, int blockIndex, int length, float from, float to)
                    { copyWithGainRamp (block, channel, blockIndex, ring.getReadPointer (channel, ringIndex), length, from, to); });
}

void AddToCircularBuffer (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain,
                          float endGain)
{
    if (writeIndex < 0 || ring.getNumSamples() == 0)
        return;

    forEachStretch (ring, writeIndex % ring.getNumSamples(), block, startGain, endGain,
                    [&] (int channel, int ringIndex, int blockIndex, int length, float from, float to)
                    { addWithGainRamp (ring, channel, ringIndex, block.getReadPointer (channel, blockIndex), length, from, to); });
}

void AddFromCircularBuffer (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain,
                            float endGain)
{
    if (readIndex < 0 || readIndex >= ring.getNumSamples())
        return;

    forEachStretch (ring, readIndex, block, startGain, endGain,
                    [&] (int channel, int ringIndex, int blockIndex, int length, float from, float to)
                    { addWithGainRamp (block, channel, blockIndex, ring.getReadPointer (channel, ringIndex), length, from, to); });
}
} // namespace tessarel
