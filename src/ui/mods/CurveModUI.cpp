#include "ui/mods/CurveModUI.h"

namespace tessarel
{
CurveModUI::CurveModUI (CurveMod* mod) : AutoModUI (mod), curveEditor (&mod->curve)
{
    addAndMakeVisible (curveEditor);
    addKnob (rate, mod->rate);
    addKnob (depth, mod->depth);
    addKnob (loop, mod->loopMode);
}

void CurveModUI::resized()
{
    auto area = getLocalBounds();
    curveEditor.setBounds (area.removeFromTop (getHeight() * 7 / 10).reduced (5));

    auto row = area.reduced (5);
    const auto knobWidth = row.getWidth() / 3;
    rate.setBounds (row.removeFromLeft (knobWidth));
    depth.setBounds (row.removeFromLeft (knobWidth));
    loop.setBounds (row);
}
} // namespace tessarel
