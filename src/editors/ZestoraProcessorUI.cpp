#include "editors/ZestoraProcessorUI.h"

#include "effects/ZestoraProcessor.h"
#include "shell/AP_Editor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
juce::Component* ZestoraProcessor::createNativeUI()
{
    return new ZestoraProcessorUI (this);
}

juce::AudioProcessorEditor* ZestoraProcessor::createEditor()
{
    using namespace juce::Colours;
    const auto plum = red.withRotatedHue (-0.12f).withSaturation (0.6f);

    auto& style = StyleSheet::getDefault();
    style.buildColors (red.withBrightness (0.1f));
    style.setColour (StyleSheet::backgroundColourId, plum.withBrightness (0));
    style.setColour (StyleSheet::panelColourId, plum.withBrightness (0.2f));
    style.setColour (StyleSheet::outlineColourId, plum.withBrightness (0.4f));
    style.setColour (StyleSheet::strongOutlineColourId, orangered.withRotatedHue (-0.12f).withSaturation (0.8f).withBrightness (0.4f));
    style.setColour (StyleSheet::accentColourId, aliceblue);
    style.refreshComponentColors();

    return new AP_Editor (createNativeUI(), *this);
}

ZestoraProcessorUI::ZestoraProcessorUI (ZestoraProcessor* zestora)
    : EffectView (*zestora, ZestoraProcessor::firstGain), eqView (zestora->innerGraphicEQ.createNativeUI()),
      limitSwitch (&zestora->param (ZestoraProcessor::useLimiter)), filterSwitch (&zestora->param (ZestoraProcessor::useFilter))
{
    for (const auto knob : { ZestoraProcessor::q, ZestoraProcessor::mix })
        slider (knob).forceRotary = true;

    addAndMakeVisible (*eqView);
    addAndMakeVisible (limitSwitch);
    addAndMakeVisible (filterSwitch);
    setSize (670, 280);
}

void ZestoraProcessorUI::resized()
{
    // The window lays a band of light over a view's top while the effect is off: the switches stand below it.
    constexpr int gap = 4, switchHeight = 22, bandDepth = 10;
    auto area = getLocalBounds().withTrimmedTop (gap);
    auto column = area.removeFromRight (58).reduced (gap, 0).withTrimmedTop (bandDepth - gap);

    eqView->setBounds (area);
    limitSwitch.setBounds (column.removeFromTop (switchHeight));
    filterSwitch.setBounds (column.removeFromTop (switchHeight));

    const auto knobHeight = (column.getHeight() - 3 * gap) / 2;

    for (const auto knob : { ZestoraProcessor::q, ZestoraProcessor::mix })
        slider (knob).setBounds (column.removeFromTop (gap + knobHeight).withTrimmedTop (gap));
}
} // namespace tessarel
