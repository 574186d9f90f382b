#pragma once

#include "style/StyleSheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** The caption of a group of controls: in capitals on a rounded plate, in the component's colours. A plate that lies where
    something is laid over it may take a stronger colour for its caption.
*/
void paintHeader (juce::Graphics&, const juce::Component*, const juce::String& text, juce::Rectangle<float> area,
                  int captionColourId = StyleSheet::accentPaleColourId);

/** The same on a glowing, underlined strip. */
void paintHeader2 (juce::Graphics&, const juce::Component*, const juce::String& text, juce::Rectangle<float> area);
} // namespace tessarel
