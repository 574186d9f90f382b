#pragma once

#include "ui/ParamBinding.h"

namespace tessarel
{
class FW_Slider;

/** The caption of an FW_Slider: the name at rest, and the value for a moment after a change. Message thread. */
class NameAndValueLabel final : public juce::Label,
                                private juce::Timer,
                                private juce::ChangeListener
{
public:
    NameAndValueLabel (FW_Slider&, const juce::String& name);

    /** Follows the parameter that the slider is bound to now. */
    void refreshSliderLink();

    /** Sets the text shown at rest. */
    void setName (const juce::String&) override;

    juce::String getCurrentValueString() const;

    /** Shows the value in place of the name for that long. */
    void showValue (int milliseconds = 500);

    void paint (juce::Graphics&) override;

    /** Whether a fader's caption must break at a space to be read in that width: on one line it would be cut short. */
    static bool needsTwoLines (const juce::String& caption, int width);

    /** px: two lines of the smaller font that a fader's caption takes when it needs them, and the gap between them. */
    static constexpr int twoLineHeight = 22;

private:
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void editorShown (juce::TextEditor*) override;

    void paintAlongVerticalBar (juce::Graphics&);
    void paintInTwoLines (juce::Graphics&);
    void paint_as_label (juce::Graphics&, juce::Colour);

    FW_Slider& slider;
    ParamBinding listenedParam { *this };
    float cachedValue = -1.0f; ///< The position last seen, to tell a change of value from other changes.
};
} // namespace tessarel
