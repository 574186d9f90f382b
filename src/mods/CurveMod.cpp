#include "mods/CurveMod.h"

namespace tessarel
{
float CurveMod::render (const ModContext& context)
{
    if (const auto isPlaying = context.transport.isPlaying; ! std::exchange (wasPlaying, isPlaying) && isPlaying)
        clock.restart();

    const auto loops = loopMode.getParamValue() >= 0.5f;
    const auto cycles = clock.advance (context, toSeconds (rate, measureSeconds), loops && isSynced());
    const auto position = loops ? cycleFraction (cycles) : std::min (cycles, 1.0);

    return fromUnipolar (curve.getValueAt ((float) position, true)) * depth.getParamValue() / 100;
}

void CurveMod::saveScene (juce::ValueTree node) const
{
    AutoMod::saveScene (node);
    curve.saveScene (node.getOrCreateChildWithName ("curve", nullptr));
}

void CurveMod::loadOwnScene (const juce::ValueTree& node)
{
    curve.loadScene (node.getChildWithName ("curve"));
}
} // namespace tessarel
