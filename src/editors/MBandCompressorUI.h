#pragma once

#include "editors/EffectView.h"
#include "ui/FrameFigures.h"

namespace tessarel
{
class MBandCompressorProcessor;

/** A row for each band, the highest on top: a bar that starts at the threshold and fades by the ratio. A drag moves the threshold. */
class BandedAudioLevelIndicators final : public ColorShiftingComponent
{
public:
    explicit BandedAudioLevelIndicators (MBandCompressorProcessor* effect) : processor (*effect) {}

    void paint (juce::Graphics&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { gesture.reset(); }

private:
    bool followProcessor();

    MBandCompressorProcessor& processor;
    std::optional<ParamGesture> gesture; // Of the row under the pointer.
    FrameFigures figures;
    FrameClock clock { *this, 20, [this] { return followProcessor(); } };
};

/** The multiband compressor's view: three knobs beside the bands' settings. */
class MBandCompressorUI final : public EffectView
{
public:
    explicit MBandCompressorUI (MBandCompressorProcessor*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    BandedAudioLevelIndicators bandDisplay;
};
} // namespace tessarel
