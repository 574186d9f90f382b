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

    /** The same onto a picture of the whole component at one pixel to a unit. */
    void paintOver (juce::Image& picture, const juce::Component&);

    /** Whether the spot has moved or changed colour since it was last drawn, as when the window moves to another place. */
    bool isStale (const juce::Component&) const;

private:
    /** None for a component without area; otherwise whether the glare has changed since it was last drawn. */
    std::optional<bool> followGlare (const juce::Component&);
    void render (juce::Graphics&, const juce::Component&) const;

    CachedLayer layer;
    juce::ColourGradient drawnGlare;
};
} // namespace tessarel
