#pragma once

#include "support/LockFreeQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>

/*  What stereo effects do with a block that may have one, two or four channels. Safe on the audio thread. */

namespace tessarel
{
/** A view of the block without its sidechain. */
inline juce::AudioBuffer<float> mainChannels (juce::AudioBuffer<float>& block)
{
    return { block.getArrayOfWritePointers(), std::min (block.getNumChannels(), 2), block.getNumSamples() };
}

/** As much of a reserved buffer as the block has channels and samples. */
inline juce::AudioBuffer<float> shapedLike (const juce::AudioBuffer<float>& block, juce::AudioBuffer<float>& storage) noexcept
{
    jassert (block.getNumSamples() <= storage.getNumSamples());
    return { storage.getArrayOfWritePointers(), std::min (block.getNumChannels(), storage.getNumChannels()), block.getNumSamples() };
}

inline std::span<float> samplesOf (juce::AudioBuffer<float>& block, int channel) noexcept
{
    return { block.getWritePointer (channel), size_t (block.getNumSamples()) };
}

/** block = block * dryGain + wet * wetGain, over the channels that both have. */
inline void mixInto (juce::AudioBuffer<float>& block, float dryGain, const juce::AudioBuffer<float>& wet, float wetGain)
{
    // Unless the wet is marked clear, adding it reads every dry sample through arithmetic, so a dry gain of 1 would change nothing:
    // not even a denormal, which the addition takes as 0 wherever the multiply would have flushed it.
    const auto isDryKept = juce::exactlyEqual (dryGain, 1.0f) && ! wet.hasBeenCleared();

    for (int channel = 0; channel < std::min (block.getNumChannels(), wet.getNumChannels()); ++channel)
    {
        if (! isDryKept)
            block.applyGain (channel, 0, block.getNumSamples(), dryGain);

        block.addFrom (channel, 0, wet, channel, 0, block.getNumSamples(), wetGain);
    }
}

/** A mix-in of the effects whose editor has a goniometer. */
class StereoScopeSource
{
public:
    /** Every tenth sample of each side, counted on across blocks. */
    const LockFreeQueue::Ptr scopeQueueLeft { new LockFreeQueue() }, scopeQueueRight { new LockFreeQueue() };

protected:
    /** Audio thread. Every tenth sample, counted on across blocks whatever their lengths: blocks of 25 give samples 0, 10 and 20 of the
        first and 5 and 15 of the second, and a host that hands over blocks of 8 still shows one sample in ten.
    */
    void feedStereoScope (const juce::AudioBuffer<float>& block)
    {
        const auto right = std::min (block.getNumChannels() - 1, 1), numSamples = block.getNumSamples();
        const auto numPoints = numSamples > scopePhase ? (numSamples - scopePhase + samplesPerPoint - 1) / samplesPerPoint : 0;

        // A few writes of many points: each write takes the queue's lock.
        for (int first = 0; first < numPoints; first += maxPointsPerWrite)
        {
            std::array<float, maxPointsPerWrite> lefts, rights;
            const auto count = std::min (maxPointsPerWrite, numPoints - first);

            for (int point = 0; point < count; ++point)
            {
                const auto sample = scopePhase + (first + point) * samplesPerPoint;
                lefts[size_t (point)] = block.getSample (0, sample);
                rights[size_t (point)] = block.getSample (right, sample);
            }

            scopeQueueLeft->writeTo (lefts.data(), count);
            scopeQueueRight->writeTo (rights.data(), count);
        }

        scopePhase += numPoints * samplesPerPoint - numSamples;
    }

private:
    static constexpr int samplesPerPoint = 10, maxPointsPerWrite = 64;

    /** Where the next point lies in the next block, 0..9. */
    int scopePhase = 0;
};
} // namespace tessarel
