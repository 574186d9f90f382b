#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Whether a view gives everything it shows the room to be used and read: what a user meets first at a view's own size. */

namespace tessarel::test
{
/** What the view shows that a user cannot reach or read, one line each; empty when there is nothing:
    - a control (knob, slider, switch, button, menu) that is cut off by the view or by the component that holds it;
    - two controls that cover each other, other than one inside the other (of a knob, only the knob counts, not its corners);
    - a text that is cut off, shortened with an ellipsis, or squeezed below three quarters of its width;
    - two texts with no gap between them, or on one line closer than two word spaces, which read as one (unless one stands on a
      button of its own);
    - a text under a control painted after it: a caption under the knobs of its own view, a graph's scale under a button;
    - a text smaller than 9 px, or fainter against what lies beneath it than a readable text of its kind: a graph's scale, a
      caption or a button's text, or a text that belongs to a control that is switched off;
    - a button's icon fainter than a readable icon, or than one of a button that is switched off;
    - a text with less than about 2 px between its letters and the edge of the button or box it stands on, or of one beside it;
    - a control under the window's resize corner;
    - a caption drawn off the plate that it labels, partly or wholly beside it;
    - a label of a scale that stands out of the column of the others;
    - a plate that a component painted with its caption on it, partly under a much larger component painted after it.
    Each component is painted itself, cached or not, so that every text is seen, and through its component effect, as a window
    shows it. Components that are hidden, have no size or are faded out count as not shown.
*/
std::vector<std::string> findCrampedParts (juce::Component& view);

/** Of those, only the labels of scales that stand out of their columns. */
std::vector<std::string> findScalesOutOfLine (juce::Component& view);
} // namespace tessarel::test
