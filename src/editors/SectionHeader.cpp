#include "editors/SectionHeader.h"

#include "style/Drawing.h"
#include "style/StyleSheet.h"

namespace tessarel
{
void paintHeader (juce::Graphics& g, const juce::Component* component, const juce::String& text, juce::Rectangle<float> area,
                  int captionColourId)
{
    g.setColour (component->findColour (StyleSheet::accentTintColourId));
    g.fillRoundedRectangle (area, 4);

    g.setColour (component->findColour (captionColourId));
    g.setFont (uiFont (10).italicised());
    g.drawText (text.toUpperCase(), area.reduced (10, 0), juce::Justification::centred, false);
}

void paintHeader2 (juce::Graphics& g, const juce::Component* component, const juce::String& text, juce::Rectangle<float> area)
{
    g.setGradientFill ({ component->findColour (StyleSheet::outlineColourId), area.getCentre().withY (area.getY()),
                         component->findColour (StyleSheet::panelColourId), area.getTopLeft(), true });
    g.fillRect (area);

    g.setColour (component->findColour (StyleSheet::accentBlend25ColourId));
    g.setFont (uiFont (10).italicised());
    g.drawText (text.toUpperCase(), area, juce::Justification::centred);

    g.setColour (component->findColour (StyleSheet::textColourId).withAlpha (0.5f));
    g.drawLine ({ area.getBottomLeft(), area.getBottomRight() });
}
} // namespace tessarel
