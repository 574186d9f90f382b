#include "editors/TremoloUI.h"

#include "effects/TremoloProcessor.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum TremoloProcessor::Param;
} // namespace

juce::Component* TremoloProcessor::createNativeUI()
{
    return new TremoloUI (this);
}

juce::AudioProcessorEditor* TremoloProcessor::createEditor()
{
    return createSeededEditor (*this, darkSeed (juce::Colours::aquamarine), 600, 300).release();
}

TremoloUI::TremoloUI (TremoloProcessor* tremolo) : EffectView (*tremolo), graph (tremolo->lfo.getGraph())
{
    addAndMakeVisible (*graph);
    setTooltip ("Tremolo\nA Tremolo creates a subtle audio doubling effect.  We use stereo spreading and feedback to heighten the effect.");
    setSize (450, 200);
}

void TremoloUI::resized()
{
    constexpr int bar = 20;
    const auto half = getWidth() / 2;

    slider (skew).setBounds (bar, 0, half - 25, bar);
    slider (mix).setBounds (half + 25, 0, half - 25, bar);
    graph->setBounds (bar, 25, getWidth() - 25, getHeight() - 25 - bar);
    placeAlongAxes (*graph, freq, depth, bar);
    slider (freq).setBounds (slider (freq).getBounds().withRight (getWidth() - resizeCornerWidth));
}
} // namespace tessarel
