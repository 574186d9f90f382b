#include "ui/mods/InputLevelSlider.h"

#include "style/StyleSheet.h"
#include "ui/Shine.h"

namespace tessarel
{
InputLevelSlider::InputLevelSlider (const AutoMod& mod, SliderStyle style) : Slider (style, NoTextBox), state (mod.getState())
{
    setRange (floorDb, 0);

    if (! isTwoValue())
        setValue (floorDb, juce::dontSendNotification);

    clock.restWhileNothingMoves();
}

bool InputLevelSlider::followLevel()
{
    figures.begin().add (state.inputLevel.load()).add (getScreenPosition());

    for (const auto colourId : { StyleSheet::deepBackgroundColourId, StyleSheet::outlineColourId, StyleSheet::textColourId })
        figures.add (findColour (colourId));

    addMarkFigures (figures);

    if (! figures.changed())
        return false;

    repaint();
    return true;
}

float InputLevelSlider::heightOf (float levelDb)
{
    return std::clamp (1 - levelDb / floorDb, 0.0f, 1.0f);
}

void InputLevelSlider::paint (juce::Graphics& g)
{
    const auto level = heightOf (juce::Decibels::gainToDecibels (state.inputLevel.load()));

    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));
    g.setColour (findColour (StyleSheet::outlineColourId).withAlpha (0.66f));
    g.fillRect (getLocalBounds().toFloat().removeFromBottom (level * (float) getHeight()));

    g.setColour (findColour (StyleSheet::textColourId));
    paintMarks (g);
    shine.paint (g, *this);
}
} // namespace tessarel
