#include "editors/StereoizerUI.h"

#include "effects/StereoizerProcessor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
juce::Component* StereoizerProcessor::createNativeUI()
{
    return new StereoizerUI (this);
}

StereoizerUI::StereoizerUI (StereoizerProcessor* widener)
    : EffectView (*widener), goniometer (widener->scopeQueueLeft, widener->scopeQueueRight)
{
    addAndMakeVisible (goniometer);
    goniometer.toBack();
    setSize (400, 300);
}

void StereoizerUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::backgroundColourId));
}

void StereoizerUI::resized()
{
    goniometer.setBounds (getLocalBounds().reduced (4));

    auto row = getLocalBounds().reduced (10);
    row.removeFromTop (150);
    const auto cellWidth = row.getWidth() / getNumSliders();

    for (int i = 0; i < getNumSliders(); ++i)
        slider (i).setBounds (row.removeFromLeft (cellWidth).reduced (4));
}
} // namespace tessarel
