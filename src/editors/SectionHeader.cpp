#include "editors/SectionHeader.h"

#include "style/Drawing.h"
#include "style/StyleSheet.h"

namespace tessarel
{
void paintHeader (juce::Graphics& g, const juce::Component* component, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (component->findColour (StyleSheet::accentTintColourId));
    g.fillRoundedRectangle (area, 4);

    g.setColour (component->findColour (StyleSheet::accentPaleColourId));
    g.setFont (uiFont (10).italicised());
    g.drawText (text.toUpperCase(), area.reduced (10, 0), juce::Justification::centred, false);
}
} // namespace tessarel
