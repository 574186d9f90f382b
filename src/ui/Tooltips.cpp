#include "ui/Tooltips.h"

#include "style/StyleSheet.h"

namespace tessarel
{
void Tooltip::sliderValueChanged (juce::Slider* slider)
{
    constexpr int pixelsPerCharacter = 15;

    if (mode != followSliders)
        return;

    text = slider->getName() + ": " + juce::String (slider->getValue(), 2);

    const auto onScreen = slider->getScreenBounds().getBottomLeft().translated (0, 4);
    setTopLeftPosition (getParentComponent() != nullptr ? getParentComponent()->getLocalPoint (nullptr, onScreen) : onScreen);
    setSize (text.length() * pixelsPerCharacter + 20, 50);
    setVisible (true);
    repaint();
}

void Tooltip::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkblue);
    g.setColour (juce::Colours::gold);
    g.drawRect (getLocalBounds().reduced (2), 2);
    g.setFont (uiFont (30).boldened());
    g.drawText (text, getLocalBounds().reduced (10, 2), juce::Justification::centred, false);
}

//==============================================================================
void HelpWindow::globalFocusChanged (juce::Component* focused)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (focused); client != nullptr && juce::Process::isForegroundProcess())
        if (const auto tip = client->getTooltip(); tip.isNotEmpty())
            text = tip;

    repaint();
}

void HelpWindow::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::backgroundColourId));
    g.setColour (findColour (StyleSheet::textColourId));
    g.drawMultiLineText (text, 10, 20, getWidth() - 20);
}
} // namespace tessarel
