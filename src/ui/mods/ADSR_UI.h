#pragma once

#include "mods/ADSRMod.h"
#include "ui/FW_Slider.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
/** The picture of an envelope, with a dot where it is now. Drag a stage up or down to bend it, or the hold to set the sustain level.
    The envelope must outlive it. Message thread.
*/
class ADSR_GenGraph final : public SyncRepaintComponent
{
public:
    explicit ADSR_GenGraph (ADSRMod*);
    ~ADSR_GenGraph() override;

    /** The shares of the width that attack, decay, hold and release take. */
    std::array<float, 4> getStageWidths() const;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    /** One stage, as a quadratic curve in pixels. */
    struct Segment
    {
        juce::Point<float> start, control, end;
    };

    bool hasNewFrame() override;
    std::array<Segment, 4> getSegments() const;
    float getMilliseconds (const MidiParam& time) const;
    MidiParam& getDraggedParam() const;
    void paintPosition (juce::Graphics&, const std::array<Segment, 4>&) const;

    ADSRMod& mod;
    juce::SharedResourcePointer<MySharedData> sharedData;
    ADSRMod::Stage hoveredStage = ADSRMod::idleStage;
    float valueAtPress = 0.0f;
    FrameFigures figures;

    CachedShine shine;
};

/** That graph above the knobs "A", "D", "S" and "R", for an effect that owns an envelope. Message thread. */
class ADSR_ControlUI final : public ColorShiftingComponent
{
public:
    explicit ADSR_ControlUI (ADSRMod*);

    void resized() override;

private:
    ADSR_GenGraph graph;
    std::array<FW_Slider, 4> knobs;
};

/** Binds four knobs to attack, decay, sustain and release, captions them by initial, and shows them in `parent`. */
void addEnvelopeKnobs (juce::Component& parent, std::array<FW_Slider, 4>&, ADSRMod&);
} // namespace tessarel
