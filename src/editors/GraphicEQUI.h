#pragma once

#include "editors/EffectView.h"
#include "ui/FFTGraphView.h"

namespace tessarel
{
class GraphicEQProcessor;

/** A band's gain as a bar. Pressing and dragging are left to the view around it. */
class EQSlider final : public FW_Slider
{
public:
    explicit EQSlider (MidiParam*);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
};

/** The graphic EQ's view: a bar for each band, over the spectrum of the output. A drag across the bars draws the response. */
class GraphicEQUI final : public EffectView
{
public:
    explicit GraphicEQUI (GraphicEQProcessor*);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override { mouseDrag (event); }
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    static constexpr int margin = 4;

    /** The bands stand in a row from the left margin to the resize corner. */
    int getBandsWidth() const;

    FFTGraphView spectrum;
    juce::OwnedArray<EQSlider> bars;
    std::optional<ParamGesture> gesture; // Of the band under the pointer.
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
