#pragma once

#include "editors/EffectView.h"
#include "editors/FilterGraph.h"
#include "ui/Goniometer.h"
#include "ui/mods/WaveGeneratorGraph.h"

namespace tessarel
{
class BitCrusherProcessor;

/** The bit crusher's view: a goniometer that is a pad for bits and rate, and the noise's filter and LFO. Its compact form is the
    goniometer.
*/
class BitCrusherUI final : public EffectView
{
public:
    explicit BitCrusherUI (BitCrusherProcessor*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void refreshUI() override;
    void addNoiseButton();
    void layOutFilter (int left, int width);

    BitCrusherProcessor& crusher;
    const std::unique_ptr<FilterGraph> filterGraph;
    WaveGeneratorGraph lfoGraph;
    Goniometer goniometer;
    juce::DrawableButton noiseButton { "noise", juce::DrawableButton::ImageOnButtonBackground };
};
} // namespace tessarel
