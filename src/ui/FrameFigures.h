#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
class InternalPlugin;

/** The figures that a view last drew its picture from, kept so that the next frame can tell whether it would show anything new.

    A view lists, in a fixed order, every number that its paint reads and that can change without a paint being asked for: levels,
    positions, values, colours. Message thread.
*/
class FrameFigures
{
public:
    /** Starts a new list for this frame. */
    FrameFigures& begin() noexcept
    {
        next = 0;
        hasChanged = false;
        return *this;
    }

    /** Compared bit for bit, so that a figure which is not a number equals itself. */
    FrameFigures& add (double figure);

    FrameFigures& add (float figure) { return add ((double) figure); }
    FrameFigures& add (int figure) { return add ((double) figure); }
    FrameFigures& add (bool figure) { return add (figure ? 1.0 : 0.0); }
    FrameFigures& add (juce::Colour colour) { return add ((double) colour.getARGB()); }
    FrameFigures& add (juce::Point<float> point) { return add (point.x).add (point.y); }
    FrameFigures& add (juce::Point<int> point) { return add (point.x).add (point.y); }

    template <typename Range>
    FrameFigures& addAll (const Range& range)
    {
        for (const auto& figure : range)
            add (figure);

        return *this;
    }

    /** Whether the list of this frame differs from that of the last. */
    bool changed();

private:
    std::vector<std::uint64_t> figures;
    size_t next = 0;
    bool hasChanged = false;
};

/** Adds what a view that draws from its processor's audio and parameters can read: the count of its audible blocks (silence is
    nothing new once what it shows of the sound before has died away), and the position, the real value and the modulation of each of its
   parameters.
*/
FrameFigures& addProcessorFigures (FrameFigures&, const InternalPlugin&);

/** A frame of a view that draws only from its processor's audio and parameters: repaints it when they have moved, and says whether
    it did.
*/
bool repaintIfMoved (juce::Component&, FrameFigures&, const InternalPlugin&);
} // namespace tessarel
