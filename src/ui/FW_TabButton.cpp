#include "ui/FW_TabButton.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr float fontHeight = 11, iconSize = 0.7f * fontHeight, iconGap = 4, edgeThickness = 2;
}

FW_TabButton::FW_TabButton (const juce::String& name, const juce::Path& iconPath, juce::Colour highlightColour)
    : TextButton (name), highlight (highlightColour)
{
    icon.setPath (iconPath);
    icon.setStrokeThickness (2);
}

void FW_TabButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    const auto panel = findColour (StyleSheet::panelColourId);

    if (getToggleState())
    {
        g.setGradientFill (juce::ColourGradient::vertical (panel, panel.withAlpha (0.0f), bounds));
        g.fillAll();
    }
    else
    {
        g.setColour (panel.withAlpha (0.15f));
        g.fillRect (bounds.reduced (1, 0).withTrimmedTop (1));
    }

    paintCaption (g);
    g.setColour (findColour (StyleSheet::textColourId));

    if (! getToggleState())
        return g.drawLine (-1, h, w + 2, h, edgeThickness);

    for (const auto& edge : { juce::Line<float> (0, 0, 0, h + 1), { w, 0, w, h + 1 }, { 0, 0, w, 0 } })
        g.drawLine (edge, edgeThickness);
}

void FW_TabButton::paintCaption (juce::Graphics& g)
{
    const auto isOn = getToggleState(), hasIcon = ! icon.getPath().isEmpty();
    const auto bright = findColour (StyleSheet::textColourId), text = isOn ? bright : bright.withMultipliedBrightness (0.45f);

    const auto nameWidth = juce::TextLayout::getStringWidth (juce::AttributedString (getName()));
    auto area = getLocalBounds().toFloat().withSizeKeepingCentre (nameWidth + (hasIcon ? iconGap + iconSize : 0), iconSize);

    if (hasIcon)
    {
        const auto ink = isOn && ! highlight.isTransparent() ? highlight : bright;
        icon.setStrokeFill (isOn ? ink : text);
        icon.setFill (ink.withAlpha (0.1f));
        icon.drawWithin (g, area.removeFromLeft (iconSize), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1);
    }

    g.setColour (text);
    g.setFont (uiFont (fontHeight));
    g.drawText (getName(), area, hasIcon ? juce::Justification::centredRight : juce::Justification::centred);
}
} // namespace tessarel
