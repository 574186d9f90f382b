#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Reading the records of store and library items for display.

namespace tessarel
{
/** The text of the first of these properties that the node has. */
juce::String firstPresent (const juce::ValueTree&, std::initializer_list<const char*> keys, const juce::String& fallback = {});

/** The service writes a price as a number, or as a text that may begin with "$". */
double priceOf (const juce::var&);

/** "03:25", and from an hour on "1:02:05". */
juce::String formatDuration (int seconds);
} // namespace tessarel
