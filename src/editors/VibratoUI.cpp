#include "editors/VibratoUI.h"

#include "effects/VibratoProcessor.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum VibratoProcessor::Param;
} // namespace

juce::Component* VibratoProcessor::createNativeUI()
{
    return new VibratoUI (this);
}

juce::AudioProcessorEditor* VibratoProcessor::createEditor()
{
    auto editor = createSeededEditor (*this, darkSeed (juce::Colours::aquamarine), 600, 300);
    editor->layout.showRecMods (false);
    return editor.release();
}

VibratoUI::VibratoUI (VibratoProcessor* vibrato) : EffectView (*vibrato), graph (vibrato->lfo.generator)
{
    graph.displayQueue = vibrato->lfo.scopeQueue;
    graph.linkXY (&vibrato->param (freq), &vibrato->param (depth));
    addAndMakeVisible (graph);
    setSize (450, 200);
}

void VibratoUI::resized()
{
    const auto half = getHeight() / 2;

    graph.setBounds (0, 0, getWidth(), half);
    placeInRow ({ mix, freq, delay, depth, skew }, { 0, half + 4, getWidth() / 5, half - 8 });
}
} // namespace tessarel
