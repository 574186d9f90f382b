#include "ui/XY.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr float roomForYSlider = 20, pointDiameter = 10;
constexpr int fadeOutMs = 1000, fadeInMs = 2000;

struct Falloff
{
    float centreAlpha, stop, stopAlpha, edgeAlpha;
};

juce::ColourGradient makeGlow (juce::Colour colour, juce::Point<float> centre, juce::Point<int> edge, Falloff falloff)
{
    juce::ColourGradient glow (colour.withAlpha (falloff.centreAlpha), centre, colour.withAlpha (falloff.edgeAlpha), edge.toFloat(), true);
    glow.addColour (falloff.stop, colour.withAlpha (falloff.stopAlpha));
    return glow;
}
} // namespace

XY::Axis::Axis (XY& pad, const juce::String& name) : ownParam (std::make_unique<MidiParam> (name)), param (pad)
{
    bindTo (ownParam.get());
    slider.setInterceptsMouseClicks (false, false);
    pad.addAndMakeVisible (slider);
}

void XY::Axis::bindTo (MidiParam* next)
{
    if (! param.bindTo (next))
        return;

    gesture.reset();
    slider.setMidiParam (next);

    if (next != ownParam.get())
        ownParam.reset();
}

void XY::Axis::moveTo (float position)
{
    if (param != nullptr)
        param->updateValue (std::clamp (position, 0.0f, 1.0f));
}

//==============================================================================
XY::XY()
{
    setRepaintsOnMouseActivity (true);
}

XY::~XY()
{
    setFXRef (nullptr);
}

void XY::setFXRef (EffectsReferencer* next)
{
    if (effects != nullptr)
        effects->removeChangeListener (this);

    effects = next;

    if (effects != nullptr)
        effects->addChangeListener (this);

    refreshUI();
}

void XY::refreshUI()
{
    auto* host = effects != nullptr ? effects->getEffectsHost() : nullptr;
    xAxis.slider.linkTarget = yAxis.slider.linkTarget = host;

    if (host != nullptr)
    {
        setName (host->getName());
        linkXY (host->getMidiParam (0), host->getMidiParam (1));
    }
}

void XY::linkXY (MidiParam* x, MidiParam* y)
{
    xAxis.bindTo (x);
    yAxis.bindTo (y);
    repaint();
}

void XY::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == effects.get())
        refreshUI();

    repaint();
}

//==============================================================================
void XY::setXY (float x, float y)
{
    if (getLocalBounds().isEmpty())
        return;

    xAxis.moveTo ((x - roomForYSlider) / float (getWidth()));
    yAxis.moveTo (1 - y / float (getHeight()));
    repaint();
}

void XY::mouseDown (const juce::MouseEvent& e)
{
    for (auto* axis : { &xAxis, &yAxis })
    {
        if (axis->param != nullptr)
            axis->gesture.emplace (*axis->param);

        animator.fadeOut (&axis->slider, fadeOutMs);
    }

    setXY (e.position.x, e.position.y);
    pressed = true;
}

void XY::mouseUp (const juce::MouseEvent&)
{
    pressed = false;

    for (auto* axis : { &xAxis, &yAxis })
    {
        axis->gesture.reset();
        animator.fadeIn (&axis->slider, fadeInMs);
    }
}

void XY::resized()
{
    yAxis.slider.setBounds (5, 5, 10, getHeight() - 15);
    xAxis.slider.setBounds (15, getHeight() - 15, getWidth() - 20, 10);
}

void XY::paint (juce::Graphics& g)
{
    if (xAxis.param == nullptr || yAxis.param == nullptr)
        return;

    refreshColors();

    const auto w = getWidth(), h = getHeight();
    const auto bounds = getLocalBounds().toFloat();
    const auto x = xAxis.param->getValue(), y = yAxis.param->getValue();
    const auto point = bounds.getRelativePoint (x, 1 - y), mirrored = bounds.getRelativePoint (1 - x, y);

    const auto offCentre = 2 * std::abs (x - 0.5f);
    const auto text = findColour (StyleSheet::textColourId), outer = text.withRotatedHue (0.1f);
    const auto mix = text.withRotatedHue (-0.05f).interpolatedWith (outer, offCentre);

    g.setGradientFill (makeGlow (mix, point, { 2 * w / 3, h / 3 }, { 0.2f, 0.1f, 0.5f, 0 }));
    g.fillAll();

    g.setGradientFill (makeGlow (mix, mirrored, { w / 2, h / 2 }, { 0.3f, 0.1f, 0.6f, 0.1f }));
    g.drawRect (bounds.reduced (2), 3);

    g.setGradientFill (makeGlow (outer.interpolatedWith (mix, offCentre), mirrored, { w / 3, 2 * h / 3 }, { 0.1f, 0.2f, 0, 0 }));
    g.fillAll();

    g.setColour (findColour (StyleSheet::accentColourId));
    g.drawEllipse (juce::Rectangle (pointDiameter, pointDiameter).withCentre (point), 1);

    g.setColour (findColour (StyleSheet::outlineColourId));
    g.drawRect (bounds, 1);
}
} // namespace tessarel
