#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel::test
{
/** A run of text as one paint call drew it: its characters, and the box of its glyphs in the painted component's coordinates. */
struct PaintedText
{
    juce::String text;
    juce::Rectangle<float> area;
    float fontHeight = 0, horizontalScale = 1; ///< Of the font that it was drawn in: below 1 when squeezed to fit.
    juce::Rectangle<float> visibleArea;        ///< Around what the clipping let through when it was drawn.
};

/** Paints a component and its children, and returns every text drawn, in the order drawn. Children that paint through an image
    effect or a cached image are drawn, but their texts are not seen.
*/
std::vector<PaintedText> paintTexts (juce::Component&);

/** Runs a painting on a canvas of that size, and returns every text drawn: for what a view draws into an image of its own. */
std::vector<PaintedText> recordTexts (juce::Point<int> canvasSize, const std::function<void (juce::Graphics&)>& paint);
} // namespace tessarel::test
