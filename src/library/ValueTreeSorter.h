#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
/** A comparator for juce::ValueTree::sort: by the text of one property and then another, in natural order, ignoring case. */
struct ValueTreeSorter
{
    juce::String primary, secondary;

    int compareElements (const juce::ValueTree& a, const juce::ValueTree& b) const
    {
        if (! b.isValid() || a.getNumProperties() == 0 || primary.isEmpty())
            return 0;

        const auto compareBy = [&] (const juce::Identifier& key) { return a[key].toString().compareNatural (b[key].toString()); };
        const auto order = compareBy (primary);

        return order == 0 && secondary.isNotEmpty() ? compareBy (secondary) : order;
    }
};
} // namespace tessarel
