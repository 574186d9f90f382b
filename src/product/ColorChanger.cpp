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

    // The selector covers all but the edge, so the pointer mostly leaves from one of its parts.
    addMouseListener (this, true);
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

/** A pointer that leaves for the bare desktop, or for a window of another program, may come back; one that moves onto another of
    our components has gone elsewhere. The mouse source no longer tells which: it lets go of a window before it enters the next.
*/
void ColorChanger::mouseExit (const juce::MouseEvent& event)
{
    if (isInUse())
        return;

    if (const auto* under = juce::Desktop::getInstance().findComponentAt (event.getScreenPosition());
        under != nullptr && under != this && ! isParentOf (under))
        setVisible (false);
}
} // namespace tessarel
