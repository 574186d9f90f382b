#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Works a view as a user does. Events enter at the window, so JUCE's own hit testing, focus and modal state apply. */

namespace tessarel::test
{
/** A window in Tessarel's look that shows a component, at the size it has, for as long as this lives. Like a host's window, it
    takes the size of the component when that grows or shrinks.
*/
class TestWindow final : public juce::Component
{
public:
    explicit TestWindow (juce::Component& content);

    void paint (juce::Graphics&) override;
    void childBoundsChanged (juce::Component*) override;
};

/** The pointer. Positions are relative to the component it is made for, which must be in a window. */
class Mouse
{
public:
    using Point = juce::Point<int>;
    using Keys = juce::ModifierKeys;

    explicit Mouse (juce::Component& relativeTo);

    /** A move, or a drag while a button is down. */
    void moveTo (Point);

    /** `modifiers` are flags of juce::ModifierKeys, held until the release. The button is the left unless they name one. */
    void press (Point, int modifiers = 0);
    void release();

    void click (Point, int modifiers = 0);
    void click (int modifiers = 0) { click (centre, modifiers); }
    void rightClick() { click (Keys::rightButtonModifier); }
    void doubleClick (Point);
    void doubleClick() { doubleClick (centre); }
    void drag (Point from, Point to, int modifiers = 0);
    void turnWheel (Point, float deltaY);

private:
    void send();

    juce::Component::SafePointer<juce::Component> origin;
    juce::ComponentPeer* peer = nullptr;
    Point centre;
    juce::Point<float> screenPosition;
    Keys held;
};

/** Sends a key to the window of a component; it goes to whatever has the focus there. Returns whether it was used. */
bool pressKey (juce::Component& inWindowOf, const juce::KeyPress&);
void typeText (juce::Component& inWindowOf, const juce::String&);

/** Tells the window of a component that keys have been let go, as it does at every release. None is held down on the test display. */
void releaseKeys (juce::Component& inWindowOf);

/** The titles of the enabled items of the innermost open pop-up menu; none when no menu is open. */
juce::StringArray openMenuItems();

/** Opens the sub-menu of that item, or chooses it and delivers the result. False when it cannot be chosen. */
[[nodiscard]] bool chooseMenuItem (const juce::String& title);
[[nodiscard]] bool chooseMenuItem (int index);
void dismissMenus();

/** The first descendant of a type, and of a name if one is given. */
template <typename Type = juce::Component>
Type* findChild (juce::Component& parent, const juce::String& name = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<Type*> (child); match != nullptr && (name.isEmpty() || child->getName() == name))
            return match;

        if (auto* descendant = findChild<Type> (*child, name))
            return descendant;
    }

    return nullptr;
}

/** The frontmost desktop window of a type. */
template <typename Type>
Type* findWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* match = dynamic_cast<Type*> (desktop.getComponent (i)))
            return match;

    return nullptr;
}

/** Waits until displayMessageWindow() has put that text on the screen. */
[[nodiscard]] bool waitForNotice (const juce::String& text);
} // namespace tessarel::test
