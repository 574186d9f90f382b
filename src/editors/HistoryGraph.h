#pragma once

#include "editors/DynamicsHistoryGraph.h"

namespace tessarel
{
class KurvalisAP;

/** Kurvalis's history, on a ground that glows with the output level. Message thread. */
class HistoryGraph final : public DynamicsHistoryGraph
{
public:
    explicit HistoryGraph (KurvalisAP*);

    /** Linear, from +60 dB at the top to -60 dB. */
    float get_Y_for_GR (float gainDb) const override;

private:
    TraceColours getTraceColours (juce::Colour input, juce::Colour output) const override;
    void shadeLevelArea (juce::ColourGradient&) const override;
    bool followsPointer() const override { return isMouseOver(); }
    void paintGainScale (juce::Graphics&) const override;

    KurvalisAP& processor;
    const AudioNode::MeterReader meterReader;
};
} // namespace tessarel
