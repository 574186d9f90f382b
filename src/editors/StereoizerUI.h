#pragma once

#include "editors/EffectView.h"
#include "ui/Goniometer.h"

namespace tessarel
{
class StereoizerProcessor;

/** The widener's view: four knobs over a goniometer. */
class StereoizerUI final : public EffectView
{
public:
    explicit StereoizerUI (StereoizerProcessor*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Goniometer goniometer;
};
} // namespace tessarel
