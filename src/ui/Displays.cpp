#include "ui/Displays.h"

namespace tessarel
{
namespace
{
juce::Rectangle<int> areaOf (const juce::Displays::Display* display)
{
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}
} // namespace

juce::Rectangle<int> getMainDisplayArea()
{
    return areaOf (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay());
}

juce::Rectangle<int> getMonitorArea (const juce::Component& component)
{
    return areaOf (juce::Desktop::getInstance().getDisplays().getDisplayForRect (component.getScreenBounds()));
}

bool showAsTemporaryWindow (juce::Component& component)
{
    if (getMainDisplayArea().isEmpty())
        return false;

    component.setVisible (true);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.toFront (true);
    component.grabKeyboardFocus();
    return true;
}
} // namespace tessarel
