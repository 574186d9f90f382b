#include "ui/CustomMenuItem.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr int idealWidth = 100, idealHeight = 25;

juce::Font fontFor (int itemHeight)
{
    return uiFont ((float) std::min (itemHeight - 8, 12), captionKerning);
}
} // namespace

CustomMenuItem::CustomMenuItem (const juce::DrawablePath* source, const juce::String& itemText, bool isTicked)
    : text (itemText), ticked (isTicked)
{
    if (source == nullptr)
        return;

    icon.setPath (source->getPath());
    icon.setFill (source->getFill());
    icon.setStrokeFill (source->getStrokeFill());
    icon.setStrokeThickness (1.0f);
}

void CustomMenuItem::getIdealSize (int& width, int& height)
{
    // A longer text is cut by the menu's width, which its widest entry or its box sets.
    width = idealWidth;
    height = idealHeight;
}

void CustomMenuItem::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto highlight = findColour (StyleSheet::strongOutlineColourId).withAlpha (0.5f);

    if (isItemHighlighted() || isMouseOverOrDragging())
    {
        g.setColour (highlight);
        g.fillRect (bounds.reduced (2));
    }

    if (ticked)
    {
        g.setColour (highlight.withRotatedHue (0.15f));
        g.fillRect (bounds.reduced (2));
    }

    if (text.isEmpty())
        return icon.drawWithin (g, bounds.reduced (10, 3).toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    const auto hasIcon = ! icon.getPath().isEmpty();

    if (hasIcon)
        icon.drawWithin (g, bounds.withWidth (getHeight()).reduced (2, 4).toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (fontFor (getHeight()));
    g.drawText (text, hasIcon ? bounds.withTrimmedLeft (getHeight() + 4) : bounds.reduced (4), juce::Justification::centredLeft);
}
} // namespace tessarel
