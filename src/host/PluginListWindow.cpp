#include "host/PluginListWindow.h"

#include "core/EffectChain.h"
#include "style/StyleSheet.h"
#include "support/Folders.h"

namespace tessarel
{
void openPluginListWindow()
{
    new PluginListWindow(); // It owns itself.
}

PluginListWindow::PluginListWindow() : DocumentWindow ("Available Plugins", juce::Colours::black, closeButton)
{
    constexpr auto margin = 20;
    const auto crashRecord = settingsDir().getChildFile ("RecentlyCrashedPluginsList");
    crashRecord.getParentDirectory().createDirectory();

    setContentOwned (new juce::PluginListComponent (sharedData->formatManager, sharedData->knownPlugins, crashRecord, nullptr, true), true);
    setAlwaysOnTop (true);
    centreWithSize (getWidth() + margin, getHeight() + margin);
    setTitleBarHeight (20);
    setTitleBarButtonsRequired (closeButton, true);
    setBackgroundColour (findColour (StyleSheet::backgroundColourId));
    setColour (textColourId, findColour (StyleSheet::accentColourId));
    setVisible (true);
}
} // namespace tessarel
