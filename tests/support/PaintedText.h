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
    juce::Rectangle<float> ink;                ///< Roughly where its letters are: from its baseline up by a capital's height.
    juce::Colour colour, ground;               ///< As a window shows them, with all painted over them (only from paintEachComponent()).
    const juce::Component* painter = nullptr;  ///< Whose paint() or paintOverChildren() drew it, where that is known.
    int order = 0;                             ///< Of all that was painted: later is above.
};

/** A rectangle (or rounded rectangle) that a component filled, such as a plate that a caption stands on. */
struct PaintedPlate
{
    juce::Rectangle<float> area;
    const juce::Component* painter = nullptr;
    int order = 0;
};

/** A component as it was painted: where it lies in the canvas, and where its own painting began. */
struct PaintedComponent
{
    const juce::Component* component;
    juce::Rectangle<int> bounds;
    int order = 0;
};

/** Paints a component and its children, and returns every text drawn, in the order drawn. Children that paint through an image
    effect or a cached image are drawn, but their texts are not seen.
*/
std::vector<PaintedText> paintTexts (juce::Component&);

/** Runs a painting on a canvas of that size, and returns every text drawn: for what a view draws into an image of its own. */
std::vector<PaintedText> recordTexts (juce::Point<int> canvasSize, const std::function<void (juce::Graphics&)>& paint);

struct Painting
{
    std::vector<PaintedText> texts;
    std::vector<PaintedPlate> plates;
    std::vector<PaintedComponent> components; ///< Every one shown, in the order painted.
    juce::Image picture;                      ///< All of it, as a window shows it over black.
};

/** Paints a component and each of its shown children in turn, as a window paints them, and tells who painted what. A child that
    a window would take from a cached image is painted itself, so that its texts are seen; one with an image effect is painted
    itself and then passed through its effect, as a window shows it; a faded child is painted in a layer of its opacity, and one
    faded out is left out.
*/
Painting paintEachComponent (juce::Component&);
} // namespace tessarel::test
