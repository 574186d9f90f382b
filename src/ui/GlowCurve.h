#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** The look of the waveform and envelope graphs: a shaded ground over the whole component, and on it an open curve with a fill that
    fades out towards `baselineY`. Components under 20 x 10 pixels get nothing. Message thread.
*/
void paintGlowCurve (juce::Graphics&, const juce::Component&, const juce::Path& curve, float baselineY);

/** The two halves of paintGlowCurve(), for a graph that keeps its ground from frame to frame: the shaded ground, which changes only
    with the component's size and colours, and the curve with its fill over it.
*/
void paintGlowGround (juce::Graphics&, const juce::Component&);
void paintGlowCurveOverGround (juce::Graphics&, const juce::Component&, const juce::Path& curve, float baselineY);

/** The area between an open curve that runs left to right and a horizontal line. */
juce::Path closedTo (juce::Path curve, float baselineY);

/** Joins `pointAt (0)` ... `pointAt (numPoints - 1)` with straight lines. */
template <typename PointAt>
juce::Path polyline (int numPoints, PointAt&& pointAt)
{
    juce::Path path;
    path.preallocateSpace (3 * numPoints);

    if (numPoints > 0)
        path.startNewSubPath (pointAt (0));

    for (int i = 1; i < numPoints; ++i)
        path.lineTo (pointAt (i));

    return path;
}
} // namespace tessarel
