#include "mods/EnvFollMod.h"

#include "mods/Timing.h"
#include "support/StoredNumber.h"

namespace tessarel
{
float EnvFollMod::render (const ModContext& context)
{
    inputLevel.process (context,
                        [this] (float level)
                        {
                            state.inputLevel = level;
                            state.mappedLevel = mapLevel (level);
                            follow (state.mappedLevel);
                        });

    state.envelope = envelope;
    return fromUnipolar (envelope);
}

float EnvFollMod::mapLevel (float level) const noexcept
{
    constexpr float narrowestDb = 0.01f;
    const float floorDb = envRange_min, spanDb = std::max (envRange_max - floorDb, narrowestDb);

    return std::clamp ((juce::Decibels::gainToDecibels (level) - floorDb) / spanDb, 0.0f, 1.0f);
}

void EnvFollMod::follow (float target) noexcept
{
    const auto distance = target - envelope;
    const auto isRising = distance >= 0;
    heldSeconds = isRising ? 0 : heldSeconds + InputLevel::tickSeconds;

    if (! isRising && heldSeconds * 1000 <= hold.getParamValue())
        return;

    const auto slope = (isRising ? attackSlope : releaseSlope).getParamValue() / 100;
    const auto rate = (float) -std::expm1 (-InputLevel::tickSeconds / toSeconds (isRising ? attack : release, measureSeconds));
    const auto shapedRate = std::min (1.0f, rate * std::pow (std::abs (distance), 0.75f * slope));

    // Arrives exactly, so that silence leaves the targets at their own values.
    envelope = std::abs (distance) < 1.0e-4f ? target : envelope + distance * shapedRate;
}

void EnvFollMod::saveScene (juce::ValueTree node) const
{
    AutoMod::saveScene (node);
    node.setProperty ("envRange_min", envRange_min.load(), nullptr);
    node.setProperty ("envRange_max", envRange_max.load(), nullptr);
}

void EnvFollMod::loadOwnScene (const juce::ValueTree& node)
{
    envRange_min = readStoredNumber (node, "envRange_min", -100, 0, envRange_min);
    envRange_max = readStoredNumber (node, "envRange_max", -100, 0, envRange_max);
}
} // namespace tessarel
