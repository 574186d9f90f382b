#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/FrameClock.h"

namespace tessarel
{
class InternalPlugin;

/** The floating frame of a secondary panel, with a title bar and a close button. Create it with `new`, as a rule through showPanel().

    It deletes itself and its content when closed, or when the content hides itself. It becomes a desktop window of its own when
    its title bar is dragged or the application loses the focus, so that it is not lost behind the host. There it stays above the
    window that it was shown over, and only above that. Message thread.
*/
class SettingsWindow final : public ColorShiftingComponent,
                             private juce::ComponentListener,
                             private juce::DeletedAtShutdown
{
public:
    /** Takes ownership of the content, which is drawn at `scale` times the desktop's scale. */
    SettingsWindow (const juce::String& title, juce::Component* content, float scale);
    ~SettingsWindow() override;

    juce::Component& getContent() const noexcept { return *content; }

    /** Makes it a window of its own, in front and with the keyboard focus. */
    void placeOnDesktop();

    /** Deletes, at once, every panel that is on the desktop or in a Screen. */
    static void closeAllSettingsWindows();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void componentVisibilityChanged (juce::Component&) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    void moveOntoDesktop (bool bringToFront);
    juce::Rectangle<int> getWantedSize() const;
    void leaveIfFocusIsLost();

    const juce::String title;
    const std::unique_ptr<juce::Component> content;
    const float scale;

    juce::TextButton closeButton { "X" };
    juce::DrawableButton desktopButton { "Desktop", juce::DrawableButton::ImageFitted };
    juce::ComponentDragger dragger;
    bool isDragging = false;
    FrameClock focusClock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsWindow)
};

/** Opens `content` in a SettingsWindow inside a Screen. The result may be gone after any message: keep it only in a SafePointer. */
SettingsWindow& showPanel (const juce::String& title, std::unique_ptr<juce::Component> content, float scale = 1.25f);

/** The same, for content that refers to a processor: the panel is closed when that is deleted. */
SettingsWindow& showPanelFor (const InternalPlugin&, const juce::String& title, std::unique_ptr<juce::Component> content);
} // namespace tessarel
