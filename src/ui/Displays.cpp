#include "ui/Displays.h"

#include "ui/WindowOwner.h"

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

juce::Component* findActiveWindow()
{
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        return focused->getTopLevelComponent();

    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window->isShowing() && window->getPeer() != nullptr
                                                     && (window->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0)
            return window;

    return nullptr;
}

bool showAsOwnedWindow (juce::Component& component, juce::Component* owner, bool bringToFront)
{
    auto* ownerPeer = owner != nullptr ? owner->getPeer() : nullptr;

    if (ownerPeer == nullptr || ! canSetWindowOwner() || getMainDisplayArea().isEmpty())
        return showAsTemporaryWindow (component);

    // Taken out while it shows, so that its parent hears of it.
    if (auto* parent = component.getParentComponent())
        parent->removeChildComponent (&component);

    // Above its owner only. The window manager reads whose it is as the window is first shown.
    component.setAlwaysOnTop (false);
    component.setVisible (false);
    component.addToDesktop (0);

    if (! setWindowOwner (component.getPeer()->getNativeHandle(), ownerPeer->getNativeHandle()))
    {
        component.removeFromDesktop();
        return showAsTemporaryWindow (component);
    }

    component.setVisible (true);

    if (bringToFront)
    {
        component.toFront (true);
        component.grabKeyboardFocus();
    }

    return true;
}
} // namespace tessarel
