#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
/** Sets each of the source's properties on the target, which keeps its others. */
inline void mergeProperties (juce::ValueTree target, const juce::ValueTree& source)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
        target.setProperty (source.getPropertyName (i), source[source.getPropertyName (i)], nullptr);
}

/** Sets only those that the target lacks. */
inline void addMissingProperties (juce::ValueTree target, const juce::ValueTree& source)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
        if (const auto key = source.getPropertyName (i); ! target.hasProperty (key))
            target.setProperty (key, source[key], nullptr);
}
} // namespace tessarel
