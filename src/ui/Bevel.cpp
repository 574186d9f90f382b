#include "ui/Bevel.h"

#include "style/Drawing.h"

namespace tessarel
{
void paintBevelledPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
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
    strokeBevel (shaded, lit, 0.75f);
}
} // namespace tessarel
