#include "editors/EffectView.h"

#include "shell/AP_Editor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
EffectView::EffectView (InternalPlugin& effect, std::optional<int> numSliders)
{
    for (auto* param : effect.getParams().first (size_t (numSliders.value_or (effect.getNumParams()))))
        addAndMakeVisible (sliders.add (std::make_unique<FW_Slider> (param)));

    listenTo (effect);
}

EffectView::~EffectView()
{
    for (auto* source : sources)
        source->removeChangeListener (this);
}

void EffectView::listenTo (juce::ChangeBroadcaster& source)
{
    sources.emplace_back (&source)->addChangeListener (this);
}

void EffectView::stopListeningTo (juce::ChangeBroadcaster& source)
{
    source.removeChangeListener (this);
    std::erase (sources, &source);
}

void EffectView::setCaption (int paramIndex, const juce::String& caption)
{
    slider (paramIndex).setName (caption);
    slider (paramIndex).refreshLabel();
}

void EffectView::setCaptions (std::initializer_list<std::pair<int, const char*>> captions)
{
    for (const auto& [paramIndex, caption] : captions)
        setCaption (paramIndex, caption);
}

void EffectView::placeInRow (std::initializer_list<int> paramIndices, juce::Rectangle<int> cell) const
{
    for (const auto paramIndex : paramIndices)
    {
        slider (paramIndex).setBounds (cell);
        cell.translate (cell.getWidth(), 0);
    }
}

void EffectView::placeAlongAxes (const juce::Component& display, int xParamIndex, int yParamIndex, int thickness) const
{
    slider (xParamIndex).setBounds (display.getX(), display.getBottom(), display.getWidth(), thickness);
    slider (yParamIndex).setBounds (display.getX() - thickness, display.getY(), thickness, display.getHeight());
}

//==============================================================================
void setByClick (MidiParam& param, bool isOn)
{
    const ParamGesture gesture (param);
    param.setParamValue (isOn ? 1 : 0);
}

juce::Colour darkSeed (juce::Colour base, juce::Colour tint)
{
    return base.interpolatedWith (tint, 0.8f).withBrightness (0.1f);
}

std::unique_ptr<AP_Editor> createSeededEditor (InternalPlugin& effect, juce::Colour seed, int width, int height)
{
    StyleSheet::getDefault().buildColors (seed);

    auto* view = effect.createNativeUI();
    view->setSize (width, height);
    return std::make_unique<AP_Editor> (view, effect);
}
} // namespace tessarel
