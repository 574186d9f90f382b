#include "ui/mods/WaveGenModUI.h"

namespace tessarel
{
WaveGenModUI::WaveGenModUI (WaveGenMod* mod) : AutoModUI (mod), graph (mod->generator)
{
    addKnob (frequency, mod->freq, "Frequency\nAdjust the speed of the LFO.");
    addKnob (amplitude, mod->amp, "Amplitude\nAdjust the depth of the modulation.");
    addKnob (skew, mod->skew, "Skew\nAdjust the symmetry of the waveform.");
    addKnob (phase, mod->phase, "Phase\nAdjust the starting point of the waveform.");
    addKnob (sync, mod->sync, "Sync\nLock the LFO to host tempo.");
    addKnob (range, mod->range, "Range\nAdjust the vertical range of the modulation.");

    graph.linkXY (&mod->freq, &mod->amp);
    addAndMakeVisible (graph);
}

void WaveGenModUI::resized()
{
    auto row = placeGraph (graph, 4, getWidth() - 4);
    const auto knobWidth = row.getWidth() / 4.5f;

    if (knobWidth < 10)
        return;

    for (auto* knob : { &frequency, &amplitude, &skew, &phase })
        place (*knob, row.removeFromLeft (knobWidth));

    row.removeFromLeft (2);
    place (sync, row.removeFromTop (row.getHeight() / 2));
    place (range, row);
}
} // namespace tessarel
