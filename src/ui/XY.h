#pragma once

#include "host/EffectsReferencer.h"
#include "ui/FW_Slider.h"

namespace tessarel
{
/** A pad on which the pointer sets two parameters: its own, any two given to it, or the first two of a chain. The sliders along its
    edges only display. Message thread.
*/
class XY final : public ColorShiftingComponent,
                 private juce::ChangeListener
{
public:
    XY();
    ~XY() override;

    /** Follows a chain; null to stop. */
    void setFXRef (EffectsReferencer*);
    void refreshUI();

    void linkXY (MidiParam* x, MidiParam* y);

    /** From a position in pixels. */
    void setXY (float x, float y);

    /** Null once a parameter of someone else's has gone. */
    MidiParam* getXParam() const noexcept { return xAxis.param; }
    MidiParam* getYParam() const noexcept { return yAxis.param; }

    /** True while the pointer is held on the pad. */
    juce::Value pressed { juce::var (false) };

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent& e) override { setXY (e.position.x, e.position.y); }
    void mouseUp (const juce::MouseEvent&) override;

private:
    struct Axis
    {
        Axis (XY&, const juce::String& name);

        void bindTo (MidiParam*);
        void moveTo (float position);

        std::unique_ptr<MidiParam> ownParam;
        ParamBinding param;
        FW_Slider slider;
        std::optional<ParamGesture> gesture;
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    EffectsReferencer::Ptr effects;
    Axis xAxis { *this, "X" }, yAxis { *this, "Y" };
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XY)
};
} // namespace tessarel
