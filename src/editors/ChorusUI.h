#pragma once

#include "editors/EffectView.h"

namespace tessarel
{
class ChorusProcessor;

/** The chorus's view: its LFO as a pad for rate and depth, above four knobs. A mark left of the centre shows the present delay. */
class ChorusUI final : public EffectView
{
public:
    explicit ChorusUI (ChorusProcessor*);

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    const ChorusProcessor& chorus;
    const std::unique_ptr<juce::Component> graph;
};
} // namespace tessarel
