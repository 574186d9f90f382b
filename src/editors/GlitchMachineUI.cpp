#include "editors/GlitchMachineUI.h"

#include "editors/SectionHeader.h"
#include "effects/GlitchProcessor.h"
#include "mods/WaveGenMod.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum GlitchProcessor::Param;
constexpr int meterWidth = 40, gap = 4;
} // namespace

juce::Component* GlitchProcessor::createNativeUI()
{
    return new GlitchMachineUI (this);
}

juce::AudioProcessorEditor* GlitchProcessor::createEditor()
{
    return createSeededEditor (*this, juce::Colours::plum.withBrightness (0.1f).withSaturation (0.6f), 900, 380).release();
}

GlitchMachineUI::GlitchMachineUI (GlitchProcessor* glitch)
    : EffectView (*glitch), inputView (glitch), sequenceView (&glitch->sequencer), thruMeter (&glitch->thruNode, "Volume"),
      glitchMeter (&glitch->glitchNode, "Volume"), filterGraph (&glitch->filter), lfoGraph (glitch->getLFO().generator),
      envelopeEditor (&glitch->envelope)
{
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);
    setCaptions ({ { pitchChance, "Chance" },
                   { pitchShift, "Amount" },
                   { pitchRamp, "Ramp" },
                   { reverseChance, "Reverse" },
                   { filterFreq, "Freq" },
                   { filterRes, "Res" },
                   { lfoFreq, "Freq" },
                   { lfoAmp, "%" },
                   { lfoSkew, "Skew" } });

    for (int knob = length; knob <= pitchRamp; ++knob)
        slider (knob).forceRotary = true;

    glitch->param (dry).setName ("Thru");
    glitch->param (wet).setName ("Wet");
    addMeter (thruMeter, glitch->param (dry), "Thru");
    addMeter (glitchMeter, glitch->param (wet), "Glitches");

    sequenceView.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    filterGraph.typeBox.setVisible (true);
    lfoGraph.waveSelector.setVisible (true);
    lfoGraph.linkXY (&glitch->param (lfoFreq), &glitch->param (lfoAmp));

    for (auto* display : std::initializer_list<Component*> { &inputView, &sequenceView, &filterGraph, &lfoGraph, &envelopeEditor })
        addAndMakeVisible (display);

    setSize (720, 300);
}

void GlitchMachineUI::addMeter (AudioLevelIndicator& meter, MidiParam& volume, const juce::String& caption)
{
    meter.addSliderParam (&volume, true);
    meter.getSlider()->setName (caption);
    meter.getSlider()->refreshLabel();
    addAndMakeVisible (meter);
}

void GlitchMachineUI::resized()
{
    if (getWidth() < 50 || getHeight() < 50)
        return;

    thruMeter.setBounds (0, 0, meterWidth, int (getHeight() * 0.67));
    glitchMeter.setBounds (thruMeter.getBounds().withRightX (getWidth()));

    const auto left = meterWidth + gap, right = getWidth() - left;
    layOutCentre (left, float (right - left) * 2 / 3);
    layOutSide (sequenceView.getRight() + gap, right - sequenceView.getRight() - gap);
}

void GlitchMachineUI::layOutCentre (int left, float width)
{
    inputView.setBounds (left, 0, int (width), 2 * getHeight() / 9 - gap);
    sequenceView.setBounds (left, inputView.getBottom() + gap, int (width), getHeight() / 2);

    const auto top = sequenceView.getBottom() + 20;
    const auto knobWidth = (width - gap) / 8;

    for (auto x = float (left); const auto knob : { length, repeats, decay, pan, pitchChance, pitchShift, pitchRamp, reverseChance })
    {
        slider (knob).setBounds (int (x), top, int (knobWidth), getHeight() - top);
        x += knobWidth + (knob == pan ? gap : 0);
    }
}

void GlitchMachineUI::layOutSide (int left, int width)
{
    lfoGraph.setBounds (left + barThickness, 0, width - barThickness, inputView.getHeight() - barThickness);
    slider (lfoAmp).setBounds (left, 0, barThickness, lfoGraph.getHeight());
    slider (lfoFreq).setBounds (lfoGraph.getX(), lfoGraph.getBottom(), (lfoGraph.getWidth() - gap) / 2, barThickness);
    slider (lfoSkew).setBounds (slider (lfoFreq).getBounds().withX (slider (lfoFreq).getRight() + gap));

    filterGraph.setBounds (lfoGraph.getX() + 2, sequenceView.getY(), lfoGraph.getWidth(), sequenceView.getHeight() - barThickness);
    placeAlongAxes (filterGraph, filterFreq, filterRes);

    const auto top = slider (filterFreq).getBottom() + gap;
    envelopeEditor.setBounds (slider (filterRes).getX(), top, width, getHeight() - top);
}

void GlitchMachineUI::paint (juce::Graphics& g)
{
    refreshColors();
    paintHeader (g, "Grain", length, pan);
    paintHeader (g, "Pitch Shift", pitchChance, pitchRamp);
}

void GlitchMachineUI::paintHeader (juce::Graphics& g, const juce::String& text, int firstKnob, int lastKnob) const
{
    // The plate fills the 10 px above the knobs, and the caption stands on it, clear of the knobs' rings.
    const auto knobs = slider (firstKnob).getBounds().getUnion (slider (lastKnob).getBounds());
    tessarel::paintHeader (g, this, text, knobs.translated (0, -10).withHeight (10).toFloat());
}
} // namespace tessarel
