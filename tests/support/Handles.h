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
/** What is wrong with the point of each pad and graph of the view, one line each; empty when nothing is.
    Each is dragged as a user drags it, from its middle to beyond each of its corners, so that both of its parameters reach an end
    of their ranges, and the mouse then leaves the window. There the point must be drawn as large as in the middle, inside the
    part of the graph that does not fade, and under no control of the view. A graph that draws no point in its middle is left
    alone.
*/
std::vector<std::string> findCutHandles (juce::Component& view);

/** The same for the ends of the product pad's control points while it shows its layout: each point that is not selected is put
    with both ends in each corner in turn, and then put back.
*/
std::vector<std::string> findCutControlPoints (juce::Component& view, TessarelProcessor&);
} // namespace tessarel::test
