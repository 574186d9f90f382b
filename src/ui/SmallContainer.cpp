#include "ui/SmallContainer.h"

#include "style/StyleSheet.h"

namespace tessarel
{
void paintAsSmallContainer (juce::Graphics& g, const juce::Component& panel, bool isLit)
{
    constexpr auto cornerSize = 4.0f;
    const auto brightness = (isLit ? 1.3f : 1.0f) * (panel.isOnDesktop() ? 1.5f : 1.0f);
    const auto area = panel.getLocalBounds().toFloat();

    g.setColour (panel.findColour (StyleSheet::panelColourId).withMultipliedBrightness (brightness));
    g.fillRoundedRectangle (area, cornerSize);
    g.setColour (panel.findColour (StyleSheet::strongOutlineColourId).withMultipliedBrightness (brightness));
    g.drawRoundedRectangle (area.reduced (1.0f), cornerSize, 1.0f);
}

PanelHover::PanelHover (juce::Component& panelToFollow, Drag dragging) : panel (panelToFollow), drag (dragging)
{
    panel.addMouseListener (this, true);
}

PanelHover::~PanelHover()
{
    panel.removeMouseListener (this);
}

bool PanelHover::isLitForPaint()
{
    follow();
    return lit;
}

/** A drag sends no exit until the button is let go. */
void PanelHover::mouseDrag (const juce::MouseEvent&)
{
    if (drag == Drag::ignored)
        follow();
}

/** JUCE has already moved the pointer's component when it tells the one left behind, so the state is the new one here. */
void PanelHover::follow()
{
    if (const auto isOver = drag == Drag::counts ? panel.isMouseOverOrDragging (true) : panel.isMouseOver (true); isOver != lit)
    {
        lit = isOver;
        panel.repaint();
    }
}
} // namespace tessarel
