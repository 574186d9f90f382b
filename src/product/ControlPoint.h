#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

namespace tessarel
{
/** Turns the pad's position into a value for one parameter of one chain slot. A plain value.

    Its coordinates are the pad's: 0..1, with y running down.
*/
struct ControlPoint
{
    static ControlPoint initial (int pointIndex);

    bool enabled = true;
    int plugIndex = 0, paramIndex = 0;
    juce::String paramName { "0" };
    juce::Point<float> start, end { 0.5f, 0.5f };
    bool radial = true; ///< Measures the distance from the start, and not the way made along the line to the end.
    bool invert = false;

    /** 1 at the start, falling to 0 at the end and beyond. */
    float valueAt (juce::Point<float> position) const noexcept;

    void save (juce::ValueTree node) const;

    /** What the node lacks stays as it is, except the name. */
    void load (const juce::ValueTree& node);
};
} // namespace tessarel
