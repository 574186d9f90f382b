#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
class MidiParam;
class ObjectWithParamArray;

/** A mix-in of controls whose parameter the user may link to one of another object's. Message thread. */
class ParamLinkableComponent
{
public:
    static constexpr int paramMenuBaseId = 30000; ///< Plus the index of a parameter.

    virtual ~ParamLinkableComponent() = default;

    /** The parameters of `linkTarget`, with those that share the value of `current` ticked. */
    juce::PopupMenu getParamMenu (const MidiParam* current) const;

    ObjectWithParamArray* linkTarget = nullptr;
    juce::String linkName { "noname" };
};
} // namespace tessarel
