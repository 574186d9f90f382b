#pragma once

#include "core/MySharedData.h"
#include "style/ColorShiftingComponent.h"
#include "ui/FrameClock.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"

namespace tessarel
{
struct ProbabilitySequencer;

/** A bar for the chance of each step of a measure, drawn with the mouse. It marks the step that fired last, and the play position.

    The sequencer outlives it. Message thread.
*/
class ChanceSequenceUI final : public ColorShiftingComponent
{
public:
    explicit ChanceSequenceUI (ProbabilitySequencer*);

    void mouseDown (const juce::MouseEvent& event) override { setProbability (event); }
    void mouseDrag (const juce::MouseEvent& event) override { setProbability (event); }
    void paint (juce::Graphics&) override;

private:
    void setProbability (const juce::MouseEvent&);

    void paintBeats (juce::Graphics&, juce::Colour light, juce::Colour dark) const;
    void paintBar (juce::Graphics&, int step, juce::Colour) const;
    void paintPlayLine (juce::Graphics&) const;
    void paintAxisNames (juce::Graphics&) const;
    int getPlayLineX() const;
    bool followSequencer();

    ProbabilitySequencer& sequencer;
    juce::SharedResourcePointer<MySharedData> sharedData;
    FrameFigures figures;
    FrameClock clock { *this, 10, [this] { return followSequencer(); } };

    CachedShine shine;
};
} // namespace tessarel
