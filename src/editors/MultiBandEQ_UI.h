#pragma once

#include "editors/EffectView.h"
#include "ui/FFTGraphView.h"

namespace tessarel
{
class MultiBandEQProcessor;

/** The four-band EQ's view: the spectrum of its output over a knob for each band. Other views embed it. */
class MultiBandEQ_UI final : public EffectView
{
public:
    explicit MultiBandEQ_UI (MultiBandEQProcessor*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    FFTGraphView spectrum;
    FrameClock clock { *this, 20,
                       [this]
                       {
                           if (! spectrum.hasNewFrame())
                               return false;

                           repaint();
                           return true;
                       } };
};
} // namespace tessarel
