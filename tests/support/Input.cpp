#include "tests/support/Input.h"

#include "style/MessageWindow.h"
#include "style/StyleSheet.h"
#include "tests/support/Waiting.h"

namespace tessarel::test
{
namespace
{
// Events carry a time of their own, so that a slow machine makes no click a long press and a fast one no double click.
juce::int64 eventTimeMs = juce::Time::currentTimeMillis() + 3'600'000;
constexpr int pauseBetweenClicksMs = 2000;

std::vector<juce::AccessibilityHandler*> menuItems()
{
    std::vector<juce::AccessibilityHandler*> items;

    if (auto* menu = juce::Component::getCurrentlyModalComponent())
        for (auto* child : menu->getChildren())
            if (auto* item = child->getAccessibilityHandler(); item != nullptr && item->getRole() == juce::AccessibilityRole::menuItem)
                items.push_back (item);

    return items;
}
} // namespace

TestWindow::TestWindow (juce::Component& content)
{
    StyleSheet::getDefault();

    setOpaque (true);
    setBounds (content.getBounds().withPosition (100, 100));
    content.setTopLeftPosition (0, 0);
    addAndMakeVisible (content);
    setVisible (true);
    addToDesktop (0);
    toFront (true);
    deliverMessages();
}

void TestWindow::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::backgroundColourId));
}

void TestWindow::childBoundsChanged (juce::Component* child)
{
    if (child != nullptr)
        setSize (child->getRight(), child->getBottom());
}

//==============================================================================
Mouse::Mouse (juce::Component& relativeTo) : origin (&relativeTo), centre (relativeTo.getLocalBounds().getCentre()) {}

void Mouse::send()
{
    if (origin != nullptr && origin->getPeer() != nullptr)
        peer = origin->getPeer();

    juce::ModifierKeys::currentModifiers = held;

    if (juce::ComponentPeer::isValidPeer (peer))
        peer->handleMouseEvent (juce::MouseInputSource::mouse, peer->globalToLocal (screenPosition), held,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++eventTimeMs);
}

void Mouse::moveTo (Point position)
{
    if (origin != nullptr)
        screenPosition = origin->localPointToGlobal (position.toFloat());

    // JUCE asks the system where the pointer is when it decides whether a component is hovered.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (screenPosition);
    send();
}

void Mouse::press (Point position, int modifiers)
{
    eventTimeMs += pauseBetweenClicksMs;
    moveTo (position);

    held = Keys (modifiers).isAnyMouseButtonDown() ? modifiers : modifiers | Keys::leftButtonModifier;
    send();
}

void Mouse::release()
{
    held = held.withoutMouseButtons();
    send();
    juce::ModifierKeys::currentModifiers = held = {};
}

void Mouse::click (Point position, int modifiers)
{
    press (position, modifiers);
    release();
}

void Mouse::doubleClick (Point position)
{
    click (position);
    eventTimeMs -= pauseBetweenClicksMs;
    click (position);
}

void Mouse::drag (Point from, Point to, int modifiers)
{
    press (from, modifiers);
    moveTo ((from + to) / 2);
    moveTo (to);
    release();
}

void Mouse::turnWheel (Point position, float deltaY)
{
    moveTo (position);
    peer->handleMouseWheel (juce::MouseInputSource::mouse, peer->globalToLocal (screenPosition), ++eventTimeMs, { .deltaY = deltaY });
}

//==============================================================================
bool pressKey (juce::Component& component, const juce::KeyPress& key)
{
    const auto wasUsed = component.getPeer()->handleKeyPress (key);
    deliverMessages();
    return wasUsed;
}

void releaseKeys (juce::Component& component)
{
    component.getPeer()->handleKeyUpOrDown (false);
    deliverMessages();
}

void typeText (juce::Component& component, const juce::String& text)
{
    for (const auto character : text)
        pressKey (component, { (int) character, {}, character });
}

juce::StringArray openMenuItems()
{
    juce::StringArray titles;

    for (auto* item : menuItems())
        titles.add (item->getTitle());

    return titles;
}

bool chooseMenuItem (int index)
{
    const auto items = menuItems();

    if (! juce::isPositiveAndBelow (index, items.size()))
        return false;

    const auto& actions = items[(size_t) index]->getActions();

    if (actions.invoke (juce::AccessibilityActionType::showMenu))
        return true;

    if (! actions.invoke (juce::AccessibilityActionType::press))
        return false;

    deliverMessages();
    return true;
}

bool chooseMenuItem (const juce::String& title)
{
    return chooseMenuItem (openMenuItems().indexOf (title));
}

void dismissMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    deliverMessages();
}

bool waitForNotice (const juce::String& text)
{
    return waitUntil (
        [&]
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* notice = dynamic_cast<DisplayWindow*> (desktop.getComponent (i)); notice != nullptr && notice->getText() == text)
                    return true;

            return false;
        });
}
} // namespace tessarel::test
