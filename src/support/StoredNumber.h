#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
/** A number from a stored tree, limited to low..high; `fallback` when it is missing or NaN. */
inline float readStoredNumber (const juce::ValueTree& node, const juce::Identifier& key, float low, float high, float fallback)
{
    const double number = node.getProperty (key, fallback);
    return std::isnan (number) ? fallback : (float) std::clamp (number, (double) low, (double) high);
}
} // namespace tessarel
