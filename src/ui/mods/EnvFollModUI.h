#pragma once

#include "mods/EnvFollMod.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"
#include "ui/mods/AutoModUI.h"
#include "ui/mods/InputLevelSlider.h"

namespace tessarel
{
/** The editor of an envelope follower. Message thread. */
class EnvFollModUI final : public AutoModUI
{
public:
    /** The level and the envelope that follows it, scrolling by two pixels a frame. */
    class HistGraph final : public SyncRepaintComponent
    {
    public:
        explicit HistGraph (EnvFollMod*);

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        bool hasNewFrame() override;
        void advance();

        const AutoMod::ModState& state;
        juce::Image history { juce::Image::RGB, 100, 50, true };
        float lastEnvelope = 0.0f, lastLevel = 0.0f;
        FrameFigures figures;
        int advancesSinceChange = 0;

        CachedShine shine;
    };

    /** Sets the window of input levels that the follower maps onto its output. */
    class RangeTrigger final : public InputLevelSlider
    {
    public:
        explicit RangeTrigger (EnvFollMod*);

        /** Moves the handles to the modulator's window. Returns whether they moved. */
        bool refreshUI();

    private:
        void valueChanged() override;
        void paintMarks (juce::Graphics&) override;

        EnvFollMod& mod;
    };

    explicit EnvFollModUI (EnvFollMod*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    FW_Slider attack, release, attackSlope, releaseSlope, hold;
    HistGraph graph;
    RangeTrigger window;
    FrameClock clock { *this, 5.0, [this] { return window.refreshUI(); } }; ///< A load changes the window in place.
};
} // namespace tessarel
