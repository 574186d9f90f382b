#include "core/SimpleLimiter.h"

namespace tessarel
{
void SimpleLimiter::process (juce::AudioBuffer<float>& buffer) noexcept
{
    // The power costs more than the rest of a short block at rest, and the threshold seldom moves.
    if (const auto levelDb = std::clamp (thresholdDb.load(), -99.0f, 99.0f); ! juce::exactlyEqual (levelDb, ceilingDb))
    {
        ceilingDb = levelDb;
        ceiling = juce::Decibels::decibelsToGain (levelDb);
    }

    auto gain = currentGain.load (std::memory_order_relaxed);

    if (! enabled || (gain == 1 && heldPeak <= ceiling && buffer.getMagnitude (0, buffer.getNumSamples()) <= ceiling))
    {
        currentGain.store (1, std::memory_order_relaxed);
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

    currentGain.store (gain, std::memory_order_relaxed);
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
