#include "product/ColorChanger.h"

#include "ui/Displays.h"

namespace tessarel
{
ColorChanger::ColorChanger()
{
    addAndMakeVisible (selector);
    setOpaque (true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setSize (200, 200);

    selector.addChangeListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

ColorChanger::~ColorChanger()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void ColorChanger::showFor (MidiParam& param, juce::Point<int> screenPosition)
{
    targetParameter = &param;
    selector.setCurrentColour (param.getParam()->getColor(), juce::dontSendNotification);
    setTopLeftPosition (screenPosition);
    setVisible (true);
    showAsTemporaryWindow (*this);
}

void ColorChanger::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (targetParameter == nullptr)
        return;

    targetParameter->getParam()->setColor (selector.getCurrentColour());
    sendChangeMessage();
}

void ColorChanger::hideIfLeft()
{
    if (! isMouseOver (true) && ! hasKeyboardFocus (true))
        setVisible (false);
}
} // namespace tessarel
