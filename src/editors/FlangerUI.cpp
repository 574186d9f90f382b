#include "editors/FlangerUI.h"

#include "effects/FlangerProcessor.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum FlangerProcessor::Param;
} // namespace

juce::Component* FlangerProcessor::createNativeUI()
{
    return new FlangerUI (this);
}

juce::AudioProcessorEditor* FlangerProcessor::createEditor()
{
    return createSeededEditor (*this, darkSeed (juce::Colours::red), 600, 300).release();
}

FlangerUI::FlangerUI (FlangerProcessor* flanger)
    : EffectView (*flanger), graph (flanger->lfo.generator), goniometer (flanger->scopeQueueLeft, flanger->scopeQueueRight)
{
    graph.linkXY (&flanger->param (freq), &flanger->param (depth));
    goniometer.linkXY (&flanger->param (feedback), &flanger->param (spread));
    addAndMakeVisible (graph);
    addAndMakeVisible (goniometer);

    setTooltip ("Flanger\nA flanger creates a subtle audio doubling effect.  We use stereo spreading and feedback to heighten the effect.");
    setSize (500, 200);
}

void FlangerUI::resized()
{
    graph.setBounds (barThickness, 0, getWidth() / 2 - 20, int (getHeight() * 0.55));
    placeAlongAxes (graph, freq, depth);

    const auto top = slider (freq).getBottom() + 4, side = std::min (getHeight() - top, graph.getWidth() / 4);
    placeInRow ({ mix, warp, tone, phase }, { barThickness, top, side, side });

    goniometer.setBounds (getLocalBounds().withLeft (graph.getRight() + 25).withTrimmedBottom (barThickness));
    placeAlongAxes (goniometer, feedback, spread);
    slider (feedback).setBounds (slider (feedback).getBounds().withRight (getWidth() - resizeCornerWidth));
}
} // namespace tessarel
