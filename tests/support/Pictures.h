#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel::test
{
/** Paints a component and its children onto a transparent image. */
juce::Image renderToImage (juce::Component&, float scale = 1.0f);

/** Writes `name`.png into the folder that the environment variable TESSAREL_PICTURES names, if it is set. */
void savePicture (const juce::Image&, const juce::String& name);

int countPixels (const juce::Image&, const std::function<bool (juce::Colour)>& matches);
int countDifferentPixels (const juce::Image&, const juce::Image&);

/** The smallest rectangle around the pixels in which two pictures of one size differ; empty where they are the same. */
juce::Rectangle<int> boundsOfDifferences (const juce::Image&, const juce::Image&);

/** The smallest rectangle around the pixels that match; by default, around everything drawn. */
juce::Rectangle<int> boundsOfPixels (
    const juce::Image&, const std::function<bool (juce::Colour)>& matches = [] (juce::Colour c) { return ! c.isTransparent(); });

/** How far apart two hues are, in turns: 0 to 0.5. */
float hueDistance (juce::Colour, juce::Colour);
} // namespace tessarel::test
