#pragma once

#include "ui/FW_Button.h"

namespace tessarel
{
/** A button in two halves. The left one presses the parameter, and has a play symbol that lights up; the right one shows the
    parameter's icon, and only calls onClick. Message thread.
*/
class TriggerButton final : public FW_Button,
                            private juce::Timer
{
public:
    explicit TriggerButton (MidiParam*);

    /** Takes the play symbol's place while the button is at rest. */
    juce::Path symbol;
    float symbolFraction = 0.4f;

    /** Asked at every repaint, 15 times a second. Either may be empty. */
    std::function<bool()> isActive = [] { return false; };
    std::function<bool()> isTriggered = [] { return false; };

    /** Takes the button's colours from its parameter's. */
    void refreshColorsByState (bool on);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void timerCallback() override { repaint(); }

    juce::Path fitLeft (juce::Path, float fraction, float inset) const;
    void paintSymbol (juce::Graphics&, juce::Colour, bool isCovered) const;
    void paintHalves (juce::Graphics&, juce::Colour, bool isLit);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggerButton)
};
} // namespace tessarel
