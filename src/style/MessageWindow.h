#pragma once

#include "style/ColorShiftingComponent.h"

namespace tessarel
{

/** Flashes a short notice in the middle of the screen, or of the window that holds `over` while that is showing: a notice
    about a control then stands over the control's window, where the user is looking.

    Any thread but the audio thread may call this; it posts to the message thread and returns at once. Only the message thread
    may give `over`. On a machine without a display the notice is dropped.
*/
void displayMessageWindow (const juce::String& text, const juce::Component* over = nullptr);

/** Lets tests take the notices in place of the window. Null restores the window. Message thread only. */
void setMessageDisplay (std::function<void (const juce::String& text)>);

/** The window behind displayMessageWindow(). It ignores the mouse and the keyboard, shrinks and fades
    over two seconds and then deletes itself. Message thread only.
*/
class DisplayWindow final : public ColorShiftingComponent,
                            private juce::Timer,
                            private juce::DeletedAtShutdown
{
public:
    explicit DisplayWindow (const juce::String& message, bool unused = true);
    ~DisplayWindow() override;

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;
    void appear();

    juce::ComponentAnimator animator;
    const juce::String text;
    float ticks = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayWindow)
};

} // namespace tessarel
