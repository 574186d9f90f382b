#pragma once

#include "editors/DynamicsHistoryGraph.h"
#include "ui/ParamGesture.h"

namespace tessarel
{
class CompressorProcessor;

/** The compressor's history, with a threshold line that can be dragged. Message thread. */
class CompHistGraph final : public DynamicsHistoryGraph
{
public:
    explicit CompHistGraph (CompressorProcessor*);

    float getThresholdY() const { return get_Y_for_dB (getThresholdDb()); }

    /** The scale is one and a half times as deep as the threshold. A boost lies at the top, like no change. */
    float get_Y_for_GR (float gainDb) const override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    TraceColours getTraceColours (juce::Colour input, juce::Colour output) const override;
    void shadeLevelArea (juce::ColourGradient&) const override;
    void paintUnderScales (juce::Graphics&) const override;
    void paintGainScale (juce::Graphics&) const override;

    float getThresholdDb() const;
    bool raisesLevels() const;
    bool isOnThreshold (const juce::MouseEvent& e) const { return std::abs (float (e.y) - getThresholdY()) < grabDistance; }

    CompressorProcessor& processor;
    std::optional<ParamGesture> thresholdDrag;
};
} // namespace tessarel
