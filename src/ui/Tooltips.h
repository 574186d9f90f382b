#pragma once

#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** A large label that appears under a slider as it moves, with its name and value. Put it on the desktop or into any parent, and
    add it to the sliders as a listener. Message thread.
*/
class Tooltip final : public ColorShiftingComponent,
                      public juce::Slider::Listener,
                      private juce::DeletedAtShutdown
{
public:
    enum Mode
    {
        off = 0,
        followSliders = 1
    };

    explicit Tooltip (Mode initialMode = followSliders) : mode (initialMode) {}

    Mode mode;

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tooltip)
};

/** A panel that shows the tooltip of the last component with one that had the keyboard focus. Message thread. */
class HelpWindow final : public ColorShiftingComponent,
                         private juce::FocusChangeListener
{
public:
    HelpWindow() { juce::Desktop::getInstance().addFocusChangeListener (this); }
    ~HelpWindow() override { juce::Desktop::getInstance().removeFocusChangeListener (this); }

    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics&) override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpWindow)
};
} // namespace tessarel
