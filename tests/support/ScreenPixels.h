#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel::test
{
/** What the display shows of a window now, as the server holds it: not a fresh painting, but whatever the window's painting left
    there, stale or missing parts included. The component must be on the desktop of the display that the tests use.
*/
juce::Image grabFromScreen (juce::Component& window);

/** The name by which the display server lists a window, as a task bar shows it; empty for a component that is not on the desktop. */
juce::String nameOnScreen (juce::Component& window);
} // namespace tessarel::test
