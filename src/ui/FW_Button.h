#pragma once

#include "params/ParamLinkableComponent.h"
#include "style/ColorShiftingComponent.h"
#include "ui/ParamBinding.h"
#include "ui/ParamGesture.h"

namespace tessarel
{
class MySharedData;

/** The on/off control of a parameter, showing its icon or else its name. A click toggles the parameter or, if that is momentary,
    holds it at 1. Learnt keys are the editor's business, not the button's. Message thread.
*/
class FW_Button : public ColorShiftingComponent,
                  public juce::ChangeListener,
                  public juce::SettableTooltipClient,
                  public juce::KeyListener,
                  public ParamLinkableComponent
{
public:
    /** Leaves the parameter as it is: see setAsButton(). */
    explicit FW_Button (MidiParam*);
    ~FW_Button() override;

    /** Rebinds the button and makes the parameter a switch. Null unbinds it. */
    void setMidiParam (MidiParam*);

    /** Never null: an unbound button makes a parameter of its own. */
    MidiParam* getMidiParam();

    /** Makes the parameter a switch of that kind. */
    void setAsButton (bool momentary);

    /** Flags of juce::Button::ConnectedEdgeFlags. Any of them squares the corners. */
    void setConnectedEdges (int flags);

    void refreshUI();

    /** How wide the button must be at that height to show its parameter's name whole, when it has no icon. */
    int getWidthToShowName (int height) const;

    void addShortcut (const juce::KeyPress&);
    void waitForKeyPress();

    /** Called after a press has set the parameter. */
    std::function<void()> onClick;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }

protected:
    ParamBinding param { *this };
    juce::Array<juce::KeyPress> shortcuts;
    bool waitingForKey = false;

private:
    void release();
    void refreshHalo();
    void listenForKeysOn (juce::Component*);
    juce::Colour getInkColour (bool isOn, bool hasIcon) const;

    juce::SharedResourcePointer<MySharedData> sharedData;
    std::unique_ptr<MidiParam> ownParam;
    std::optional<ParamGesture> press;
    juce::GlowEffect glow;
    SafePointer<juce::Component> keySource;

    /** Automation ends when the host stops moving the parameter, which sends no change message. */
    juce::TimedCallback automationWatch { [this] { refreshHalo(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FW_Button)
};
} // namespace tessarel
