#pragma once

#include "mods/AutoMod.h"

namespace tessarel
{
/** A macro knob: its one parameter is its output. Any thread may turn it; the audio thread reads it once a block. */
class MetaMod final : public AutoMod
{
public:
    MetaMod() : AutoMod (metaMod) {}

    MidiParam& meta = addParam ({ .name = "Meta", .range = { 0, 100 }, .units = "%", .colour = colour });

private:
    void colourChanged() override { meta.getParam()->setColor (colour); }
    float render (const ModContext&) override { return fromUnipolar (meta.getParamValue() / 100); }
};
} // namespace tessarel
