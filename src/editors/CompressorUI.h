#pragma once

#include "editors/CompHistGraph.h"
#include "editors/EffectView.h"
#include "editors/FilterBandControls.h"
#include "editors/ParaFreqGraph.h"
#include "editors/TransferCurve.h"
#include "ui/FW_Button.h"
#include "ui/LevelIndicators.h"

namespace tessarel
{
/** The compressor's view: its history between two meters, alone or with the controls of either its response or its detector's input.
    Its compact form is the transfer curve over the history.
*/
class CompressorUI final : public EffectView
{
public:
    explicit CompressorUI (CompressorProcessor*);
    ~CompressorUI() override;

    void refreshUI() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::DrawableButton responseButton { "response", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton inputButton { "input", juce::DrawableButton::ImageOnButtonBackground };
    juce::TextButton compressButton { "Compress" }, expandButton { "Expand" }, upButton { "Up" }, downButton { "Down" };
    juce::TextButton midToMidButton { "M", "Use Mid to compress Mid" }, midToSideButton { "S", "Use Mid to compress Side" };
    juce::TextButton sideToMidButton { "M", "Use Side to compress Mid" }, sideToSideButton { "S", "Use Side to compress Side" };
    juce::TextButton stereoModeButton, auditionButton { "audition" };
    juce::TextButton peakButton { "Peak", "Peak Mode\nUse Peak as the trigger" }, rmsButton { "Rms", "RMS Mode\nUse RMS as the trigger" };
    juce::ComboBox triggerCombo;

private:
    void setUpViewButtons();
    void setUpResponseControls();
    void setUpInputControls();
    void setUpRouting (juce::TextButton&, std::atomic<int>& target, int detector, int connectedEdge);
    void setMode (bool expands, bool isUpward);

    void refreshToggles();
    void refreshVisibility();
    float getUnit() const { return float (getWidth()) / 12; }
    bool isCompact() const;
    void layOutCompact();
    void layOutFrame();
    void layOutHistoryView();
    void layOutResponseView();
    void layOutInputView();

    void paintViewTitle (juce::Graphics&) const;
    void paintHeaders (juce::Graphics&) const;

    CompressorProcessor& processor;
    float drawnThresholdDb = 0;

    CompHistGraph historyGraph;
    TransferCurve transferCurve;
    AudioLevelIndicator inMeter, outMeter;
    ParaFreqGraph detectorEqGraph;
    FilterBandControls detectorEqBands;
    FW_Button autoReleaseButton, autoMakeupButton, detectorEqButton;
};
} // namespace tessarel
