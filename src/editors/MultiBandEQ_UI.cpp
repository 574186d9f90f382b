#include "editors/MultiBandEQ_UI.h"

#include "effects/MultiBandEQProcessor.h"

namespace tessarel
{
juce::Component* MultiBandEQProcessor::createNativeUI()
{
    return new MultiBandEQ_UI (this);
}

MultiBandEQ_UI::MultiBandEQ_UI (MultiBandEQProcessor* eq) : EffectView (*eq), spectrum (&eq->analyser)
{
    setName ("MultiBand EQ");
    setFocusContainerType (FocusContainerType::focusContainer);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setSize (450, 250);
}

void MultiBandEQ_UI::paint (juce::Graphics& g)
{
    refreshColors();
    spectrum.paintOn (g);
}

void MultiBandEQ_UI::resized()
{
    using enum MultiBandEQProcessor::Param;
    const auto top = 0.55 * getHeight();

    spectrum.setSize (getWidth(), int (top));
    placeInRow ({ low, mid, midHi, hi }, { 0, int (top), getWidth() / 4, int (getHeight() - top) });
}
} // namespace tessarel
