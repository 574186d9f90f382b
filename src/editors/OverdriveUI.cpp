#include "editors/OverdriveUI.h"

#include "editors/SectionHeader.h"
#include "effects/OverdriveProcessor.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum OverdriveProcessor::Param;
} // namespace

juce::Component* OverdriveProcessor::createNativeUI()
{
    return new OverdriveUI (this);
}

juce::AudioProcessorEditor* OverdriveProcessor::createEditor()
{
    return createSeededEditor (*this, juce::Colours::olivedrab.withBrightness (0.1f)).release();
}

OverdriveUI::OverdriveUI (OverdriveProcessor* drive)
    : EffectView (*drive), scope (drive), curve (drive->innerCompressor.createGraph()), eqView (drive->innerEQ.createNativeUI())
{
    for (const auto knob : { fatten, distB, distC, distD, distE })
        slider (knob).forceRotary = true;

    addAndMakeVisible (scope);
    addAndMakeVisible (*curve);
    addAndMakeVisible (*eqView);
    setSize (700, 220);
}

void OverdriveUI::paint (juce::Graphics& g)
{
    const auto above = [] (const juce::Component& section) { return section.getBounds().translated (0, -10).withHeight (10).toFloat(); };

    // The window lays a band of light over the top of an effect that is off, as this one is when it is made, and the headers lie
    // under it: their captions need the palette's white to stand out through it.
    refreshColors();
    paintHeader (g, this, "Distortion", above (scope), StyleSheet::whiteColourId);
    paintHeader (g, this, "Equalizer", above (*eqView), StyleSheet::whiteColourId);
    paintHeader (g, this, "Compressor", above (*curve), StyleSheet::whiteColourId);
}

void OverdriveUI::resized()
{
    constexpr int top = 12;
    const auto width = getWidth(), height = getHeight();

    slider (preGain).setBounds (0, 0, 20, height);
    scope.setBounds (24, top, width * 4 / 10, height * 7 / 10 - top);

    const auto knobWidth = 0.4 * width / 5.2;
    const auto knobRow = getLocalBounds().withTop (scope.getBottom() + 4).withWidth (int (knobWidth));

    for (const auto& [knob, column] : { std::pair (fatten, 0.0), { distB, 1.2 }, { distC, 2.2 }, { distD, 3.2 }, { distE, 4.2 } })
        slider (knob).setBounds (knobRow.withX (scope.getX() + int (column * knobWidth)));

    eqView->setBounds (scope.getRight() + 4, top, width / 5, height - 17);

    const auto curveX = eqView->getRight() + 24;
    curve->setBounds (curveX, top, width - curveX - 40, height - 32);

    const auto bar = curve->getBounds().withWidth (barThickness);
    slider (threshold).setBounds (bar.withX (curveX - 17));
    slider (ratio).setBounds (curveX, curve->getBottom(), curve->getWidth(), barThickness);
    slider (postGain).setBounds (bar.withX (curve->getRight() + 5));
    slider (mix).setBounds (bar.withX (curve->getRight() + 22));
}
} // namespace tessarel
