#include "ui/mods/ADSRModUI.h"

#include "style/StyleSheet.h"

namespace tessarel
{
ADSRModUI::TriggerLevel::TriggerLevel (ADSRMod* envelope) : InputLevelSlider (*envelope, LinearVertical), mod (*envelope)
{
    setTooltip ("Input Trigger Threshold: Adjust the level required to trigger the envelope.");
}

void ADSRModUI::TriggerLevel::valueChanged()
{
    if (isMouseButtonDown (true))
        mod.triggerLevel = juce::Decibels::decibelsToGain ((float) getValue());
}

void ADSRModUI::TriggerLevel::paintMarks (juce::Graphics& g)
{
    const auto y = (1 - heightOf (juce::Decibels::gainToDecibels (mod.triggerLevel.load()))) * (float) getHeight();
    g.drawLine (2, y, (float) getWidth() - 2, y, 4.5f);
}

//==============================================================================
ADSRModUI::ADSRModUI (ADSRMod* mod) : AutoModUI (mod), graph (mod), trigger (mod)
{
    addAndMakeVisible (graph);
    addEnvelopeKnobs (*this, knobs, *mod);
    addAndMakeVisible (trigger);

    knobs[0].setTooltip ("Attack Time\nhow quickly the sound builds");
    knobs[1].setTooltip ("Decay Time\nhow quickly the sound falls back");
    knobs[2].setTooltip ("Sustain Level\nhow loud this is when held");
    knobs[3].setTooltip ("Release Time\nhow quickly the sound fades away");
}

void ADSRModUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (11).italicised());
    g.drawText ("Hit", trigger.getBounds().withY (0).withHeight (20), juce::Justification::centred);
}

void ADSRModUI::resized()
{
    trigger.setBounds (2, 22, std::min (getWidth() / 10, 20) - 8, getHeight() - 26);

    const auto left = trigger.getRight() + 8;
    auto row = placeGraph (graph, left, getWidth()).withLeft ((float) left);

    for (auto& knob : knobs)
        place (knob, row.removeFromLeft ((float) (graph.getWidth() / 4)));
}
} // namespace tessarel
