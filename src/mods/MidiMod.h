#pragma once

#include "mods/AutoMod.h"

namespace tessarel
{
/** Outputs the velocity of the last note played. The audio thread hands it the notes and runs it. */
class MidiMod final : public AutoMod
{
public:
    MidiMod() : AutoMod (midiMod) {}

private:
    float render (const ModContext& context) override
    {
        for (const auto event : context.midi)
            if (const MidiMessageParsed message (event.data, event.numBytes);
                message.type == MidiMessageParsed::Type::note && message.value > 0)
                velocity = (float) message.value / 127;

        return fromUnipolar (velocity);
    }

    float velocity = 0.0f;
};
} // namespace tessarel
