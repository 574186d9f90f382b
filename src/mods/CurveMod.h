#pragma once

#include "mods/AutoMod.h"
#include "mods/Curve.h"
#include "mods/Timing.h"

namespace tessarel
{
/** Reads a drawn curve from 0 to 1 over the time "Rate": in a loop, or once each time the transport starts.
    The audio thread plays it; the curve's nodes are edited under its lock from the message thread.
*/
class CurveMod final : public AutoMod
{
public:
    CurveMod() : AutoMod (curveMod) {}

    MidiParam& rate =
        addTimeParam ({ .name = "Rate", .range = { 10, 30000 }, .units = "ms", .midPoint = 1000, .initial = 1000, .reset = 1000 });
    MidiParam& depth = addParam ({ .name = "Depth", .range = { 0, 100 }, .units = "%", .initial = 100, .reset = 100 });

    Curve curve;

    void saveScene (juce::ValueTree) const override;

private:
    float render (const ModContext&) override;
    void loadOwnScene (const juce::ValueTree&) override;

    CycleClock clock;
    bool wasPlaying = false;
};
} // namespace tessarel
