#pragma once

#include "shell/EffectSelector.h"
#include "ui/FW_Button.h"
#include "ui/FW_Slider.h"
#include "ui/PresetsComboBox.h"
#include "ui/SmallContainer.h"

namespace tessarel
{
/** The strip of one chain slot: its effect and preset, its switches and its first six parameters. An empty slot shows only the
    effect chooser. Message thread.
*/
class EffectControl final : public ColorShiftingComponent,
                            private juce::ChangeListener
{
public:
    explicit EffectControl (PluginReferencer::Ptr);
    ~EffectControl() override;

    const PluginReferencer::Ptr slot;

    /** Its action is the owner's to set. */
    juce::TextButton removeButton { "X" };

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void addIconButton (juce::DrawableButton&, const juce::Drawable& icon, const juce::String& tooltip, int connectedEdges);
    void refreshUI();
    void bindKnobs();

    EffectSelector effectPicker { slot };
    PresetsComboBox presetPicker { slot.get() };
    FW_Button enabledButton { &slot->getEffect().enabledParam }, liveButton { &slot->getEffect().liveParam };
    juce::DrawableButton viewButton { "view", juce::DrawableButton::ImageFitted },
        browseButton { "browse presets", juce::DrawableButton::ImageFitted };
    std::array<FW_Slider, 6> knobs;
    PanelHover hover { *this };
};
} // namespace tessarel
