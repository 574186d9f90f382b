#pragma once

#include "editors/EffectView.h"
#include "editors/FilterBandControls.h"
#include "editors/FilterSelectorCombo.h"
#include "editors/LimiterControl.h"
#include "editors/ParaFreqGraph.h"
#include "ui/LevelIndicators.h"

namespace tessarel
{
/** The filter EQ's view: its graph under the floating strip of the selected band, and a column of mix, output and limiter that can
    widen. Its compact form is the graph alone. The EQ outlives it. Message thread.
*/
class EvennaEditor final : public EffectView,
                           private juce::Timer
{
public:
    using FilterBandControls = tessarel::FilterBandControls;
    using FilterSelectorCombo = tessarel::FilterSelectorCombo;

    explicit EvennaEditor (EvennaEQAP*);
    ~EvennaEditor() override;

    /** Shows the strip once a band is selected, and brings the strip and the limiter panel up to date when the selection has moved. */
    void refreshUI() override;

    void resized() override;

    ParaFreqGraph graph;
    FilterSelectorCombo bandSelector;
    LimiterControl limiterPanel;
    FilterBandControls bandStrip;
    AudioLevelIndicator meter;
    juce::TextButton expander { "<<" };

private:
    /** From the EQ and from the graph: follows the selected band. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    static constexpr float narrowColumn = 24, wideColumn = 70;

    EvennaEQAP& eq;
    int shownBand = -1;
    float columnWidth = narrowColumn, columnTarget = narrowColumn; ///< With the gap before the column.
};
} // namespace tessarel
