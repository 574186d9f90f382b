#pragma once

#include "params/ParamLinkableComponent.h"
#include "style/ColorShiftingComponent.h"
#include "ui/FrameClock.h"
#include "ui/FrameFigures.h"
#include "ui/KnobArtwork.h"
#include "ui/NameAndValueLabel.h"
#include "ui/ParamGesture.h"

namespace tessarel
{
class MySharedData;

/** The control of a parameter: a knob, a bar when it is wide or tall, a fader, or a switch for a parameter of two states.

    It holds no value, and does nothing once its parameter has gone. Drag to change the value, with a modifier key for a tenth of the
    speed; double-click to type it; option-click to reset it; command-click for its modulators; right-click for its menu. Message thread.
*/
class FW_Slider : public ColorShiftingComponent,
                  public juce::ChangeListener,
                  public ParamLinkableComponent,
                  public juce::SettableTooltipClient,
                  private juce::Label::Listener
{
public:
    enum class Shape
    {
        knob,
        wide,
        tall
    };

    explicit FW_Slider (MidiParam* = nullptr);
    ~FW_Slider() override;

    // Set these before giving the slider its bounds.
    bool forceRotary = false; ///< Stay a knob, with the label below, whatever the proportions.
    bool labelStyle = false;  ///< Show only the name and the value.
    /** Pixels that a knob's caption keeps clear at either side, where knobs stand edge to edge: a long name is squeezed or cut
        short before it meets the next knob's. The caption stays centred, so one that fits is drawn where it always was.
    */
    int captionMargin = 0;
    juce::Slider::SliderStyle sliderStyle = juce::Slider::RotaryHorizontalVerticalDrag; ///< Any other style gives a fader.

    /** With `refreshName` the slider takes the parameter's display name. */
    void setMidiParam (MidiParam*, bool refreshName = false);
    MidiParam* getMidiParam() const noexcept { return param; }

    /** Makes the parameter share another value. With null the caption goes back to the parameter's display name. */
    void referTo (ParameterValueObject*);

    void refreshUI();

    /** The slider is usable exactly while its parameter is enabled, which it follows at all times, and its view lets it be: so a
        view that switches a knob off (say, release while the release is automatic) greys it without touching the parameter.
    */
    void setEnabledByView (bool);

    /** The caption is the component's name or, when that is empty, the parameter's display name. Call this after setName(). */
    void refreshLabel();
    void hideLabels();
    NameAndValueLabel& getLabel() noexcept { return label; }

    /** Moves the parameter to where `value` lies in its maximum range, measured without skew. */
    void setValue (const juce::var& value, juce::NotificationType = juce::sendNotification);

    /** Sets a position and returns the real value that results. */
    double snapValue (double position, juce::Slider::DragMode);

    double valueToProportionOfLength (double value) const;
    double proportionOfLengthToValue (double position) const;
    void setSkewFactor (double);
    void toggleInverted();

    juce::String getCustomPrefix() const;
    juce::String getUnits() const;

    bool isButtonMode() const;
    /** A switch in a row of knobs (`forceRotary`) is captioned below, where they are, rather than above its icon. */
    bool isSwitchAmongKnobs() const;
    bool isRotaryFamily() const noexcept { return sliderStyle == juce::Slider::RotaryHorizontalVerticalDrag; }
    Shape getShape() const noexcept;
    const KnobArtwork& getArtwork() const noexcept { return artwork; }

    /** Turns drawing that runs left to right so that it runs up a component of that height. */
    static juce::AffineTransform upwards (int height);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void focusLost (FocusChangeType) override;
    void enablementChanged() override;
    void colourChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

protected:
    juce::SharedResourcePointer<MySharedData> sharedData;

private:
    class Painter;

    void labelTextChanged (juce::Label*) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    bool isOperable() const;
    void followParamState();
    void layOutLabel();
    bool onFrame();
    void applyPointer (const juce::MouseEvent&);
    void endDrag();
    void enterValue (const juce::String& text);

    void showMenu (juce::PopupMenu, void (FW_Slider::*onChoice) (int id));
    void showParamMenu();
    void showValueNameMenu();
    void myMenuCallback (int id);
    void chooseValueName (int id);

    ParamBinding param { *this };
    KnobArtwork artwork;
    NameAndValueLabel label { *this, "name" };
    bool showLabel = true;
    juce::String textBeforeEditing;

    std::optional<ParamGesture> drag;
    float valueAtMouseDown = 0.0f;
    bool pressWasEdit = false; ///< As opposed to a reset, a link or a click for a menu.

    FrameFigures figures; ///< What a frame looks at.
    bool enabledByView = true;
    FrameClock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FW_Slider)
};
} // namespace tessarel
