#include "ui/FW_ComboBox.h"

#include "style/StyleSheet.h"
#include "support/SafePaths.h"

namespace tessarel
{
FW_ComboBox::FW_ComboBox (const juce::String& name, MidiParam* initial) : juce::ComboBox ("FW combobox")
{
    setTitle (name);

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setFont (uiFont (12.0f, captionKerning).italicised());
    nameLabel.setColour (juce::Label::textColourId, StyleSheet::getDefault().palette.text);
    nameLabel.setSize (getWidth(), 10);

    setMidiParam (initial);
}

void FW_ComboBox::setMidiParam (MidiParam* next)
{
    param.bindTo (next);
    refreshUI();
}

void FW_ComboBox::colourChanged()
{
    juce::ComboBox::colourChanged();

    for (auto* child : getChildren())
        copyAllExplicitColoursTo (*child);
}

juce::Identifier FW_ComboBox::getSceneNodeName() const
{
    const auto* parent = getParentComponent();
    return toKeyName (getName() + (parent != nullptr ? parent->getName() : juce::String()));
}

void FW_ComboBox::saveToScene (juce::ValueTree& tree) const
{
    tree.getOrCreateChildWithName (getSceneNodeName(), nullptr).setProperty ("selectedIndex", getSelectedItemIndex(), nullptr);
}

void FW_ComboBox::loadFromScene (const juce::ValueTree& tree)
{
    setSelectedItemIndex (tree.getChildWithName (getSceneNodeName()).getProperty ("selectedIndex", 0));
}
} // namespace tessarel
