#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/ParamBinding.h"

namespace tessarel
{
/** "Learn" and "Clear" for one parameter, beside its name and what it has learnt. Message thread. */
class MidiLearnerUI final : public ColorShiftingComponent,
                            private juce::ChangeListener
{
public:
    explicit MidiLearnerUI (MidiParam*);

    /** May be null. */
    void setParam (MidiParam*);

    /** Empty without a parameter. */
    juce::String getStatusText() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void addButton (juce::TextButton&, std::function<void (MidiParam&)> action);

    juce::TextButton learnButton { "Learn" }, clearButton { "Clear" };
    ParamBinding param { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnerUI)
};
} // namespace tessarel
