#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** The caption of a group of controls: in capitals on a rounded plate, in the component's colours. */
void paintHeader (juce::Graphics&, const juce::Component*, const juce::String& text, juce::Rectangle<float> area);

/** The same on a glowing, underlined strip. */
void paintHeader2 (juce::Graphics&, const juce::Component*, const juce::String& text, juce::Rectangle<float> area);
} // namespace tessarel
