#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** How the outer of a bevel's two strokes takes their gradient: exchanged, so the edge seems to stand out of the panel, or alike. */
enum class OuterStroke
{
    exchanged,
    alike
};

/** A rounded panel of one colour, whose edge seems lit from the top left. */
void paintBevelledPanel (juce::Graphics&, juce::Rectangle<float> area, juce::Colour, OuterStroke = OuterStroke::exchanged);

/** The fill of the frame around a picture or a field. It brightens under the mouse, and with the keyboard focus. */
juce::ColourGradient getFrameGradient (const juce::Component&);
} // namespace tessarel
