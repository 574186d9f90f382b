#pragma once

#include <juce_core/juce_core.h>

/*  Text from outside. JUCE's own check of UTF-8 lets some broken sequences through, and its strings then overrun their buffers. */

namespace tessarel
{
bool isUtf8 (std::string_view bytes);

/** Reads UTF-8, or UTF-16 with its byte order mark. Anything else is taken for Windows-1252. */
juce::String textFromBytes (const void* data, size_t numBytes);
} // namespace tessarel
