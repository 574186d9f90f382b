#include "style/Drawing.h"

#include "style/StyleSheet.h"

namespace tessarel
{

namespace
{
constexpr auto placeholderProperty = "holdsPlaceholder";

juce::Colour buttonColour (const juce::Component& button, bool isLit, bool isOn)
{
    auto colour = button.findColour (juce::TextButton::buttonOnColourId);

    if (! isOn && ! button.getProperties().contains ("alwaysOn"))
    {
        colour = button.findColour (juce::TextButton::buttonColourId);
        colour = colour.withSaturation (std::min (colour.getSaturation(), 0.33f));
    }

    if (isLit)
        colour = colour.brighter (0.2f);

    if (! button.isEnabled())
        colour = colour.withMultipliedSaturation (0.33f).withMultipliedAlpha (0.33f).withMultipliedBrightness (0.25f);

    colour = hueByPosition (colour, (float) (button.getX() + button.getY()));
    return colour.withAlpha (std::min (colour.getFloatAlpha(), 0.45f));
}
} // namespace

juce::Font uiFont (float height, float kerning)
{
    return juce::FontOptions (std::max (height, 1.0f)).withKerningFactor (kerning);
}

juce::Colour hueByPosition (juce::Colour colour, float pixels)
{
    constexpr auto pixelsPerTurn = 15000.0f;
    return colour.withRotatedHue (pixels / pixelsPerTurn);
}

void paintAsButton (juce::Graphics& g, juce::Component& button, bool isHighlighted, bool isDown, bool isOn)
{
    const auto width = button.getWidth(), height = button.getHeight();

    if (width < 10 || height < 10)
        return;

    const auto colour = buttonColour (button, isHighlighted || isDown, isOn);
    g.setGradientFill (juce::ColourGradient::vertical (colour, 0.0f, colour.withAlpha (0.0f), (float) std::max (width / 2, height)));

    const auto face = button.getLocalBounds().reduced (1).toFloat();

    if (button.getProperties()["square"])
        g.fillRect (face);
    else
        g.fillRoundedRectangle (face, (float) (height / 3 - 2));
}

void paintComboBackground (juce::Graphics& g, juce::Component& box)
{
    g.fillAll (box.findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.25f));

    const auto outline = box.findColour (StyleSheet::outlineColourId);
    g.setGradientFill (juce::ColourGradient::vertical (outline.withAlpha (0.0f), outline.withAlpha (0.9f), box.getLocalBounds()));
    g.drawRect (box.getLocalBounds());
}

void paintComboArrow (juce::Graphics& g, juce::Component& box)
{
    const auto square = box.getLocalBounds().removeFromRight (box.getHeight()).toFloat();
    const auto at = [&] (float x, float y) { return square.getTopLeft() + juce::Point (x, y) * square.getWidth(); };

    juce::Path arrow;
    arrow.addTriangle (at (0.5f, 0.65f), at (0.7f, 0.45f), at (0.3f, 0.45f));
    g.setColour (box.findColour (StyleSheet::textColourId).withAlpha (box.isEnabled() ? 0.15f : 0.15f * 0.3f));
    g.fillPath (arrow);
}

void setHoldsPlaceholder (juce::Label& label, bool holds)
{
    label.getProperties().set (placeholderProperty, holds);
    label.repaint();
}

bool holdsPlaceholder (const juce::Label& label)
{
    return label.getProperties()[placeholderProperty];
}

juce::String getVisibleText (const juce::Label& label)
{
    if (label.getName().containsIgnoreCase ("password") && ! holdsPlaceholder (label))
        return juce::String::repeatedString ("*", label.getText().length());

    return label.getText();
}

} // namespace tessarel
