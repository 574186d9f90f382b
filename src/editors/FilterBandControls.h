#pragma once

#include "style/StyleSheet.h"
#include "ui/FW_ComboBox.h"
#include "ui/FW_IconComboBox.h"
#include "ui/FW_Slider.h"

namespace tessarel
{
class CreativeFilter;
class EvennaEQAP;

/** The controls of a filter EQ's selected band, on a strip that can be dragged about its parent. The EQ outlives it. Message thread. */
class FilterBandControls final : public ColorShiftingComponent,
                                 private juce::ChangeListener
{
public:
    /** Two overlapping circles, lit for the channels that are filtered. */
    struct ChannelModeButton final : juce::TextButton
    {
        enum Mode
        {
            left,
            right,
            both
        };

        ChannelModeButton() : TextButton ("channelMode") {}
        void paint (juce::Graphics&) override;

        int channelMode = both;
    };

    explicit FilterBandControls (EvennaEQAP*);
    ~FilterBandControls() override;

    void refreshUI();

    void mouseDown (const juce::MouseEvent& e) override { dragger.startDraggingComponent (this, e); }
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    FW_IconComboBox typeSelector;
    FW_ComboBox topologySelector { "topology" };

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    CreativeFilter* getBand() const;
    void showBand (CreativeFilter&);
    void topologyChanged (CreativeFilter&);
    void connectControls();

    /** A handler that edits the selected band, if there is one, and brings the curves up to date. */
    std::function<void()> editsBand (std::function<void (CreativeFilter&)>);

    EvennaEQAP& eq;
    StyleSheet style { StyleSheet::WithoutIcons {} };
    std::array<FW_Slider, 4> knobs;
    juce::DrawableButton enableButton { "enable", juce::DrawableButton::ImageFitted };
    ChannelModeButton channelButton;
    juce::TextButton removeButton { "X" };
    int shownTopology = -1;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
};
} // namespace tessarel
