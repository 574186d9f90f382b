#pragma once

#include "editors/EffectView.h"
#include "editors/FilterBandControls.h"
#include "editors/LimiterControl.h"
#include "editors/ParaFreqGraph.h"
#include "ui/LevelIndicators.h"

namespace tessarel
{
/** The filter EQ's view: its graph under the floating band strip, and an output column that can widen. Its compact form is the graph. */
class EvennaEditor final : public EffectView,
                           private juce::Timer
{
public:
    explicit EvennaEditor (EvennaEQAP*);

    void resized() override;

    ParaFreqGraph graph;
    FilterBandControls bandStrip;

private:
    void refreshUI() override;
    void timerCallback() override;
    void showStrip();

    static constexpr float narrowColumn = 24, wideColumn = 70;

    EvennaEQAP& eq;
    LimiterControl limiterPanel;
    AudioLevelIndicator meter;
    juce::TextButton expander { "<<" };
    int shownBand = -1;
    float columnWidth = narrowColumn;
};
} // namespace tessarel
