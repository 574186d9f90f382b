#include "editors/GraphicEQUI.h"

#include "effects/GraphicEQProcessor.h"
#include "style/StyleSheet.h"
#include "ui/Bevel.h"

namespace tessarel
{
juce::Component* GraphicEQProcessor::createNativeUI()
{
    return new GraphicEQUI (this);
}

EQSlider::EQSlider (MidiParam* gain) : FW_Slider (gain)
{
    hideLabels();
}

void EQSlider::paint (juce::Graphics& g)
{
    if (getWidth() < 10 || getHeight() < 10 || getMidiParam() == nullptr)
        return;

    const auto position = std::clamp (getMidiParam()->getValue(), 0.0f, 1.0f);
    const auto height = float (getHeight());
    const auto top = std::min (height * (1 - position), height - 2);
    const juce::Rectangle bar (1.0f, top, float (getWidth() - 2), height - top - 1);

    const auto colour = findColour (StyleSheet::strongOutlineColourId)
                            .withBrightness (0.5f * position + 0.5f)
                            .withRotatedHue (0.1f * position + 0.15f * float (getX()) / float (getParentWidth()));

    g.setColour (colour.withAlpha (0.15f));
    g.fillRect (bar);
    g.setColour (colour.withSaturation (0.5f).withAlpha (0.7f));
    g.drawRect (bar);
}

//==============================================================================
GraphicEQUI::GraphicEQUI (GraphicEQProcessor* eq) : EffectView (*eq, 0), spectrum (&eq->analyser)
{
    for (auto* gain : eq->getParams().subspan (GraphicEQProcessor::firstGain))
    {
        auto* bar = bars.add (std::make_unique<EQSlider> (gain));
        bar->addMouseListener (this, false);
        addAndMakeVisible (bar);
    }

    spectrum.setFadeMultiple (0);
    setSize (450, 150);
}

void GraphicEQUI::paint (juce::Graphics& g)
{
    refreshColors();
    paintBevelledPanel (g, getLocalBounds().toFloat(), findColour (StyleSheet::deepBackgroundColourId), OuterStroke::alike);

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (margin, margin);
    spectrum.paintOn (g);
}

void GraphicEQUI::resized()
{
    const auto area = getLocalBounds().reduced (margin);
    const auto pitch = float (getBandsWidth()) / float (bars.size());

    spectrum.setSize (area.getWidth(), area.getHeight());

    for (int band = 0; band < bars.size(); ++band)
        bars[band]->setBounds (margin + int (float (band) * pitch), margin, int (pitch), area.getHeight());
}

int GraphicEQUI::getBandsWidth() const
{
    return std::max (1, getWidth() - margin - resizeCornerWidth);
}

void GraphicEQUI::mouseDrag (const juce::MouseEvent& event)
{
    const auto x = event.getEventRelativeTo (this).x - margin;
    const auto band = std::clamp (bars.size() * x / getBandsWidth(), 0, bars.size() - 1);
    auto& gain = *bars[band]->getMidiParam();

    if (! gesture || gesture->get() != &gain)
        gesture.emplace (gain);

    gain.updateValue (std::clamp (1 - event.position.y / float (getHeight()), 0.0f, 1.0f));
}

void GraphicEQUI::mouseUp (const juce::MouseEvent& event)
{
    gesture.reset();

    // As after a drag on any slider, the pointer goes back to where it began.
    if (event.eventComponent != this && event.mouseWasDraggedSinceMouseDown())
        juce::Desktop::setMousePosition (event.getMouseDownScreenPosition());
}
} // namespace tessarel
