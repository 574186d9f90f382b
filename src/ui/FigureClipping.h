#pragma once

#include <juce_graphics/juce_graphics.h>

#include <span>

namespace tessarel
{
/** Paths of a figure with what lies outside a rectangle taken off, for figures of many points that reach far past what is
    drawn: the renderer gives every edge left or right of its clip a place in each line that it crosses, and strokes every
    segment, seen or not. Within the rectangle they fill to the same pixels as the whole figure. Any thread.
*/
namespace FigureClipping
{
/** The polyline through `points`, less the segments that lie wholly on the far side of one of the rectangle's edges. Where
    segments are left out it breaks into separate sub-paths, whose ends then lie outside the rectangle, so that a stroke of it
    matches a stroke of the whole line wherever it is further inside than its joints reach.
*/
juce::Path polylineWithin (std::span<const juce::Point<float>> points, juce::Rectangle<float> within);

/** The line through `points`, to be filled, cut to the rectangle. It is left open, as the renderer fills it: an open path is
    not closed there, and the lines of pixels that its ends leave unbalanced are filled only as far as their last edge. Each
    point of the rectangle keeps the winding that the whole line gives it, so that a fill of it matches a fill of the whole
    line with either winding rule.
*/
juce::Path filledLineWithin (std::span<const juce::Point<float>> points, juce::Rectangle<float> within);

/** The same pixels as Graphics::fillPath() and strokePath(), clipped to the path's own bounds first. The renderer's table of
    edges spans its whole clip, and for a path of many points it is allocated and copied again as its lines fill: clipped,
    it is only as large as the figure. For a context that draws at one pixel to a unit.
*/
void fill (juce::Graphics&, const juce::Path&);
void stroke (juce::Graphics&, const juce::Path&, const juce::PathStrokeType&);
} // namespace FigureClipping
} // namespace tessarel
