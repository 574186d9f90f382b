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
    for (int channel = 0; channel < std::min (block.getNumChannels(), wet.getNumChannels()); ++channel)
    {
        block.applyGain (channel, 0, block.getNumSamples(), dryGain);
        block.addFrom (channel, 0, wet, channel, 0, block.getNumSamples(), wetGain);
    }
}

/** A mix-in of the effects whose editor has a goniometer. */
class StereoScopeSource
{
public:
    /** Every tenth sample of each side. */
    const LockFreeQueue::Ptr scopeQueueLeft { new LockFreeQueue() }, scopeQueueRight { new LockFreeQueue() };

protected:
    void feedStereoScope (const juce::AudioBuffer<float>& block)
    {
        const auto right = std::min (block.getNumChannels() - 1, 1);

        for (; scopeCounter < block.getNumSamples(); scopeCounter += samplesPerPoint)
        {
            scopeQueueLeft->write (block.getSample (0, scopeCounter));
            scopeQueueRight->write (block.getSample (right, scopeCounter));
        }

        scopeCounter -= block.getNumSamples();
    }

private:
    static constexpr int samplesPerPoint = 10;
    int scopeCounter = 0;
};
} // namespace tessarel
