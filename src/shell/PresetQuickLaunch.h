#pragma once

#include "style/ColorShiftingComponent.h"

namespace tessarel
{
class InternalPlugin;

/** A row of favourite presets, as many as fit. Message thread. */
class PresetQuickLaunch final : public ColorShiftingComponent,
                                private juce::ChangeListener
{
public:
    /** A click stores the current preset in an empty slot and loads a filled one's. A click on the "x" empties it. */
    class PresetButton final : public ColorShiftingComponent
    {
    public:
        PresetButton (InternalPlugin&, int slot);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseMove (const juce::MouseEvent&) override { repaint(); }

    private:
        bool isOverCross (int x) const { return x > getWidth() - 25; }

        InternalPlugin& processor;
        const int slot;
    };

    explicit PresetQuickLaunch (InternalPlugin&);
    ~PresetQuickLaunch() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    InternalPlugin& processor;
    juce::OwnedArray<PresetButton> slots;
};
} // namespace tessarel
