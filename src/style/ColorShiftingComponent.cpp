#include "style/ColorShiftingComponent.h"

#include "style/StyleSheet.h"

namespace tessarel
{

void ColorShiftingComponent::setBaseColorShift (float hue, float saturation)
{
    baseHueShift = hue;
    saturationFactor = saturation;
}

juce::Colour ColorShiftingComponent::shiftColor (juce::Colour colour, float hueOffset, float amount) const
{
    return colour.withRotatedHue ((hueOffset + hueShift) * amount)
        .withMultipliedSaturation (amount * saturationFactor)
        .withMultipliedBrightness (brightnessFactor);
}

juce::Colour ColorShiftingComponent::shiftedFromParent (int colourId) const
{
    return shiftColor (getParentComponent()->findColour (colourId), 0.0f, 1.0f);
}

void ColorShiftingComponent::inheritShifted (std::initializer_list<int> colourIds)
{
    for (const auto id : colourIds)
        setColour (id, shiftedFromParent (id));
}

void ColorShiftingComponent::refreshColors()
{
    hueShift = baseHueShift;

    if (getParentComponent() == nullptr || findColour (StyleSheet::seedColourId) == shiftedFromParent (StyleSheet::seedColourId))
        return;

    inheritShifted ({ StyleSheet::seedColourId, StyleSheet::panelColourId, StyleSheet::outlineColourId, StyleSheet::backgroundColourId,
                      StyleSheet::strongOutlineColourId, StyleSheet::deepBackgroundColourId, StyleSheet::accentTintColourId,
                      StyleSheet::accentPaleColourId });
    refreshCompColors();
}

void ColorShiftingComponent::refreshCompColors()
{
    using juce::ComboBox, juce::Label, juce::ListBox, juce::Slider, juce::TextEditor;

    if (getParentComponent() == nullptr)
        return;

    inheritShifted ({ StyleSheet::textColourId, StyleSheet::secondaryTextColourId, ComboBox::outlineColourId, ListBox::backgroundColourId,
                      ListBox::outlineColourId, Slider::backgroundColourId, Slider::thumbColourId, Slider::trackColourId,
                      Slider::rotarySliderFillColourId, Slider::rotarySliderOutlineColourId, Slider::textBoxBackgroundColourId,
                      Slider::textBoxHighlightColourId, Slider::textBoxOutlineColourId });

    const auto text = findColour (StyleSheet::textColourId);

    for (const auto id : std::initializer_list<int> { ComboBox::textColourId, ListBox::textColourId, Slider::textBoxTextColourId,
                                                      TextEditor::textColourId, Label::textColourId })
        setColour (id, text);

    const auto background = shiftedFromParent (StyleSheet::backgroundColourId);

    setColour (TextEditor::backgroundColourId, background);
    setColour (TextEditor::highlightColourId, text.withAlpha (0.4f));
    setColour (TextEditor::highlightedTextColourId, findColour (StyleSheet::secondaryTextColourId));
    setColour (TextEditor::focusedOutlineColourId, shiftedFromParent (StyleSheet::strongOutlineColourId));
    setColour (TextEditor::outlineColourId, shiftedFromParent (StyleSheet::outlineColourId));
    setColour (Label::backgroundColourId, background);
    setColour (Label::outlineColourId, juce::Colours::transparentBlack);
}

void ColorShiftingComponent::copyPalette (const ColorPalette& palette)
{
    setColour (StyleSheet::seedColourId, palette.seed);
    setColour (StyleSheet::panelColourId, palette.panel);
    setColour (StyleSheet::outlineColourId, palette.outline);
    setColour (StyleSheet::backgroundColourId, palette.background);
    setColour (StyleSheet::strongOutlineColourId, palette.strongOutline);
    setColour (StyleSheet::deepBackgroundColourId, palette.deepBackground);
    setColour (StyleSheet::textColourId, palette.text);
    setColour (StyleSheet::secondaryTextColourId, palette.secondaryText);
    setColour (StyleSheet::accentBlend25ColourId, palette.accentBlend25);
    setColour (StyleSheet::accentBlend50ColourId, palette.accentBlend50);
    setColour (StyleSheet::accentBlend75ColourId, palette.accentBlend75);
    refreshCompColors();
}

} // namespace tessarel
