#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** A rounded panel of one colour, whose edge seems lit from the top left. */
void paintBevelledPanel (juce::Graphics&, juce::Rectangle<float> area, juce::Colour);

/** The fill of the frame around a picture or a field. It brightens under the mouse, and with the keyboard focus. */
juce::ColourGradient getFrameGradient (const juce::Component&);
} // namespace tessarel
