#pragma once

#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** The row of a preset or an audio clip in the preset browser. Dragging it offers the entry's path or link. Message thread. */
class PresetItem final : public ColorShiftingComponent,
                         public juce::DragAndDropContainer,
                         private juce::Timer
{
public:
    static constexpr int height = 20;

    PresetItem() = default;

    void setItem (const juce::ValueTree& entry, int positionInList, bool shouldBeSelected);
    const juce::ValueTree& getItem() const noexcept { return item; }
    int getPositionInList() const noexcept { return position; }

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    static constexpr int hoverFadeSteps = 50;

    void timerCallback() override;
    juce::Colour getBackground() const;
    void paintTags (juce::Graphics&);
    juce::Image createDragImage() const;

    juce::ValueTree item;
    int position = 0, hoverFade = hoverFadeSteps;
    bool isSelected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetItem)
};
} // namespace tessarel
