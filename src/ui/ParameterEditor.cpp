#include "ui/ParameterEditor.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr int numMonitorRows = 10, monitorRowHeight = 20, oneLineBelowHeight = 26, mapRowHeight = 22;

// In positions, 0..1.
constexpr double narrowestRange = 0.01, lowestRangeEnd = 0.1;

bool isLearnable (const juce::MidiMessage& message)
{
    return message.isController() || message.isNoteOnOrOff();
}
} // namespace

juce::MidiMessage MidiMonitor::getMessage (int age) const
{
    const auto& recent = sharedData->recentMidi;
    return recent.get (recent.getNextIndex() - 1 - age);
}

void MidiMonitor::mouseDown (const juce::MouseEvent& e)
{
    if (const auto row = e.y / monitorRowHeight; row < numMonitorRows)
        selected = getMessage (row);

    repaint();
}

void MidiMonitor::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));

    if (getHeight() < oneLineBelowHeight)
    {
        g.setColour (findColour (StyleSheet::textColourId));
        g.drawFittedText (getMessage (0).getDescription(), getLocalBounds(), juce::Justification::centred, 1);
    }
    else
    {
        for (int row = 0; row < numMonitorRows; ++row)
        {
            const auto message = getMessage (row);
            const auto isSelected = isLearnable (message) && MidiMessageParsed (message).matches (MidiMessageParsed (selected));

            g.setColour (findColour (isSelected ? StyleSheet::accentColourId : StyleSheet::textColourId));
            g.drawFittedText (message.getDescription(), 4, row * monitorRowHeight, getWidth() - 8, 22, juce::Justification::centredLeft, 1);
        }
    }

    g.setColour (findColour (StyleSheet::outlineColourId));
    g.drawRect (getLocalBounds(), 2);
}

//==============================================================================
void ParameterEditor::MidiMapUI::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));

    if (param == nullptr)
        return;

    for (int y = 2; const auto& message : param->getMappedMessages())
    {
        g.setColour (message.isFine ? juce::Colours::green : juce::Colours::white);
        g.drawText (message.getDescription(), 4, y, getWidth() - 8, 20, juce::Justification::centredLeft);
        y += mapRowHeight;
    }
}

void ParameterEditor::MidiMapUI::mouseDown (const juce::MouseEvent& e)
{
    if (param == nullptr)
        return;

    if (const auto message = param->getMappedMessages()[e.y / mapRowHeight]; message.isValid())
        param->setAsFineMessage (message, ! message.isFine);

    repaint();
}

//==============================================================================
ParameterEditor::ParameterEditor (MidiParam* edited) : param (edited)
{
    if (param != nullptr)
    {
        // With the parameter's skew, so that a handle's place means the same to both.
        const auto& widest = param->getNormalisableRange();
        rangeSlider.setNormalisableRange ({ widest.start, widest.end, 0, widest.skew, widest.symmetricSkew });
        rangeSlider.setMinAndMaxValues (param->getCurrentRange().getStart(), param->getCurrentRange().getEnd(), juce::dontSendNotification);
    }

    // The slider reports a move later, perhaps after the release. Handles that code has moved change nothing.
    rangeSlider.onDragEnd = [this] { applyRange(); };
    rangeSlider.onValueChange = [this]
    {
        if (isMouseButtonDown (true))
            applyRange();
    };

    learnButton.onClick = [this] { learnSelected(); };

    for (auto* child : std::initializer_list<Component*> { &rangeSlider, &learnButton, &monitor, &mapView })
        addAndMakeVisible (child);

    setSize (420, 400);
}

void ParameterEditor::resized()
{
    const auto half = getWidth() / 2;

    rangeSlider.setBounds (10, 10, 100, 20);
    learnButton.setBounds (10, 100, 60, 20);
    monitor.setBounds (4, 120, half - 8, 200);
    mapView.setBounds (half, 120, half - 8, 200);
}

void ParameterEditor::applyRange()
{
    if (param == nullptr)
        return;

    const auto low = std::clamp (rangeSlider.valueToProportionOfLength (rangeSlider.getMinValue()), 0.0, 1 - narrowestRange);
    const auto high = std::clamp (rangeSlider.valueToProportionOfLength (rangeSlider.getMaxValue()), lowestRangeEnd, 1.0);

    param->setRange (float (rangeSlider.proportionOfLengthToValue (low)),
                     float (rangeSlider.proportionOfLengthToValue (std::max (high, low + narrowestRange))));
}

void ParameterEditor::learnSelected()
{
    if (param != nullptr && isLearnable (monitor.selected))
        param->mapMidiCommand (MidiMessageParsed (monitor.selected));

    mapView.repaint();
}
} // namespace tessarel
