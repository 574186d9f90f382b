#include "browser/PresetBrowserLayout.h"

#include "core/InternalPlugin.h"
#include "style/StyleSheet.h"
#include "ui/SettingsWindow.h"

namespace tessarel
{
void showPresetBrowser (InternalPlugin& processor)
{
    showPanelFor (processor, processor.getName() + " Presets", std::make_unique<PresetBrowserLayout> (&processor));
}

PresetBrowserLayout::PresetBrowserLayout (InternalPlugin* processor) : searchLayout (processor)
{
    searchLayout.onSelectionChanged = [this] (const juce::ValueTree& item) { selectionChanged (item); };
    searchLayout.onFinished = [this] { setVisible (false); };
    propertiesBox.onLoad = [this] (const juce::ValueTree& entry) { searchLayout.load (entry); };

    addAndMakeVisible (searchLayout);
    addChildComponent (propertiesBox);
    setSize (550, 600);
    setVisible (true);
}

void PresetBrowserLayout::selectionChanged (const juce::ValueTree& item)
{
    propertiesBox.setItem (item);
    propertiesBox.setVisible (item.isValid());
    resized();
}

void PresetBrowserLayout::resized()
{
    auto area = getLocalBounds().reduced (10);
    propertiesBox.setBounds (area.removeFromBottom (propertiesBox.isVisible() ? 40 : 0));
    searchLayout.setBounds (area);
}

void PresetBrowserLayout::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::backgroundColourId));
}
} // namespace tessarel
