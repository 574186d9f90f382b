#include "editors/RingModUI.h"

#include "effects/RingModProcessor.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum RingModProcessor::Param;
constexpr int designWidth = 620, designHeight = 420, padBarThickness = 13, rowHeight = 20, knobsPerColumn = 3;

/** Its knobs are the parameters after its switch. */
struct Stage
{
    const char* name;
    int enable, lastShown, last;
    juce::Colour colour, textColour;
};

const std::array<Stage, 3> stages { { { "Flanger", flangerEnable, flangerFeedback, flangerFeedback, juce::Colours::darkred,
                                        juce::Colours::red },
                                      { "Chorus", chorusEnable, chorusDepth, chorusDepth, juce::Colours::darkgreen, juce::Colours::green },
                                      { "Stereo", stereoEnable, stereoWidth, stereoMax, juce::Colours::darkblue, juce::Colours::blue } } };
} // namespace

juce::Component* RingModProcessor::createNativeUI()
{
    return new RingModUI (this);
}

juce::AudioProcessorEditor* RingModProcessor::createEditor()
{
    return createSeededEditor (*this, juce::Colours::aquamarine.withBrightness (0.1f).withSaturation (0.1f)).release();
}

RingModUI::ModGraph::ModGraph (RingModProcessor* effect) : XY_Graph (effect, freq, mix)
{
    canvas.restWhileNothingMoves();
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void RingModUI::ModGraph::refreshGraph()
{
    auto& image = getFrontImage();
    image.clear (image.getBounds());

    juce::Graphics g (image);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawRect (image.getBounds().reduced (3).toFloat(), 1.5f);
}

//==============================================================================
RingModUI::RingModUI (RingModProcessor* effect)
    : EffectView (*effect), ringMod (*effect), waveGraph (ringMod.carrier.generator), scope (ringMod.scopeQueue), modGraph (effect)
{
    offerCompactView();
    setCaptions ({ { flangerMix, "Mix" },
                   { flangerFreq, "Freq" },
                   { flangerFeedback, "Feedback" },
                   { chorusMix, "Mix" },
                   { chorusFreq, "Freq" },
                   { chorusDepth, "Depth" },
                   { stereoMix, "Mix" },
                   { stereoWidth, "Width" },
                   { stereoMin, "Min" },
                   { stereoMax, "Max" } });

    waveGraph.displayQueue = ringMod.carrier.scopeQueue;
    waveGraph.linkXY (&ringMod.param (freq), &ringMod.param (mix));
    waveGraph.setAlpha (0.66f);

    addAndMakeVisible (waveGraph);
    addAndMakeVisible (scope);
    addAndMakeVisible (modGraph);
    addStages();

    listenTo (ringMod.carrier);
    refreshUI();
    setSize (designWidth, designHeight);
}

void RingModUI::addStages()
{
    for (size_t i = 0; i < stages.size(); ++i)
    {
        const auto& stage = stages[i];
        auto& button = stageButtons[i];
        auto& enable = ringMod.param (stage.enable);

        button.setName (stage.name);
        button.setButtonText (stage.name);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.setColour (juce::TextButton::buttonColourId, stage.colour);
        button.setColour (juce::TextButton::buttonOnColourId, stage.colour);
        button.setColour (juce::TextButton::textColourOnId, stage.textColour.withLightness (0.75f));
        button.setClickingTogglesState (true);

        button.onClick = [this, &button, &enable]
        {
            setByClick (enable, button.getToggleState());
            refreshUI();
        };

        addAndMakeVisible (button);
        listenTo (enable);

        for (auto knob = stage.enable + 1; knob <= stage.last; ++knob)
        {
            slider (knob).forceRotary = true;
            slider (knob).setVisible (knob <= stage.lastShown);
        }
    }
}

void RingModUI::refreshUI()
{
    waveGraph.refreshUI();

    for (size_t i = 0; i < stages.size(); ++i)
    {
        const auto isOn = ringMod.value (stages[i].enable) != 0;
        stageButtons[i].setToggleState (isOn, juce::dontSendNotification);

        for (auto knob = stages[i].enable + 1; knob <= stages[i].last; ++knob)
            slider (knob).setEnabledByView (isOn);
    }
}

void RingModUI::resized()
{
    scope.setBounds (getLocalBounds());

    if (getWidth() < designWidth || getHeight() < designHeight)
        return scope.toFront (false);

    scope.toBack();
    modGraph.setBounds (padBarThickness, 0, 2 * getWidth() / 3, getHeight() - padBarThickness);
    placeAlongAxes (modGraph, freq, mix, padBarThickness);

    // The scope is the backdrop of the pad only: through the translucent wave graph beside it, it would show cut off at the pad's edge.
    const auto side = getLocalBounds().withLeft (modGraph.getRight() + 4);
    scope.setBounds (getLocalBounds().withRight (modGraph.getRight()));
    waveGraph.setBounds (side.withHeight (getHeight() / 4));

    const juce::Rectangle bar (side.getX(), waveGraph.getBottom(), (side.getWidth() - 4) / 2, rowHeight);
    placeInRow ({ warp, phase }, bar);
    placeInRow ({ tone, toneDepth }, bar.translated (0, rowHeight + 2));
    layOutStages (side.withTop (slider (toneDepth).getBottom() + 8));
}

void RingModUI::layOutStages (juce::Rectangle<int> area)
{
    const auto numColumns = int (stages.size()), knobsTop = area.getY() + rowHeight, knobsHeight = area.getBottom() - knobsTop;

    for (size_t i = 0; i < stages.size(); ++i)
    {
        const auto column = area.withWidth (area.getWidth() / numColumns).translated (int (i) * area.getWidth() / numColumns, 0);
        stageButtons[i].setBounds (column.withHeight (rowHeight));

        for (auto row = 0, knob = stages[i].enable + 1; knob <= stages[i].lastShown; ++row, ++knob)
            slider (knob).setBounds (
                column.withY (knobsTop + row * knobsHeight / knobsPerColumn).withHeight (knobsHeight / knobsPerColumn));
    }
}
} // namespace tessarel
