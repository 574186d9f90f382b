#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  What the view checks ask of a component: what it is, and whether a user works it. */

namespace tessarel::test
{
/** The component's class, without the project's namespace: for messages. */
juce::String typeName (const juce::Component&);

/** A button, a switch, a knob, a slider or a menu. */
bool isButton (const juce::Component&);
bool isControl (const juce::Component&);
} // namespace tessarel::test
