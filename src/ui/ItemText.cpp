#include "ui/ItemText.h"

namespace tessarel
{
juce::String firstPresent (const juce::ValueTree& node, std::initializer_list<const char*> keys, const juce::String& fallback)
{
    const auto found = std::ranges::find_if (keys, [&] (const char* key) { return node.hasProperty (key); });
    return found != keys.end() ? node[*found].toString() : fallback;
}

double priceOf (const juce::var& price)
{
    return price.toString().trimCharactersAtStart ("$").getDoubleValue();
}

juce::String formatDuration (int seconds)
{
    seconds = std::max (0, seconds);
    const auto hours = seconds / 3600;
    return (hours > 0 ? juce::String (hours) + ":" : "") + juce::String::formatted ("%02d:%02d", seconds / 60 % 60, seconds % 60);
}
} // namespace tessarel
