#pragma once

#include "core/ModulatorSet.h"
#include "ui/FW_Slider.h"

namespace tessarel
{
/** A processor's macro knobs, at the left of its rack. Press one to pick it, and the link button to point it at another knob.
    It hears every press in the process. Message thread.
*/
class MetaModPanel final : public ColorShiftingComponent
{
public:
    explicit MetaModPanel (InternalPlugin*);
    ~MetaModPanel() override;

    /** Keeps the knobs if they already stand for the processor's meta modulators. */
    void rebuild();
    bool isUpToDate() const;

    bool isCollapsed() const { return collapseButton.getToggleState(); }
    void updateLinkButtonVisibility();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    /** Null while no knob is picked. */
    AutoMod* getPickedMod() const;

    void followCollapseButton();
    void disarmAll();

    juce::SharedResourcePointer<MySharedData> sharedData;
    InternalPlugin& processor;

    ModulatorSet::List mods;
    juce::OwnedArray<FW_Slider> knobs; ///< One for each of `mods`.
    int focusedIndex = -1;

    juce::TextButton collapseButton { "<<" };
    juce::DrawableButton linkButton { "linkMeta", juce::DrawableButton::ImageFitted };
};
} // namespace tessarel
