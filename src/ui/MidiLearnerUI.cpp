#include "ui/MidiLearnerUI.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr int buttonWidth = 40, gap = 4;
constexpr float nameHueShift = 0.15f;
} // namespace

MidiLearnerUI::MidiLearnerUI (MidiParam* shown)
{
    addButton (learnButton, [this] (MidiParam& shown) { shown.mapNextMidi (this); });
    addButton (clearButton, [] (MidiParam& shown) { shown.clearMap(); });
    setParam (shown);
    setSize (300, 150);
}

void MidiLearnerUI::addButton (juce::TextButton& button, std::function<void (MidiParam&)> action)
{
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    button.onClick = [this, action = std::move (action)]
    {
        if (param != nullptr)
            action (*param.get());

        repaint();
    };

    addAndMakeVisible (button);
}

void MidiLearnerUI::setParam (MidiParam* next)
{
    param.bindTo (next);
    repaint();
}

juce::String MidiLearnerUI::getStatusText() const
{
    if (param == nullptr)
        return {};

    if (param->isMidiLearnEnabled())
        return "Learning";

    return param->isMappedToMidi() ? param->getMappedMessages().getFirst().getDescription() : "not mapped";
}

void MidiLearnerUI::resized()
{
    learnButton.setBounds (0, 0, buttonWidth, getHeight() / 2);
    clearButton.setBounds (learnButton.getBounds().withY (getHeight() / 2));
}

void MidiLearnerUI::paint (juce::Graphics& g)
{
    if (param == nullptr)
        return;

    refreshColors();
    g.setFont (uiFont (12).italicised());

    const auto paintRow = [&] (int y, const juce::String& text, int fillId, float hueShiftOfRow)
    {
        const juce::Rectangle row (buttonWidth + gap, y, std::max (0, getWidth() - buttonWidth - 2 * gap), getHeight() / 2);

        g.setColour (findColour (fillId).withRotatedHue (hueShiftOfRow));
        g.fillRect (row);
        g.setColour (findColour (StyleSheet::textColourId).withRotatedHue (hueShiftOfRow));
        g.drawFittedText (text, row, juce::Justification::centredLeft, 1);
    };

    paintRow (0, param->getDisplayName(), StyleSheet::outlineColourId, nameHueShift);
    paintRow (getHeight() / 2 + 2, getStatusText(), param->isMidiLearnEnabled() ? StyleSheet::panelColourId : StyleSheet::outlineColourId,
              0);
}
} // namespace tessarel
