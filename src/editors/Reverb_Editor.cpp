#include "editors/Reverb_Editor.h"

#include "effects/ReverbProcessor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
using enum ReverbProcessor::Param;
} // namespace

juce::Component* ReverbProcessor::createNativeUI()
{
    return new Reverb_Editor (this);
}

Reverb_Editor::Reverb_Editor (ReverbProcessor* reverb)
    : EffectView (*reverb, reverb->getNumParams() - 1), lfoGraph (reverb->getLFO().generator), filterGraph (&reverb->filter),
      filterButton (&reverb->filter.enabledParam)
{
    // The strip above them already says "Filter".
    for (const auto knob : { filterFreq, filterRes })
        setCaption (knob, reverb->param (knob).getName().fromFirstOccurrenceOf ("Filter ", false, false));

    lfoGraph.linkXY (&reverb->param (lfoFreq), &reverb->param (lfoAmp));
    reverb->filter.enabledParam.getParam()->setIconPath (StyleSheet::getDefault().powerIcon.getPath());
    filterButton.onClick = [this] { refreshUI(); };

    addAndMakeVisible (lfoGraph);
    addAndMakeVisible (filterGraph);
    addAndMakeVisible (filterButton);

    listenTo (reverb->filter.enabledParam);
    refreshUI();
    setSize (400, 200);
}

void Reverb_Editor::refreshUI()
{
    const auto isFiltering = filterButton.getMidiParam()->getParamValue() != 0;
    filterGraph.setEnabled (isFiltering);
    lfoGraph.setEnabled (isFiltering);
}

void Reverb_Editor::resized()
{
    const auto height = getHeight(), third = height / 3, quarter = height / 4;

    placeInRow ({ mix, size }, { third / 2, 0, third, third });
    placeInRow ({ width, damping, preDelay }, { 0, third * 9 / 10, third, third });
    placeInRow ({ filterFreq, filterRes, lfoFreq, lfoAmp }, { 0, height - quarter, quarter, quarter });

    // The switch has the corner right of Size to itself, above Predelay.
    slider (freeze).setBounds (third * 5 / 2, 0, third / 2, slider (preDelay).getY() - 4);

    const auto graphs = getLocalBounds().withLeft (slider (preDelay).getRight() + 4);
    filterGraph.setBounds (graphs.withHeight (3 * height / 4));
    lfoGraph.setBounds (graphs.withY (filterGraph.getBottom()).withHeight (quarter));
    filterButton.setBounds (0, filterGraph.getBottom() - barThickness, barThickness, barThickness);
}

void Reverb_Editor::paint (juce::Graphics& g)
{
    refreshColors();
    const auto caption = filterButton.getBounds().withRight (filterGraph.getX() - 2);

    g.setColour (findColour (StyleSheet::outlineColourId).withAlpha (0.25f));
    g.fillRect (caption);
    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.66f));
    g.setFont (uiFont (12).italicised());
    g.drawText ("Filter", caption, juce::Justification::centred);
}
} // namespace tessarel
