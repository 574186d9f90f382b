#include "editors/ChorusUI.h"

#include "effects/ChorusProcessor.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum ChorusProcessor::Param;
} // namespace

juce::Component* ChorusProcessor::createNativeUI()
{
    return new ChorusUI (this);
}

juce::AudioProcessorEditor* ChorusProcessor::createEditor()
{
    return createSeededEditor (*this, darkSeed (juce::Colours::yellow)).release();
}

ChorusUI::ChorusUI (ChorusProcessor* effect) : EffectView (*effect), chorus (*effect), graph (effect->lfo.getGraph())
{
    addAndMakeVisible (*graph);
    setSize (450, 200);
}

void ChorusUI::resized()
{
    const auto half = getHeight() / 2;

    graph->setBounds (0, 0, getWidth(), half);
    placeInRow ({ mix, freq, delay, depth }, { 0, half + 4, getWidth() / 4, half - 8 });
}

void ChorusUI::paintOverChildren (juce::Graphics& g)
{
    constexpr float markHeight = 40;

    g.setColour (juce::Colours::white);
    g.drawVerticalLine (getWidth() / 2, 0, markHeight);
    g.setColour (juce::Colours::yellowgreen);
    g.drawVerticalLine (int (float (getWidth()) * (0.5f - 2 * chorus.getDelayShare())), 0, markHeight);
}
} // namespace tessarel
