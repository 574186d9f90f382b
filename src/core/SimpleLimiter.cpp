#include "core/SimpleLimiter.h"

namespace tessarel
{
void SimpleLimiter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto ceiling = juce::Decibels::decibelsToGain (std::clamp (thresholdDb.load(), -99.0f, 99.0f));
    auto gain = currentGain.load();

    if (! enabled || (gain == 1 && heldPeak <= ceiling && buffer.getMagnitude (0, buffer.getNumSamples()) <= ceiling))
    {
        currentGain = 1;
        heldPeak = 0;
        return;
    }

    const auto attack = std::max (1.0f, attackSamples.load());
    const auto decay = std::exp (-1 / std::clamp (releaseSamples.load(), 1.0f, 1e6f));
    const auto channels = std::span (buffer.getArrayOfWritePointers(), (size_t) buffer.getNumChannels());

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        auto peak = 0.0f;

        for (const auto* channel : channels)
            peak = std::max (peak, std::abs (channel[i]));

        if (peak >= heldPeak && std::isfinite (peak))
        {
            heldPeak = peak;
            holdSamplesLeft = std::floor (attack / 2);
        }
        else if (holdSamplesLeft > 0)
        {
            --holdSamplesLeft;
        }
        else
        {
            heldPeak *= decay;
        }

        const auto target = ceiling / std::max (ceiling, heldPeak);
        attackStep = target < gain ? std::max (attackStep, (gain - target) / attack) : 0.0f;
        gain = std::max (target, gain - attackStep);

        for (auto* channel : channels)
            channel[i] *= gain;
    }

    currentGain = gain;
}

void SimpleLimiter::saveScene (juce::ValueTree node) const
{
    node.setProperty ("useLimiter", isEnabled(), nullptr);
    node.setProperty ("limThreshold", getThreshold(), nullptr);
    node.setProperty ("limAtt", getAttack(), nullptr);
    node.setProperty ("limRel", getRelease(), nullptr);
}

void SimpleLimiter::loadScene (const juce::ValueTree& node)
{
    setEnabled (node.getProperty ("useLimiter", true));
    setThreshold (node.getProperty ("limThreshold", -6));
    setAttack (node.getProperty ("limAtt", 250));
    setRelease (node.getProperty ("limRel", 10000));
    sendChangeMessage();
}
} // namespace tessarel
