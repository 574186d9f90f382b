#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tessarel
{
/** A MIDI message that can be learnt, taken apart. A plain value, for any thread. */
struct MidiMessageParsed
{
    enum class Type
    {
        none, ///< Anything that cannot be learnt.
        note,
        controller,
        pitchWheel
    };

    MidiMessageParsed() = default;

    /** A host merges its devices into one stream, so a mapping does not depend on the device. */
    explicit MidiMessageParsed (const juce::MidiMessage&, const juce::String& deviceName = {}) noexcept;
    MidiMessageParsed (const juce::uint8* data, int numBytes) noexcept;

    bool isValid() const noexcept;

    /** Whether both come from the same key, knob or wheel. */
    bool matches (const MidiMessageParsed& other) const noexcept;

    juce::String getDescription() const;

    Type type = Type::none;
    int channel = 1;     ///< 1..16
    int number = 0;      ///< Of the note or controller.
    int value = 0;       ///< 0..127, the wheel 0..16383. A note-off is a note of value 0.
    bool isFine = false; ///< The low half of a 14-bit controller pair.
};
} // namespace tessarel
