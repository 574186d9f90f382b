#include "editors/EvennaEditor.h"

#include "effects/EvennaEQAP.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
juce::Component* EvennaEQAP::createNativeUI()
{
    return new EvennaEditor (this);
}

juce::AudioProcessorEditor* EvennaEQAP::createEditor()
{
    return createSeededEditor (*this, juce::Colours::aquamarine.withBrightness (0.1f)).release();
}

EvennaEditor::EvennaEditor (EvennaEQAP* effect)
    : EffectView (*effect, 1), graph (effect), bandStrip (effect), eq (*effect), limiterPanel (&eq.limiter), meter (&eq.outputNode, {})
{
    setName ("Para EQ UI");
    offerCompactView();
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    bandStrip.setSize (220, 80);
    bandStrip.setAlwaysOnTop (true);
    addChildComponent (bandStrip);
    meter.addSliderParam (&eq.param (EvennaEQAP::postGain), false);

    expander.setClickingTogglesState (true);
    expander.onClick = [this]
    {
        expander.setButtonText (expander.getToggleState() ? ">>" : "<<");
        startTimerHz (60);
    };

    for (auto* child : std::initializer_list<Component*> { &graph, &expander, &meter, &limiterPanel })
        addAndMakeVisible (child);

    setSize (800, 400);
    showStrip();
}

void EvennaEditor::refreshUI()
{
    if (std::exchange (shownBand, eq.selectedBand) == eq.selectedBand)
        return;

    graph.setFocusedFilter (shownBand);
    showStrip();
}

void EvennaEditor::showStrip()
{
    if (eq.selectedBand < 0 || bandStrip.isVisible())
        return;

    bandStrip.setTopLeftPosition (4, getHeight() - bandStrip.getHeight() - 4);
    bandStrip.setVisible (true);
}

void EvennaEditor::timerCallback()
{
    const auto target = expander.getToggleState() ? wideColumn : narrowColumn;
    const auto hasArrived = std::abs (target - columnWidth) < 0.5f;
    columnWidth = hasArrived ? target : std::lerp (columnWidth, target, 0.2f);

    if (hasArrived)
        stopTimer();

    resized();
}

void EvennaEditor::resized()
{
    const auto height = getHeight();

    if (getWidth() < 790 || height < 390)
    {
        graph.setBounds (getLocalBounds());
        graph.toFront (false);
        return;
    }

    graph.setBounds (0, 0, getWidth() - int (columnWidth) - 4, height);

    const auto x = graph.getRight() + 4, width = getWidth() - x - 4;
    slider (EvennaEQAP::mix).setBounds (x, 0, width, height / 5);
    meter.setBounds (x, height / 5 + 4, width, 2 * height / 5);
    limiterPanel.setBounds (x, meter.getBottom() + 4, width, 2 * height / 5 - 28);
    expander.setBounds (x, height - 20, 20, 20);
}
} // namespace tessarel
