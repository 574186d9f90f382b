#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** The direction from a component to the interface's light, which hangs at the top centre of the monitor:
    radians, clockwise from twelve o'clock.
*/
float getLightAngle (const juce::Component&);

/** Lays a faint spot of that light over a display. Call it last in paint(). */
void paintShine (juce::Graphics&, const juce::Component*);
} // namespace tessarel
