#include "editors/LimiterControl.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr float fullReductionDb = 24;
constexpr int barWidth = 20, knobSize = 33;
} // namespace

LimiterControl::LimiterControl (SimpleLimiter* shown) : limiter (*shown)
{
    restWhileNothingMoves(); // The audio thread works out the reduction.
    thresholdSlider.setRange (-12, -3);
    // The reduction is drawn under the bar, so that neither the track nor its ground may hide it.
    thresholdSlider.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    thresholdSlider.setColour (juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    thresholdSlider.onValueChange = [this] { limiter.setThreshold (float (thresholdSlider.getValue())); };
    addAndMakeVisible (thresholdSlider);

    addTimeKnob (attackKnob, { 0.1, 20 }, &SimpleLimiter::setAttack);
    addTimeKnob (releaseKnob, { 5, 2500 }, &SimpleLimiter::setRelease);

    enableButton.setImages (&StyleSheet::getDefault().powerIcon, nullptr, nullptr, nullptr, &StyleSheet::getDefault().powerOnIcon);
    enableButton.setClickingTogglesState (true);
    enableButton.onClick = [this] { limiter.setEnabled (enableButton.getToggleState()); };
    addAndMakeVisible (enableButton);

    loadControls();
    limiter.addChangeListener (this);
}

LimiterControl::~LimiterControl()
{
    limiter.removeChangeListener (this);
}

void LimiterControl::addTimeKnob (juce::Slider& knob, juce::Range<double> rangeMs, void (SimpleLimiter::*setSamples) (float))
{
    knob.setRange (rangeMs, 0);
    knob.setTextValueSuffix ("ms");
    knob.setNumDecimalPlacesToDisplay (0);
    knob.onValueChange = [this, &knob, setSamples] { (limiter.*setSamples) (float (getSampleRate() * knob.getValue() / 1000)); };
    addAndMakeVisible (knob);
}

void LimiterControl::loadControls()
{
    constexpr auto quietly = juce::dontSendNotification;
    enableButton.setToggleState (limiter.isEnabled(), quietly);
    thresholdSlider.setValue (limiter.getThreshold(), quietly);
    const auto sampleRate = float (getSampleRate());
    attackKnob.setValue (limiter.getAttack() * 1000 / sampleRate, quietly);
    releaseKnob.setValue (limiter.getRelease() * 1000 / sampleRate, quietly);
}

void LimiterControl::resized()
{
    enableButton.setBounds (0, 0, barWidth, barWidth);
    thresholdSlider.setBounds (0, 70, barWidth, getHeight() - 74);

    if (getWidth() > 50)
    {
        attackKnob.setBounds (getWidth() - 37, int (getHeight() / 3 - 16.5), knobSize, knobSize);
        releaseKnob.setBounds (getWidth() - 37, int (2 * getHeight() / 3 - 6.5), knobSize, knobSize);
    }
}

void LimiterControl::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::panelColourId).withAlpha (0.66f));

    if (limiter.isEnabled())
        paintReduction (g);

    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.66f));
    g.drawText ("A", attackKnob.getBounds().translated (0, -20).withHeight (17), juce::Justification::centred);
    g.drawText ("R", releaseKnob.getBounds().translated (0, -20).withHeight (17), juce::Justification::centred);

    const juce::Graphics::ScopedSaveState upright (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 10, 53));
    g.drawText (juce::String ("Limiter").toUpperCase(), 0, 43, 38, 20, juce::Justification::centredLeft, true);
}

void LimiterControl::paintReduction (juce::Graphics& g) const
{
    const auto proportion = juce::jlimit (0.0f, 1.0f, -juce::Decibels::gainToDecibels (limiter.getCurrentGain()) / fullReductionDb);

    g.setColour (juce::Colours::gold.withBrightness (0.6f * proportion + 0.3f).withRotatedHue (0.07f * proportion));
    g.fillRect (thresholdSlider.getBounds().reduced (2).removeFromTop (int (float (thresholdSlider.getHeight()) * proportion)));
}
} // namespace tessarel
