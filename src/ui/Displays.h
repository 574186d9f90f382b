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

/** The window of this process that the user works in: the one with the keyboard focus, or else the frontmost one that is not a
    temporary window. Null when there is none.
*/
juce::Component* findActiveWindow();

/** Makes the component a desktop window that the window manager keeps above `owner`'s window, and only above that: another
    program's window that the user brings forward covers it. It comes to the front with the keyboard focus unless told not to,
    as when the user has just turned to another program. Without an owner, or where the platform cannot say so, it is a
    temporary window. False when there is no display.
*/
bool showAsOwnedWindow (juce::Component&, juce::Component* owner, bool bringToFront = true);
} // namespace tessarel
