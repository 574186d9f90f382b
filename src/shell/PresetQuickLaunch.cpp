#include "shell/PresetQuickLaunch.h"

#include "core/InternalPlugin.h"
#include "style/StyleSheet.h"
#include "ui/Shine.h"

namespace tessarel
{
namespace
{
constexpr int fewestSlots = 4, mostSlots = 10, pixelsPerSlot = 100, margin = 4;
}

PresetQuickLaunch::PresetButton::PresetButton (InternalPlugin& owner, int index) : processor (owner), slot (index)
{
    setRepaintsOnMouseActivity (true);
}

void PresetQuickLaunch::PresetButton::mouseDown (const juce::MouseEvent& event)
{
    const auto name = processor.getFavorite (slot);

    if (name.isEmpty())
        processor.setCurrentAsFavorite (slot);
    else if (isOverCross (event.x))
        processor.setFavorite (slot, {});
    else
        processor.loadPreset (name, false);
}

void PresetQuickLaunch::PresetButton::paint (juce::Graphics& g)
{
    refreshColors();
    const auto name = processor.getFavorite (slot);
    const auto isFilled = name.isNotEmpty();

    g.setColour (
        findColour (StyleSheet::outlineColourId).withMultipliedBrightness ((isMouseOver() ? 1.5f : 1.0f) * (isFilled ? 1.2f : 1.0f)));
    g.fillRoundedRectangle (getLocalBounds().reduced (2).toFloat(), (float) (getHeight() / 4));

    g.setColour (findColour (isFilled && name == processor.getCurrentPresetName() ? StyleSheet::accentColourId : StyleSheet::textColourId));
    g.drawText (isFilled ? name : " - set - ", 10, 4, getWidth() - 39, getHeight() - 8, juce::Justification::centredLeft);

    constexpr auto symbolSize = 15;
    const auto wouldEmpty = isFilled && isMouseOver() && isOverCross (getMouseXYRelative().x);
    g.setFont (uiFont (symbolSize));
    g.setColour (wouldEmpty ? juce::Colours::darkred : juce::Colours::lightgrey);
    g.drawText (isFilled ? "x" : "+", getWidth() - symbolSize - 8, (getHeight() - symbolSize) / 2, symbolSize, symbolSize,
                juce::Justification::centred);

    paintShine (g, this);
}

//==============================================================================
PresetQuickLaunch::PresetQuickLaunch (InternalPlugin& owner) : processor (owner)
{
    for (int i = 0; i < mostSlots; ++i)
        addAndMakeVisible (slots.add (std::make_unique<PresetButton> (processor, i)));

    processor.addChangeListener (this);
}

PresetQuickLaunch::~PresetQuickLaunch()
{
    processor.removeChangeListener (this);
}

void PresetQuickLaunch::resized()
{
    const auto numShown = std::clamp (getWidth() / pixelsPerSlot, fewestSlots, mostSlots);
    const auto slotWidth = (float) (getWidth() - 2 * margin) / (float) numShown;

    for (int i = 0; i < slots.size(); ++i)
    {
        slots[i]->setVisible (i < numShown);
        slots[i]->setBounds (margin + (int) ((float) i * slotWidth), margin, (int) slotWidth, getHeight() - 2 * margin);
    }
}

void PresetQuickLaunch::paint (juce::Graphics& g)
{
    constexpr auto cornerSize = 4.0f;
    refreshColors();

    g.setColour (findColour (StyleSheet::panelColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
    g.setColour (findColour (StyleSheet::outlineColourId));
    g.drawRoundedRectangle (getLocalBounds().toFloat(), cornerSize, 1);
}
} // namespace tessarel
