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
    auto editor = createSeededEditor (*this, juce::Colours::aquamarine.withBrightness (0.1f));
    editor->layout.showRecMods (true);
    return editor.release();
}

EvennaEditor::EvennaEditor (EvennaEQAP* effect)
    : EffectView (*effect, 1), graph (effect), bandSelector ("Filter Select", effect), limiterPanel (&effect->limiter), bandStrip (effect),
      meter (&effect->outputNode, {}), eq (*effect)
{
    setName ("Para EQ UI");
    offerCompactView();
    setRepaintsOnMouseActivity (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);

    bandStrip.setBounds (-1, -1, FilterBandControls::naturalWidth, FilterBandControls::naturalHeight);
    bandStrip.setAlwaysOnTop (true);
    graph.labelCover = &bandStrip;
    addChildComponent (bandStrip);
    addAndMakeVisible (graph);

    expander.setClickingTogglesState (true);
    expander.onClick = [this]
    {
        const auto isWide = expander.getToggleState();
        columnTarget = isWide ? wideColumn : narrowColumn;
        expander.setButtonText (isWide ? ">>" : "<<");
        startTimerHz (60);
    };
    addAndMakeVisible (expander);

    bandSelector.setTextWhenNothingSelected ("filter");
    addChildComponent (bandSelector);

    meter.addSliderParam (&eq.param (EvennaEQAP::postGain), false);
    addAndMakeVisible (meter);
    addAndMakeVisible (limiterPanel);
    listenTo (graph);

    setSize (800, 400);
    refreshUI();
}

EvennaEditor::~EvennaEditor()
{
    stopTimer();
    stopListeningTo (graph);
}

void EvennaEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (const auto selected = eq.selectedBand; selected != shownBand)
    {
        shownBand = selected;
        graph.setFocusedFilter (selected);

        // The limiter panel is brought up to date with the band controls, whenever they are.
        bandStrip.refreshUI();
        limiterPanel.refreshUI();
        refreshUI();
    }
}

void EvennaEditor::refreshUI()
{
    const auto selected = eq.selectedBand;

    if (selected != -1)
    {
        if (! bandStrip.isVisible())
        {
            bandStrip.setTopLeftPosition (4, getHeight() - bandStrip.getHeight() - 4);
            bandStrip.setVisible (true);
        }
    }

    if (selected != shownBand && (selected != -1 || shownBand != -1))
    {
        bandStrip.refreshUI();
        limiterPanel.refreshUI();
    }

    resized();
    repaint();
}

void EvennaEditor::timerCallback()
{
    if (std::abs (columnTarget - columnWidth) < 0.5f)
    {
        columnWidth = columnTarget;
        stopTimer();
    }
    else
    {
        columnWidth += 0.2f * (columnTarget - columnWidth);
    }

    resized();
}

void EvennaEditor::resized()
{
    const auto width = getWidth(), height = getHeight();

    if (width < 790 || height < 390)
    {
        graph.setBounds (getLocalBounds());
        graph.toFront (false);
        return;
    }

    bandSelector.setBounds (0, height - 24, 20, 20);
    bandSelector.setVisible (false);

    graph.setBounds (0, 0, width - int (columnWidth) - 4, height);

    const auto x = graph.getRight() + 4, columnInside = width - x - 4, graphHeight = graph.getHeight();
    auto& mixKnob = slider (EvennaEQAP::mix);
    mixKnob.setBounds (x, graph.getY(), columnInside, graphHeight / 5);
    meter.setBounds (x, mixKnob.getBottom() + 4, columnInside, 2 * graphHeight / 5);
    limiterPanel.setBounds (x, meter.getBottom() + 4, columnInside, 2 * graphHeight / 5 - 28);
    expander.setBounds (x, graph.getBottom() - 20, 20, 20);
}
} // namespace tessarel
