#pragma once

#include "params/MidiParam.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace tessarel
{
/** The floating picker of a control point's colour. It hides when the mouse moves onto another component or the focus goes elsewhere, and
   sends a change message for each colour picked. All point editors share one, through a juce::SharedResourcePointer. Message thread.
*/
class ColorChanger final : public juce::Component,
                           public juce::ChangeBroadcaster,
                           private juce::ChangeListener,
                           private juce::FocusChangeListener
{
public:
    ColorChanger();
    ~ColorChanger() override;

    void showFor (MidiParam&, juce::Point<int> screenPosition);

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void resized() override { selector.setBounds (getLocalBounds().reduced (4)); }
    void mouseExit (const juce::MouseEvent&) override;
    void focusLost (FocusChangeType) override { hideIfLeft(); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void globalFocusChanged (juce::Component*) override { hideIfLeft(); }
    bool isInUse() const;
    void hideIfLeft();

    juce::WeakReference<MidiParam> targetParameter;
    juce::ColourSelector selector { juce::ColourSelector::showColourAtTop | juce::ColourSelector::showColourspace, 4, 7 };
};
} // namespace tessarel
