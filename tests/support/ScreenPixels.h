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

/** What a window has told the window manager about how it is to be kept. */
struct WindowManagerHints
{
    std::uintptr_t transientFor = 0;    ///< The window it belongs to, which it is kept above; 0 for none.
    bool bypassesWindowManager = false; ///< An override-redirect window, which no window manager stacks.
    bool asksToStayAbove = false;       ///< It asks to be above every other window.
    juce::String type;                  ///< Its window type, such as "_NET_WM_WINDOW_TYPE_DIALOG".
};

/** For a component on the desktop of the display that the tests use. */
WindowManagerHints readWindowManagerHints (juce::Component& window);

/** Whether the display shows one window above another. Both are native handles of windows on the tests' display; each is
    compared by the window below the root that holds it, which is its frame where a window manager adds one.
*/
bool isStackedAbove (std::uintptr_t upper, std::uintptr_t lower);
} // namespace tessarel::test
