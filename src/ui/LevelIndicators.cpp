#include "ui/LevelIndicators.h"

namespace tessarel
{
namespace
{
constexpr float clipWarningStart = 0.85f; // A proportion of the range.

juce::ColourGradient levelGradient (float height)
{
    using namespace juce::Colours;
    const auto muted = [] (juce::Colour colour) { return colour.withBrightness (0.9f).withSaturation (0.9f); };

    auto gradient = juce::ColourGradient::vertical (darkgreen.withAlpha (0.0f).withSaturation (0.9f), height, red, 0.0f);
    gradient.addColour (0.45, muted (green));
    gradient.addColour (0.6, muted (yellow));
    gradient.addColour (0.8, muted (orange));
    return gradient;
}
} // namespace

AudioLevelIndicator::AudioLevelIndicator (AudioNode* source, const juce::String& name) : givenName (name)
{
    // The audio thread meters what it plays, and a falling peak asks for the next frame.
    restWhileNothingMoves();
    setName (name);
    setWantsKeyboardFocus (false);
    setAudioNode (source);
}

void AudioLevelIndicator::setAudioNode (AudioNode* source)
{
    meterReader.reset();
    node = source;
    nodeVolume = node != nullptr ? &node->volumeParam : nullptr;

    if (node != nullptr)
        meterReader.emplace (*node);
    addSliderParam (nodeVolume, true);
}

void AudioLevelIndicator::addSliderParam (MidiParam* param, bool useParamRange)
{
    slider.reset();

    if (param != nullptr)
    {
        // A meter without a name of its own is called after what its fader moves now, not after what it moved first.
        if (givenName.isEmpty())
            setName (param->getName().substring (0, 10));

        slider = std::make_unique<FW_Slider> (param);
        slider->sliderStyle = juce::Slider::LinearVertical;
        slider->setName (getName());
        slider->refreshLabel();
        addChildComponent (*slider);

        param->setDefaultValue (0.0f, false);

        if (useParamRange)
            rangeDb = param->getMaxRange();
    }

    setSliderVisible (true);
}

void AudioLevelIndicator::setSliderVisible (bool shouldBeVisible)
{
    sliderVisible = shouldBeVisible;
    resized();
}

void AudioLevelIndicator::resized()
{
    gradient = levelGradient ((float) getHeight());

    if (slider != nullptr)
    {
        slider->setBounds (getLocalBounds());
        slider->setVisible (sliderVisible && getWidth() > 10 && getHeight() > 30);
    }
}

float AudioLevelIndicator::proportionOf (float gain) const
{
    // A level that is not a number fails the comparison, and so reads as silence.
    const auto db = gain > 0.0f ? juce::Decibels::gainToDecibels (gain) : -100.0f;
    return juce::jlimit (0.0f, 1.0f, (db - rangeDb.getStart()) / rangeDb.getLength());
}

bool AudioLevelIndicator::hasNewFrame()
{
    figures.begin().add (nodeVolume != nullptr).add (rangeDb.getStart()).add (rangeDb.getLength());

    if (nodeVolume == nullptr)
        return figures.changed();

    auto isHoldMoving = false;

    for (const auto channel : { 0, 1 })
    {
        const auto peak = proportionOf (node->getPeakLevel (channel));
        figures.add (proportionOf (node->getOutputLevel (channel))).add (peak);
        isHoldMoving = isHoldMoving || ! juce::exactlyEqual (nextHeld (peak, heldPeaks[(size_t) channel]), heldPeaks[(size_t) channel]);
    }

    return figures.changed() || isHoldMoving;
}

void AudioLevelIndicator::paint (juce::Graphics& g)
{
    refreshColors();

    if (nodeVolume != nullptr)
        for (const auto channel : { 0, 1 })
            paintChannel (g, channel);
}

void AudioLevelIndicator::paintChannel (juce::Graphics& g, int channel)
{
    const auto column = getLocalBounds().toFloat().getProportion (juce::Rectangle (0.5f * (float) channel, 0.0f, 0.5f, 1.0f));
    const auto yOf = [&] (float proportion) { return (1.0f - proportion) * column.getHeight(); };

    const auto bar = column.reduced (0.5f, 0.0f).withTop (yOf (proportionOf (node->getOutputLevel (channel))));
    g.setGradientFill (gradient);
    g.fillRect (bar);

    const auto peak = proportionOf (node->getPeakLevel (channel));
    auto& held = heldPeaks[(size_t) channel];
    held = nextHeld (peak, held);

    g.setColour (gradient.getColourAtPosition (peak).withMultipliedBrightness (1.25f));
    g.fillRect (column.withY (yOf (held)).withHeight (2.0f));

    if (peak > clipWarningStart)
    {
        g.setColour (juce::Colours::red.withAlpha (juce::jmap (peak, clipWarningStart, 1.0f, 0.0f, 0.33f)));
        g.fillRect (bar);
    }
}

//==============================================================================
MidiLevelIndicator::MidiLevelIndicator (std::function<float (int)> activity, int shownChannel)
    : source (std::move (activity)), channel (shownChannel)
{}

void MidiLevelIndicator::paint (juce::Graphics& g)
{
    const auto numDots = juce::jlimit (4, 12, getHeight() / std::max (1, getWidth()));
    const auto pitch = (float) getHeight() / (float) numDots;
    const auto numLit = (float) numDots * source (channel);

    auto column = getLocalBounds().toFloat().withSizeKeepingCentre (pitch, (float) getHeight());

    for (int dot = 0; dot < numDots; ++dot)
    {
        g.setColour (juce::Colours::yellow.withMultipliedBrightness (juce::jlimit (0.0f, 1.0f, numLit - (float) dot)));
        g.fillEllipse (column.removeFromBottom (pitch).reduced (0.5f));
    }
}
} // namespace tessarel
