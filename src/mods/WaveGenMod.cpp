#include "mods/WaveGenMod.h"

namespace tessarel
{
float WaveGenMod::render (const ModContext& context)
{
    const auto& now = getSettings (measureSeconds.load (std::memory_order_relaxed));
    const auto cycles = clock.advance (context, now.cycleSeconds, now.isSynced) + now.phaseCycles;

    generator->skew.store (now.skew, std::memory_order_relaxed); // For the views, which need no ordering.
    generator->publishPhase (cycles, 1 / (now.cycleSeconds * context.sampleRate));

    // At no amplitude the wave adds a zero, whose sign matters only to an offset of -0. An effect's own LFO waits there until it is asked.
    if (now.amp == 0 && ! (now.shift == 0 && std::signbit (now.shift)))
        return now.shift;

    const auto wave = generator->getShape().valueAt (cycles);
    return fromBipolar (wave, now.isUnipolar) * now.amp / 100 + now.shift;
}

const WaveGenMod::Settings& WaveGenMod::getSettings (double secondsPerMeasure) noexcept
{
    if (paramsHaveMoved() || ! juce::exactlyEqual (secondsPerMeasure, settings.measureSeconds))
        settings = { .measureSeconds = secondsPerMeasure,
                     .cycleSeconds = toSeconds (freq, secondsPerMeasure),
                     .phaseCycles = phase.getParamValue() / 360.0,
                     .skew = skew.getParamValue() / 100,
                     .amp = amp.getParamValue(),
                     .shift = offset.getParamValue() / 100,
                     .isSynced = isSynced(),
                     .isUnipolar = isUnipolar() };

    return settings;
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
