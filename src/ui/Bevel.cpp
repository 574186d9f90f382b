#include "ui/Bevel.h"

#include "style/StyleSheet.h"

namespace tessarel
{
void paintBevelledPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, OuterStroke outer)
{
    constexpr auto cornerSize = 4.0f;

    g.setColour (colour);
    g.fillRoundedRectangle (area.reduced (1.0f), cornerSize);

    const auto strokeBevel = [&] (juce::Colour near, juce::Colour far, float inset)
    {
        g.setGradientFill ({ near, area.getRelativePoint (0.2f, 0.2f), far, area.getRelativePoint (0.9f, 0.9f), true });
        g.drawRoundedRectangle (area.reduced (inset), cornerSize, 1.5f);
    };

    const auto lit = colour.withMultipliedBrightness (1.35f);
    const auto shaded = hueByPosition (colour.withMultipliedBrightness (0.75f), area.getWidth());
    strokeBevel (lit, shaded, 1.5f);

    if (outer == OuterStroke::exchanged)
        strokeBevel (shaded, lit, 0.75f);
    else
        strokeBevel (lit, shaded, 0.75f);
}

juce::ColourGradient getFrameGradient (const juce::Component& framed)
{
    const auto isHovered = framed.isMouseOverOrDragging (true), isFocused = framed.hasKeyboardFocus (true);

    const auto top = framed.findColour (StyleSheet::outlineColourId)
                         .withMultipliedBrightness (0.5f * (isHovered ? 1.2f : 1.0f) * (isFocused ? 1.4f : 1.0f));
    const auto bottom = hueByPosition (framed.findColour (StyleSheet::panelColourId), (float) framed.getWidth())
                            .withMultipliedBrightness ((isHovered ? 1.25f : 1.0f) * (isFocused ? 1.5f : 1.0f));

    return juce::ColourGradient::vertical (top, bottom, framed.getLocalBounds());
}
} // namespace tessarel
