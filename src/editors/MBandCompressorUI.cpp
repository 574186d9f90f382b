#include "editors/MBandCompressorUI.h"

#include "effects/MBandCompressorProcessor.h"
#include "style/Drawing.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
using Effect = MBandCompressorProcessor;
using enum Effect::Band;
using enum Effect::BandParam;

constexpr std::array bandOfRow { hi, mid, lo };
} // namespace

juce::Component* MBandCompressorProcessor::createNativeUI()
{
    return new MBandCompressorUI (this);
}

// It draws from the bands' parameters alone.
bool BandedAudioLevelIndicators::followProcessor()
{
    return repaintIfMoved (*this, figures, processor);
}

void BandedAudioLevelIndicators::paint (juce::Graphics& g)
{
    const auto width = float (getWidth());
    const auto outline = findColour (StyleSheet::outlineColourId), deep = findColour (StyleSheet::deepBackgroundColourId);

    g.setGradientFill (juce::ColourGradient::horizontal (outline, 0, findColour (StyleSheet::backgroundColourId), width));
    g.fillAll();

    juce::Rectangle row (0.0f, 5.0f, width, 30.0f);

    for (const auto band : bandOfRow)
    {
        const auto bar = row.withLeft (width * processor.param (Effect::paramIndex (band, threshold)).getValue());
        const auto slope = processor.param (Effect::paramIndex (band, ratio)).getParamValue();

        g.setGradientFill (juce::ColourGradient::horizontal (outline, bar.getX(), deep, width + 1 - slope * bar.getWidth()));
        g.fillRect (bar);
        g.setColour (outline);
        g.drawRect (bar.withTrimmedRight (-1));
        row.translate (0, 40);
    }

    g.setColour (findColour (StyleSheet::textColourId));
    g.drawRect (getLocalBounds().withTrimmedBottom (1));
}

void BandedAudioLevelIndicators::mouseDrag (const juce::MouseEvent& event)
{
    const auto rowHeight = std::max (1, getHeight() / Effect::numBands);
    const auto row = std::clamp (int (event.position.y / float (rowHeight)), 0, Effect::numBands - 1);
    auto& dragged = processor.param (Effect::paramIndex (bandOfRow[size_t (row)], threshold));

    if (! gesture || gesture->get() != &dragged)
        gesture.emplace (dragged);

    dragged.updateValue (std::clamp (event.position.x / float (getWidth()), 0.0f, 1.0f));
}

//==============================================================================
MBandCompressorUI::MBandCompressorUI (MBandCompressorProcessor* effect) : EffectView (*effect), bandDisplay (effect)
{
    addAndMakeVisible (bandDisplay);
    setSize (400, 200);
}

void MBandCompressorUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::backgroundColourId));

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (12).italicised());
    g.drawText ("slope", getWidth() - 100, 10, 70, 17, juce::Justification::centred, false);
    g.drawText ("thres", getWidth() - 70, 10, 70, 17, juce::Justification::centred, false);
}

void MBandCompressorUI::resized()
{
    slider (Effect::mixIndex (mid)).setBounds (10, 20, 35, 35);
    slider (Effect::mixIndex (hi)).setBounds (10, 60, 35, 35);
    slider (Effect::paramIndex (lo, ratio)).setBounds (10, 100, 35, 35);
    bandDisplay.setBounds (50, 20, getWidth() - 140, 120);
}
} // namespace tessarel
