#pragma once

#include "ui/mods/ADSR_UI.h"
#include "ui/mods/AutoModUI.h"
#include "ui/mods/InputLevelSlider.h"

namespace tessarel
{
/** The editor of an envelope in the rack: its graph and knobs, and the input level at which it starts. Message thread. */
class ADSRModUI final : public AutoModUI
{
public:
    class TriggerLevel final : public InputLevelSlider
    {
    public:
        explicit TriggerLevel (ADSRMod*);

    private:
        void valueChanged() override;
        void paintMarks (juce::Graphics&) override;
        void addMarkFigures (FrameFigures& figures) const override { figures.add (mod.triggerLevel.load()); }

        ADSRMod& mod;
    };

    explicit ADSRModUI (ADSRMod*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    ADSR_GenGraph graph;
    std::array<FW_Slider, 4> knobs;
    TriggerLevel trigger;
};
} // namespace tessarel
