#pragma once

#include "product/TessarelProcessor.h"
#include "ui/FW_Button.h"
#include "ui/LevelIndicators.h"

namespace tessarel
{
/** The "Mix" tab: the product's levels, the tempo, and the pad's position as knobs. Message thread. */
class MixControls final : public ColorShiftingComponent,
                          private juce::ChangeListener
{
public:
    explicit MixControls (TessarelProcessor&);

    /** Every second tap sets the tempo, from the time since the first. */
    void tap (double nowMs);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void setSynced (bool);
    void showTempoOnKnob();
    bool followTempo(); ///< Returns whether it asked for a paint.
    void paintSectionTitle (juce::Graphics&, const juce::String& title, int y) const;

    TessarelProcessor& processor;
    CustomPlayHead& playHead { processor.sharedData->playHead };

    MidiParam bpmParam { ParamSpec { .name = "BPM", .range = { 60, 240 }, .whole = true, .reset = CustomPlayHead::defaultBpm } };
    float lastKnobBpm = 0; ///< Tells the user's turning the knob from our own setting it.
    double shownBpm = 0;
    std::optional<double> tapStartMs;

    FW_Slider mixKnob { &processor.param (TessarelProcessor::mix) }, fadeKnob { &processor.param (TessarelProcessor::fadeSpeed) },
        makeupKnob { &processor.param (TessarelProcessor::makeupGain) }, bpmKnob { &bpmParam },
        xKnob { &processor.param (TessarelProcessor::padX) }, yKnob { &processor.param (TessarelProcessor::padY) };
    FW_Button engageButton { &processor.param (TessarelProcessor::engage) };
    juce::TextButton tapButton { "Tap" }, syncButton { "Sync" };
    AudioLevelIndicator outMeter { &processor.outputNode, "Out" };

    FrameClock clock { *this, 10.0, [this] { return followTempo(); } };
};
} // namespace tessarel
