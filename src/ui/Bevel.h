#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessarel
{
/** A rounded panel of one colour, whose edge seems lit from the top left. */
void paintBevelledPanel (juce::Graphics&, juce::Rectangle<float> area, juce::Colour);
} // namespace tessarel
