#include "mods/WaveGenMod.h"

namespace tessarel
{
float WaveGenMod::render (const ModContext& context)
{
    const auto cycleSeconds = toSeconds (freq, measureSeconds);
    const auto cycles = clock.advance (context, cycleSeconds, isSynced()) + phase.getParamValue() / 360.0;

    generator->skew.store (skew.getParamValue() / 100, std::memory_order_relaxed); // For the views, which need no ordering.
    generator->publishPhase (cycles, 1 / (cycleSeconds * context.sampleRate));

    // At no amplitude the wave adds a zero, whose sign matters only to an offset of -0. An effect's own LFO waits there until it is asked.
    if (const auto shift = offset.getParamValue() / 100; amp.getParamValue() == 0 && ! (shift == 0 && std::signbit (shift)))
        return shift;

    return fromBipolar (generator->getShape().valueAt (cycles)) * amp.getParamValue() / 100 + offset.getParamValue() / 100;
}

void WaveGenMod::saveScene (juce::ValueTree node) const
{
    AutoMod::saveScene (node);
    node.setProperty ("waveType", generator->waveType.load(), nullptr);
}

void WaveGenMod::loadOwnScene (const juce::ValueTree& node)
{
    generator->waveType = toWaveType (node.getProperty ("waveType", generator->waveType.load()));
    generator->skew = skew.getParamValue() / 100;
    generator->triggerRefresh();
}
} // namespace tessarel
