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
    selector.setCurrentColour (param.getParam()->getColor(), juce::sendNotification);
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

bool ColorChanger::isInUse() const
{
    return isMouseOver (true) || hasKeyboardFocus (true);
}

void ColorChanger::hideIfLeft()
{
    if (! isInUse())
        setVisible (false);
}

/** A pointer that leaves for the bare desktop may come back; one that moves onto another component has gone elsewhere. */
void ColorChanger::mouseExit (const juce::MouseEvent&)
{
    if (isInUse())
        return;

    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (auto* under = source.getComponentUnderMouse(); under != nullptr && under != this && under->getParentComponent() != this)
            setVisible (false);
}
} // namespace tessarel
