#pragma once

#include "core/InternalPlugin.h"

namespace tessarel::test
{
/** Loads the state of one processor into another, after `edit` has had its way with the scene node. */
inline void copyState (InternalPlugin& from, InternalPlugin& to, const std::function<void (juce::ValueTree)>& edit = {})
{
    juce::ValueTree preset ("Preset");
    from.saveToTree (preset);

    if (edit)
        edit (preset.getChildWithName (from.getPlugID()));

    to.loadFromTree (preset);
}

/** Loads a scene that holds nothing but these keys. */
inline void loadKeys (InternalPlugin& processor, std::initializer_list<juce::NamedValueSet::NamedValue> keys)
{
    processor.loadFromTree ({ "Preset", {}, { { processor.getPlugID(), keys } } });
}
} // namespace tessarel::test
