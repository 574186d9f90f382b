#include "support/ForeignText.h"

#include <bit>
#include <cstring>

namespace tessarel
{
bool isUtf8 (std::string_view bytes)
{
    constexpr std::array<juce::uint32, 5> lowestOfLength { 0, 0, 0x80, 0x800, 0x10000 };

    while (! bytes.empty())
    {
        // Most of a preset is ASCII, which is checked eight bytes at a time.
        if (std::uint64_t eight; bytes.size() >= sizeof (eight))
        {
            std::memcpy (&eight, bytes.data(), sizeof (eight));

            if ((eight & 0x8080808080808080u) == 0)
            {
                bytes.remove_prefix (sizeof (eight));
                continue;
            }
        }

        const auto lead = (juce::uint8) bytes[0];
        const auto length = (size_t) std::countl_one (lead);

        if (length == 1 || length > 4 || length > bytes.size())
            return false;

        juce::uint32 codePoint = lead & (0x7fu >> length);

        for (size_t i = 1; i < length; ++i)
        {
            if ((bytes[i] & 0xc0) != 0x80)
                return false;

            codePoint = codePoint << 6 | ((juce::uint8) bytes[i] & 0x3fu);
        }

        if (codePoint < lowestOfLength[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        bytes.remove_prefix (std::max (length, size_t { 1 }));
    }

    return true;
}

juce::String textFromBytes (const void* data, size_t numBytes)
{
    const std::string_view bytes (static_cast<const char*> (data), numBytes);

    if (bytes.starts_with ("\xff\xfe") || bytes.starts_with ("\xfe\xff") || isUtf8 (bytes))
        return juce::String::createStringFromData (data, (int) numBytes);

    std::vector<juce::juce_wchar> characters (numBytes + 1);
    std::transform (bytes.begin(), bytes.end(), characters.begin(), juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage);
    return juce::CharPointer_UTF32 (characters.data());
}
} // namespace tessarel
