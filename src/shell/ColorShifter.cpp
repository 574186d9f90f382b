#include "shell/ColorShifter.h"

#include "style/StyleSheet.h"

namespace tessarel
{
ColorShifter::ColorShifter (juce::Colour seed)
{
    const auto setUp = [this] (juce::Slider& slider, double lowest, double highest, float value)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (lowest, highest);
        slider.setValue (value, juce::dontSendNotification);
        slider.onValueChange = [this] { applySeed(); };
        addAndMakeVisible (slider);
    };

    setUp (hue, 0, 1, seed.getHue());
    setUp (saturation, 0.1, 0.66, seed.getSaturation());
    setUp (brightness, 0.05, 0.95, seed.getBrightness());

    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    juce::Desktop::getInstance().addGlobalMouseListener (&pressesElsewhere);
    startTimer (100);
}

ColorShifter::~ColorShifter()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (&pressesElsewhere);
}

void ColorShifter::PressesElsewhere::mouseDown (const juce::MouseEvent& press)
{
    seen = seen || ! (press.originalComponent == &editor || editor.isParentOf (press.originalComponent));
}

void ColorShifter::applySeed()
{
    const auto seed = juce::Colour::fromHSV ((float) hue.getValue(), (float) saturation.getValue(), (float) brightness.getValue(), 1);
    StyleSheet::getDefault().buildColors (seed);
    getTopLevelComponent()->sendLookAndFeelChange();
    juce::NullCheckedInvocation::invoke (onSeedChanged, seed);
}

void ColorShifter::timerCallback()
{
    // The menu that opens the editor gives the focus back to its own button once its window has gone, so the focus
    // alone cannot tell that the user has moved on: a press elsewhere does.
    if (const auto finish = onFinished; finish && pressesElsewhere.seen)
        finish();
}

void ColorShifter::resized()
{
    const auto rowHeight = (float) (getHeight() - 8) / 3;

    for (auto row = 0.5f; auto* slider : sliders)
        slider->setBounds (10, (int) (row++ * rowHeight) + 4, getWidth() - 20, 15);
}

void ColorShifter::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::panelColourId));

    auto hues = juce::ColourGradient::horizontal (juce::Colours::red, 0, juce::Colours::red, (float) getWidth());

    for (int tenth = 1; tenth < 10; ++tenth)
        hues.addColour (tenth / 10.0, juce::Colours::red.withRotatedHue ((float) tenth / 10));

    g.setGradientFill (hues);
    g.fillRect (hue.getX(), hue.getBottom(), hue.getWidth(), 4);

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (12).italicised());

    for (const auto* slider : sliders)
        g.drawText (slider->getName(), slider->getX(), slider->getY() - 14, slider->getWidth(), 12, juce::Justification::centred);

    paintFrame (g);
}

void ColorShifter::paintFrame (juce::Graphics& g)
{
    if (std::min (getWidth(), getHeight()) < 8)
        return;

    const auto isHovered = isMouseOverOrDragging (true), isFocused = hasKeyboardFocus (true);
    const auto top =
        findColour (StyleSheet::outlineColourId).withMultipliedBrightness (0.5f * (isHovered ? 1.2f : 1) * (isFocused ? 1.4f : 1));
    const auto bottom = hueByPosition (findColour (StyleSheet::panelColourId), (float) getWidth())
                            .withMultipliedBrightness ((isHovered ? 1.25f : 1) * (isFocused ? 1.5f : 1));

    g.setGradientFill (juce::ColourGradient::vertical (top, bottom, getLocalBounds()));
    g.drawRect (getLocalBounds(), 2);
}
} // namespace tessarel
