#pragma once

#include "editors/EffectView.h"
#include "editors/FilterGraph.h"
#include "ui/FW_Button.h"
#include "ui/mods/WaveGeneratorGraph.h"

namespace tessarel
{
class ReverbProcessor;

/** The reverb's view: five knobs for the room, and the filter and its LFO, which go grey with the filter's switch. */
class Reverb_Editor final : public EffectView
{
public:
    explicit Reverb_Editor (ReverbProcessor*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void refreshUI() override;

    WaveGeneratorGraph lfoGraph;
    FilterGraph filterGraph;
    FW_Button filterButton;
};
} // namespace tessarel
