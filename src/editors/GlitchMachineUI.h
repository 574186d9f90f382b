#pragma once

#include "editors/ChanceSequenceUI.h"
#include "editors/EffectView.h"
#include "editors/FilterGraph.h"
#include "editors/StutterViewer.h"
#include "ui/LevelIndicators.h"
#include "ui/mods/ADSR_UI.h"
#include "ui/mods/WaveGeneratorGraph.h"

namespace tessarel
{
class GlitchProcessor;

/** The glitch machine's view. Between its two meters: the input, the chances and the knobs, then the LFO, the filter and the envelope. */
class GlitchMachineUI final : public EffectView
{
public:
    explicit GlitchMachineUI (GlitchProcessor*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void addMeter (AudioLevelIndicator&, MidiParam& volume, const juce::String& caption);
    void layOutCentre (int left, float width);
    void layOutSide (int left, int width);
    void paintHeader (juce::Graphics&, const juce::String& text, int firstKnob, int lastKnob) const;

    StutterViewer inputView;
    ChanceSequenceUI sequenceView;
    AudioLevelIndicator thruMeter, glitchMeter;
    FilterGraph filterGraph;
    WaveGeneratorGraph lfoGraph;
    ADSR_ControlUI envelopeEditor;
};
} // namespace tessarel
