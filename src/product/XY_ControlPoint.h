#pragma once

#include "product/ColorChanger.h"
#include "product/PointEditing.h"
#include "product/TessarelProcessor.h"
#include "ui/FW_Slider.h"
#include "ui/SmallContainer.h"

namespace tessarel
{
/** The editor of one control point: which parameter it moves, over what range, in what manner and colour. It sets its own
    height, which is less while the point is off. Message thread.
*/
class XY_ControlPoint final : public ColorShiftingComponent,
                              private juce::ChangeListener
{
public:
    XY_ControlPoint (TessarelProcessor&, int pointIndex);
    ~XY_ControlPoint() override;

    void refreshUI();

    /** A range of a parameter as it is written above its slider: "200  -  5.0 kHz". */
    static juce::String describeRange (const MidiParam&, juce::Range<float>);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override { cpChange->select (index); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    std::array<juce::ChangeBroadcaster*, 4> getSources() const;
    void addSwitch (juce::DrawableButton&, bool ControlPoint::*flag);
    void setLinkages();
    void applyRange();

    void refreshLists (const ControlPoint&);
    void refreshColours();
    void refreshRange();

    TessarelProcessor& processor;
    const int index;
    MidiParam& control { processor.getControl (index) };

    const juce::SharedResourcePointer<PointEditingChanges> cpChange;
    const juce::SharedResourcePointer<ColorChanger> myColorChanger;
    juce::Colour pointColour;

    FW_Slider controlKnob { &control };
    juce::ComboBox plugList { "plug" }, paramList { "parameter" };
    juce::Slider rangeSlider { juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox }; ///< Over the Control's positions, 0..1.
    juce::DrawableButton enableButton { "enable", juce::DrawableButton::ImageFitted },
        modeButton { "mode", juce::DrawableButton::ImageFitted }, invertButton { "Invert", juce::DrawableButton::ImageFitted },
        colourButton { "color", juce::DrawableButton::ImageFitted };
    PanelHover hover { *this, PanelHover::Drag::ignored };
};
} // namespace tessarel
