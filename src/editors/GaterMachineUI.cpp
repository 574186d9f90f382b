#include "editors/GaterMachineUI.h"

#include "effects/GaterProcessor.h"

namespace tessarel
{
juce::Component* GaterProcessor::createNativeUI()
{
    return new GaterMachineUI (this);
}

GaterMachineUI::GaterMachineUI (GaterProcessor* gate) : EffectView (*gate), sequenceView (&gate->sequencer)
{
    setTooltip ("Gater Machine\nA simple Gater effect, used to stutter short portions of the audio");
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);
    addAndMakeVisible (sequenceView);
    setSize (450, 200);
}

void GaterMachineUI::resized()
{
    sequenceView.setBounds (0, 0, getWidth(), getHeight() / 2);

    // Square knobs that fill the lower half. A knob keeps its dial 4 px below its top, so they need no gap above them.
    const auto side = getHeight() - sequenceView.getBottom();
    placeInRow ({ GaterProcessor::attack, GaterProcessor::release }, { 0, sequenceView.getBottom(), side, side });
}
} // namespace tessarel
