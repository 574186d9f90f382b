#include "support/CircularBuffer.h"

namespace tessarel
{
namespace
{
/** Calls copy (channel, ringIndex, blockIndex, length, startGain, endGain) for the stretch before the wrap and the one after. */
template <typename Copy>
void forEachStretch (const juce::AudioBuffer<float>& ring, int index, const juce::AudioBuffer<float>& block, float startGain, float endGain,
                     Copy&& copy)
{
    jassert (block.getNumSamples() <= ring.getNumSamples());
    const auto length = std::min (block.getNumSamples(), ring.getNumSamples());

    if (length == 0)
        return;

    const auto first = std::min (length, ring.getNumSamples() - index);
    const auto gainAtWrap = startGain + (endGain - startGain) * (float) first / (float) length;

    for (int channel = 0; channel < std::min (ring.getNumChannels(), block.getNumChannels()); ++channel)
    {
        copy (channel, index, 0, first, startGain, gainAtWrap);

        if (first < length)
            copy (channel, 0, first, length - first, gainAtWrap, endGain);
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
                    { ring.copyFromWithRamp (channel, ringIndex, block.getReadPointer (channel, blockIndex), length, from, to); });
}

void CopyFromCircularBuffer (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain,
                             float endGain)
{
    if (readIndex < 0 || readIndex >= ring.getNumSamples())
        return;

    forEachStretch (ring, readIndex, block, startGain, endGain,
                    [&] (int channel, int ringIndex, int blockIndex, int length, float from, float to)
                    { block.copyFromWithRamp (channel, blockIndex, ring.getReadPointer (channel, ringIndex), length, from, to); });
}
} // namespace tessarel
