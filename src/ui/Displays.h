#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Where components lie on the user's displays. Unlike JUCE's own functions these cope with having none. Message thread. */

namespace tessarel
{
/** The usable area of the main display; empty when there is none. */
juce::Rectangle<int> getMainDisplayArea();

/** The usable area of the display that holds the component; empty when there is none. */
juce::Rectangle<int> getMonitorArea (const juce::Component&);

/** Makes the component a temporary desktop window, in front and with the keyboard focus. False when there is no display. */
bool showAsTemporaryWindow (juce::Component&);
} // namespace tessarel
