#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Whether a view gives everything it shows the room to be used and read: what a user meets first at a view's own size. */

namespace tessarel::test
{
/** What the view shows that a user cannot reach or read, one line each; empty when there is nothing:
    - a control (knob, slider, switch, button, menu) that is cut off by the view or by the component that holds it;
    - two controls that cover each other, other than one inside the other (of a knob, only the knob counts, not its corners);
    - a text that is cut off, shortened with an ellipsis, or squeezed below three quarters of its width;
    - two texts with no gap between them, which read as one (unless one stands on a button of its own).
    Components that are hidden, have no size or are faded out count as not shown.
*/
std::vector<std::string> findCrampedParts (juce::Component& view);
} // namespace tessarel::test
