#pragma once

#include "ui/CachedLayer.h"

namespace tessarel
{
/** The direction from a component to the interface's light, which hangs at the top centre of the monitor:
    radians, clockwise from twelve o'clock.
*/
float getLightAngle (const juce::Component&);

/** Lays a faint spot of that light over a display. Call it last in paint(). */
void paintShine (juce::Graphics&, const juce::Component*);

/** The same spot, for a display that repaints at the frame rate: it is drawn again only when its size, place or colour changes.
    Message thread.
*/
class CachedShine
{
public:
    void paint (juce::Graphics&, const juce::Component&);

private:
    CachedLayer layer;
    juce::ColourGradient drawnGlare;
};
} // namespace tessarel
