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
    /** What its controls need: a row of menus over a row of knobs. */
    static constexpr int naturalWidth = 220, naturalHeight = 80;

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
        // Not paint(): JUCE's own ends the flash of a triggered click there.
        void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

        int channelMode = both;
    };

    explicit FilterBandControls (EvennaEQAP*);
    ~FilterBandControls() override;

    /** Shows the EQ's selected band, if it has one, and binds the knobs to it. */
    void refreshUI();

    /** Offers the types of the selected band's model, keeping the band's own type where the model has it. */
    void topologyChanged();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<FW_Slider, 4> knobs;
    juce::DrawableButton enableButton { "enable", juce::DrawableButton::ImageFitted };
    FW_IconComboBox typeSelector;
    FW_ComboBox topologySelector { "topology" };
    ChannelModeButton channelButton;
    juce::TextButton removeButton { "X" };

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    CreativeFilter* getBand() const;
    void showBand (CreativeFilter&);
    void connectControls();

    /** Handlers that edit the selected band, if there is one, and then bring the curves up to date. A band's own curve is drawn afresh
        only after a change of its type or model.
    */
    std::function<void()> editsBand (std::function<void (CreativeFilter&)>);
    std::function<void()> editsBandResponse (std::function<void (CreativeFilter&)>);

    EvennaEQAP& eq;
    StyleSheet style { StyleSheet::WithoutIcons {} };
    int shownTopology = -1;
    juce::ComponentDragger dragger;
    juce::ComponentBoundsConstrainer constrainer;
};
} // namespace tessarel
