#include "editors/BitCrusherUI.h"

#include "effects/BitCrusherProcessor.h"
#include "mods/WaveGenMod.h"
#include "shell/AP_Editor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
using enum BitCrusherProcessor::Param;
constexpr int designWidth = 620, designHeight = 300;
} // namespace

juce::Component* BitCrusherProcessor::createNativeUI()
{
    return new BitCrusherUI (this);
}

juce::AudioProcessorEditor* BitCrusherProcessor::createEditor()
{
    return createSeededEditor (*this, darkSeed (juce::Colours::teal)).release();
}

BitCrusherUI::BitCrusherUI (BitCrusherProcessor* effect)
    : EffectView (*effect), crusher (*effect), filterGraph (crusher.filter.createFilterGraph()), lfoGraph (crusher.getLFO().generator),
      goniometer (crusher.scopeQueueLeft, crusher.scopeQueueRight)
{
    offerCompactView();
    setCaptions ({ { rateReduction, "Rate Redux" },
                   { filterFreq, "Freq" },
                   { filterRes, "Res" },
                   { filterDrive, "Gain" },
                   { lfoFreq, "Freq" },
                   { lfoAmp, "%" },
                   { lfoSkew, "Skew" },
                   { lfoPhase, "Phase" } });

    filterGraph->gridAllowed = false;
    filterGraph->typeBox.setVisible (true);
    addAndMakeVisible (*filterGraph);

    lfoGraph.linkXY (&crusher.param (lfoFreq), &crusher.param (lfoAmp));
    lfoGraph.waveSelector.setVisible (true);
    addAndMakeVisible (lfoGraph);

    goniometer.linkXY (&crusher.param (bits), &crusher.param (rateReduction));
    addAndMakeVisible (goniometer);
    addNoiseButton();

    listenTo (crusher.filter);
    listenTo (crusher.param (noiseMode));
    setSize (designWidth, designHeight);
    refreshUI();
}

void BitCrusherUI::addNoiseButton()
{
    juce::DrawablePath plus (StyleSheet::getDefault().plusIcon), cross (StyleSheet::getDefault().crossIcon);
    plus.setStrokeFill (juce::Colours::orange.withSaturation (0.4f));
    cross.setStrokeFill (juce::Colours::lightgreen);
    plus.setStrokeThickness (2);
    cross.setStrokeThickness (2);

    noiseButton.setImages (&plus, nullptr, nullptr, nullptr, &cross);
    noiseButton.setWantsKeyboardFocus (false);
    noiseButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    noiseButton.setClickingTogglesState (true);
    noiseButton.onClick = [this] { setByClick (crusher.param (noiseMode), noiseButton.getToggleState()); };
    addAndMakeVisible (noiseButton);
}

void BitCrusherUI::refreshUI()
{
    filterGraph->linkXY (&crusher, filterFreq, crusher.param (filterDrive).isEnabled() ? filterDrive : filterRes);
    noiseButton.setToggleState (crusher.value (noiseMode) != 0, juce::dontSendNotification);
    resized();
}

void BitCrusherUI::resized()
{
    const auto width = getWidth(), height = getHeight();

    if (width < designWidth || height < designHeight)
    {
        goniometer.setBounds (getLocalBounds());
        goniometer.toFront (false);
        return;
    }

    goniometer.setBounds (barThickness, 0, height - barThickness, height - barThickness);
    placeAlongAxes (goniometer, bits, rateReduction);

    slider (noise).setBounds (goniometer.getRight() + 10, height / 12, height / 3, height / 3);
    slider (spread).setBounds (slider (noise).getBounds().translated (0, height / 2));
    slider (mix).setBounds (width - 20, 0, 20, height - barThickness);
    noiseButton.setBounds (width - 64, 0, 40, 25);

    const auto left = slider (noise).getRight() + 25;
    layOutFilter (left, width - left - 24);
}

void BitCrusherUI::layOutFilter (int left, int width)
{
    const auto hasDrive = crusher.param (filterDrive).isEnabled();

    filterGraph->setBounds (left, noiseButton.getBottom() + 2, width, getHeight() / 2 + 10);
    slider (hasDrive ? filterDrive : filterRes)
        .setBounds (left - barThickness, filterGraph->getY(), barThickness, filterGraph->getHeight());
    slider (filterDrive).setVisible (hasDrive);

    if (hasDrive)
        placeInRow ({ filterFreq, filterRes }, { left, filterGraph->getBottom(), width / 2, barThickness });
    else
        slider (filterFreq).setBounds (left, filterGraph->getBottom(), width, barThickness);

    const auto top = slider (filterFreq).getBottom() + 4;
    lfoGraph.setBounds (left, top, width, getHeight() - top - barThickness);
    slider (lfoAmp).setBounds (left - barThickness, top, barThickness, lfoGraph.getHeight());

    for (int column = 0; const auto bar : { lfoFreq, lfoSkew, lfoPhase })
        slider (bar).setBounds (left + column++ * width / 3, lfoGraph.getBottom(), width / 3, barThickness);
}

void BitCrusherUI::paint (juce::Graphics& g)
{
    refreshColors();
    const auto caption =
        noiseButton.getBounds().withX (filterGraph->getX()).withWidth (filterGraph->getWidth() - noiseButton.getWidth() - 2);

    if (getWidth() < 100 || getHeight() < 100 || caption.getWidth() < 60)
        return;

    g.setColour (findColour (StyleSheet::panelColourId));
    g.fillRect (caption);
    g.setColour (findColour (StyleSheet::textColourId));
    g.drawText ("Noise Mode", caption, juce::Justification::centred, false);
}
} // namespace tessarel
