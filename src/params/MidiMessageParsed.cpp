#include "params/MidiMessageParsed.h"

namespace tessarel
{
MidiMessageParsed::MidiMessageParsed (const juce::MidiMessage& message, const juce::String&) noexcept
    : MidiMessageParsed (message.getRawData(), message.getRawDataSize())
{}

// Works on the bytes, because making a juce::MidiMessage of a long system-exclusive message would allocate.
MidiMessageParsed::MidiMessageParsed (const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes != 3)
        return;

    constexpr int noteOff = 0x80, noteOn = 0x90, controlChange = 0xb0, pitchBend = 0xe0;
    constexpr int firstChannelModeMessage = 120; // "All notes off" and its like, which hosts send when they stop.

    const auto status = data[0] & 0xf0;
    channel = (data[0] & 0x0f) + 1;
    number = data[1] & 0x7f;
    value = status == noteOff ? 0 : data[2] & 0x7f;

    if (status == noteOn || status == noteOff)
    {
        type = Type::note;
    }
    else if (status == controlChange && number < firstChannelModeMessage)
    {
        type = Type::controller;
    }
    else if (status == pitchBend)
    {
        type = Type::pitchWheel;
        value = value * 128 + std::exchange (number, 0);
    }
}

bool MidiMessageParsed::isValid() const noexcept
{
    return type > Type::none && type <= Type::pitchWheel && channel >= 1 && channel <= 16 && number >= 0 && number <= 127;
}

bool MidiMessageParsed::matches (const MidiMessageParsed& other) const noexcept
{
    return type == other.type && channel == other.channel && number == other.number;
}

juce::String MidiMessageParsed::getDescription() const
{
    const auto onChannel = " Channel " + juce::String (channel);

    switch (type)
    {
        case Type::note: return "Note " + juce::MidiMessage::getMidiNoteName (number, true, true, 3) + onChannel;
        case Type::controller: return "Controller " + juce::String (number) + onChannel;
        case Type::pitchWheel: return "Pitch wheel" + onChannel;
        case Type::none: break;
    }

    return {};
}
} // namespace tessarel
