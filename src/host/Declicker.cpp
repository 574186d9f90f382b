#include "host/Declicker.h"

namespace tessarel
{
namespace
{
constexpr auto decaySamples = 512;
}

void Declicker::noteInput (const juce::AudioBuffer<float>& block) noexcept
{
    for (int c = 0; c < std::min (block.getNumChannels(), (int) channels.size()); ++c)
    {
        channels[(size_t) c].firstInput = block.getSample (c, 0);
        channels[(size_t) c].lastInput = block.getSample (c, block.getNumSamples() - 1);
    }
}

void Declicker::noteOutput (const juce::AudioBuffer<float>& block) noexcept
{
    const auto last = block.getNumSamples() - 1;

    for (int c = 0; c < std::min (block.getNumChannels(), (int) channels.size()); ++c)
        channels[(size_t) c].lastAdded = block.getSample (c, last) - channels[(size_t) c].lastInput;
}

void Declicker::smoothJump (juce::AudioBuffer<float>& block) noexcept
{
    const auto isJump = hasJumped.load (std::memory_order_relaxed) && hasJumped.exchange (false);
    samplesLeft = isJump ? decaySamples : samplesLeft;
    const auto numSmoothed = std::min (samplesLeft, block.getNumSamples());

    for (int c = 0; c < std::min (block.getNumChannels(), (int) channels.size()); ++c)
    {
        auto& channel = channels[(size_t) c];
        auto* samples = block.getWritePointer (c);

        if (const auto step = channel.lastAdded - (samples[0] - channel.firstInput); isJump)
            channel.step = std::isfinite (step) ? step : 0.0f;

        for (int i = 0; i < numSmoothed; ++i)
            samples[i] += channel.step * (float) (samplesLeft - i) / decaySamples;

        channel.lastAdded = samples[block.getNumSamples() - 1] - channel.lastInput;
    }

    samplesLeft -= numSmoothed;
}
} // namespace tessarel
