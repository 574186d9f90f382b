#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Whether the handles that a view draws on its pads and graphs show whole where a user leaves them: at the ends of their ranges,
    where an edge or a control of the view is the likeliest to cut them. Message thread.
*/

namespace tessarel
{
class TessarelProcessor;
}

namespace tessarel::test
{
/** What is wrong with the handles of each pad and graph of the view, one line each; empty when nothing is: the point of a pad, the
    markers of an equaliser's bands and the nodes of a curve.
    Each is dragged as a user drags it, from where it is drawn to beyond each corner of its graph (a band also to either side at
    0 dB), so that its parameters reach the ends of their ranges, and the mouse then leaves the window. There the handle must be
    drawn as large as in the middle, inside the part of the graph that does not fade, and, with the pointer back over the graph to show
    what fades out while it is away, under no control of the view and on none of the graph's labels. Only a panel that floats over the
   graph, which a user moves aside, may lie over it then; where the view opens, nothing may lie over the bands' markers or their response
   line. A pad that draws no point in its middle is left alone.
*/
std::vector<std::string> findCutHandles (juce::Component& view);

/** Waits until the picture of each graph of the view holds still, as its scale does a moment after it opens. */
void waitForGraphsToSettle (juce::Component& view);

/** The same for the ends of the product pad's control points while it shows its layout: each point that is not selected is put
    with both ends in each corner in turn, and then put back.
*/
std::vector<std::string> findCutControlPoints (juce::Component& view, TessarelProcessor&);
} // namespace tessarel::test
