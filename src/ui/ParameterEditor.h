#pragma once

#include "core/MySharedData.h"
#include "ui/ParamBinding.h"

namespace tessarel
{
/** The MIDI messages that came in last, the newest on top; a click selects one. A low monitor shows only the newest. Message thread. */
class MidiMonitor final : public juce::Component,
                          private juce::Timer
{
public:
    MidiMonitor() { startTimer (100); }

    juce::MidiMessage selected;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void timerCallback() override { repaint(); }

    /** 0 is the newest. */
    juce::MidiMessage getMessage (int age) const;

    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitor)
};

/** Narrows a parameter's range, and teaches it a message picked from a monitor. It does nothing once the parameter has gone.
    Message thread.
*/
class ParameterEditor final : public juce::Component
{
public:
    /** The learnt messages. A click makes one the fine half of a 14-bit pair, or ends that. */
    class MidiMapUI final : public juce::Component,
                            private juce::ChangeListener
    {
    public:
        explicit MidiMapUI (MidiParam* shown) { param.bindTo (shown); }

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

        ParamBinding param { *this };
    };

    explicit ParameterEditor (MidiParam*);

    void resized() override;

private:
    void applyRange();
    void learnSelected();

    const juce::WeakReference<MidiParam> param;
    juce::Slider rangeSlider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox };
    juce::TextButton learnButton { "learn" };
    MidiMonitor monitor;
    MidiMapUI mapView { param };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterEditor)
};
} // namespace tessarel
