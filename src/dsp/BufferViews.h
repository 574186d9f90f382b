#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <span>

// Parts of an audio buffer, sharing its samples. None allocates.

namespace tessarel
{
/** The first two channels, or the only one: a block without its sidechain. */
inline juce::AudioBuffer<float> mainChannelsOf (juce::AudioBuffer<float>& block) noexcept
{
    return { block.getArrayOfWritePointers(), std::min (2, block.getNumChannels()), block.getNumSamples() };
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

/** Adds the source, which is at least as long, over the channels that both have. */
inline void addInto (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& source) noexcept
{
    for (int channel = 0; channel < std::min (block.getNumChannels(), source.getNumChannels()); ++channel)
        block.addFrom (channel, 0, source, channel, 0, block.getNumSamples());
}
} // namespace tessarel
