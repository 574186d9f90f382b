#include "account/AccountUI.h"
#include "shell/AP_Layout.h"
#include "shell/AudioSettingsLayout.h"
#include "shell/ColorShifter.h"
#include "style/StyleSheet.h"
#include "ui/CustomMenuItem.h"
#include "ui/SettingsWindow.h"

// The top bar's main menu, and the panels that the bar opens.

namespace tessarel
{
namespace
{
enum MenuItem
{
    accountItem = 1,
    audioItem,
    coloursItem,
    modsItem,
    showDebugItem = 6,
    firstPresetJobItem,
    noGraphPaintingItem = 12,
    noAudioProcessingItem
};

constexpr std::array presetJobNames { "Refresh Current Preset", "Refresh All Presets", "Download All Pack Presets", "Export Current",
                                      "Export All Packs" };

juce::PopupMenu createAdminMenu (const MySharedData& shared, juce::Colour textColour)
{
    juce::PopupMenu menu;
    menu.addColouredItem (showDebugItem, "Show Debug", textColour);

    for (int job = 0; const auto* name : presetJobNames)
    {
        menu.addColouredItem (firstPresetJobItem + job, name, textColour.withRotatedHue (0.02f * (float) (job + 1)));
        ++job;
    }

    menu.addColouredItem (noGraphPaintingItem, "No Graph Painting", juce::Colours::orange, true, shared.noGraphPainting);
    menu.addColouredItem (noAudioProcessingItem, "No Audio Processing", juce::Colours::orange, true, shared.noAudioProcessing);
    return menu;
}

void flip (std::atomic<bool>& flag)
{
    flag = ! flag;
}
} // namespace

void AP_Layout::launchAccountUI()
{
    showPanelFor (processor, "My Account", std::make_unique<AccountUI>());
}

bool AP_Layout::offersAudioSettings() const
{
    using Wrapper = juce::AudioProcessor::WrapperType;
    return processor.wrapperType == Wrapper::wrapperType_Standalone || processor.wrapperType == Wrapper::wrapperType_Undefined;
}

void AP_Layout::launchAudioSettings()
{
    if (offersAudioSettings())
        showPanelFor (processor, "Audio & Midi", std::make_unique<AudioSettingsLayout> (processor.sharedData->getDeviceManager()));
}

juce::PopupMenu AP_Layout::createMenu() const
{
    const auto& style = StyleSheet::getDefault();
    juce::PopupMenu menu;

    const auto add = [&] (MenuItem id, const juce::DrawablePath& icon, const char* text, const char* title)
    { menu.addCustomItem (id, std::make_unique<CustomMenuItem> (&icon, text), nullptr, title); };

    add (accountItem, style.homeIcon, "My Account", "Account");

    if (offersAudioSettings())
        add (audioItem, style.gearIcon, "Audio & Midi", "Audio & Midi");

    add (coloursItem, style.swatchIcon, "Colors", "Colors");
    add (modsItem, style.curveIcon, "Mix Mods", "Mods");

    if (processor.sharedData->isUserAdmin())
        addSubMenuWithIcon (menu, "Admin", createAdminMenu (*processor.sharedData, findColour (StyleSheet::textColourId)),
                            style.slidersIcon);

    return menu;
}

void AP_Layout::performMenuItem (int id)
{
    auto& shared = *processor.sharedData;

    switch (id)
    {
        case accountItem: return launchAccountUI();
        case audioItem: return launchAudioSettings();
        case coloursItem: return showColourEditor();
        case modsItem: return setModBarVisible (true);
        case noGraphPaintingItem: return flip (shared.noGraphPainting);
        case noAudioProcessingItem: return flip (shared.noAudioProcessing);

        case showDebugItem:
            flip (shared.showDebug);
            view->resized();
            return getParentComponent() != nullptr ? getParentComponent()->resized() : resized();

        default:
            if (juce::isPositiveAndBelow (id - firstPresetJobItem, presetJobNames.size()))
                processor.launchPresetScanner (id - firstPresetJobItem);
    }
}

void AP_Layout::showColourEditor()
{
    constexpr auto size = 150;

    auto editor = std::make_unique<ColorShifter> (getLookAndFeel().findColour (StyleSheet::seedColourId));
    editor->onSeedChanged = [this] (juce::Colour seed) { chosenSeed = seed; };
    editor->onFinished = [this] { colourEditor.reset(); };

    colourEditor = std::move (editor);
    addAndMakeVisible (*colourEditor);
    colourEditor->setBounds ((getWidth() - size) / 2, 0, size, size);
    colourEditor->grabKeyboardFocus();
}
} // namespace tessarel
