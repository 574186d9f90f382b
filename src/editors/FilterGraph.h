#pragma once

#include "dsp/filters/FilterTypes.h"
#include "ui/FFTGraphView.h"
#include "ui/FW_ComboBox.h"
#include "ui/FW_IconComboBox.h"
#include "ui/XY_Graph.h"

namespace tessarel
{
class FlowFilterProcessor;

/** A filter's response under the spectrum of its output: a pad for cutoff and resonance, with menus of its model and type.

    Only the user's picks change the filter. A model or a type that a menu lacks leaves it without a selection. The filter outlives the
    graph. Message thread.
*/
class FilterGraph final : public XY_Graph,
                          private juce::ChangeListener
{
public:
    explicit FilterGraph (FlowFilterProcessor*);
    ~FilterGraph() override;

    /** Replaces the model menu. */
    void offerModels (std::initializer_list<FilterTopologyType>);

    /** Brings both menus in line with the filter. */
    void refreshUI();

    void refreshGraph() override;
    bool hasNewPicture() override;
    void paintInfo (juce::Graphics&) override;

    float getXforF (float frequencyHz) override;
    float getYforGain (float gainDb) override;
    float pixelYToParam (float y) override;

    /** The gain at the top edge, in dB. It follows the highest peak. */
    float getScaleTop() const noexcept { return scaleTop; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

    /** Both fade in and out with the mouse. The first starts hidden; the ids of the second are model numbers plus one. */
    FW_IconComboBox typeBox;
    FW_ComboBox topologyBox { "topology" };

    /** Without it there is neither a grid nor the switch for it. Set it before the bounds. */
    bool gridAllowed = true;

private:
    static constexpr float scaleBottom = -24, leastScaleTop = 24;
    static constexpr int holdFrames = 5;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    void fillTypeMenu();
    void pickModel (int id);
    void pickType (int id);
    void followPeak (float peakDb);

    FlowFilterProcessor& filter;
    FFTGraphView fftView;
    juce::ComponentAnimator animator;

    std::optional<FilterTopologyType> currentTopology; // The one that the type menu was filled for.
    float scaleTop = leastScaleTop, scaleTarget = leastScaleTop;
    int framesToHold = holdFrames;
    FrameFigures figures;
    FrameFigures drawnResponse; ///< What the picture of the response was last drawn from.
};
} // namespace tessarel
