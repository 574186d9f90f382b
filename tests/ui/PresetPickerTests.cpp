#include "host/EffectsHost.h"
#include "support/Folders.h"
#include "tests/support/Files.h"
#include "tests/support/ForeignPlugin.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "ui/PresetsComboBox.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
std::unique_ptr<ForeignPlugin> pluginWithPrograms (const juce::StringArray& names)
{
    auto plugin = std::make_unique<ForeignPlugin>();
    plugin->programs = names;
    return plugin;
}

struct PresetPicker : testing::Test
{
    PresetPicker()
    {
        box.setSize (160, 24);
        window.emplace (box);
    }

    void writePreset (const juce::String& pack, const juce::String& name, int level)
    {
        writeFile (presetDir().getChildFile (processor.getName()).getChildFile (pack).getChildFile (name + ".fx"),
                   "<Preset name='" + name + "' pack='" + pack + "' product_name='Test Processor' product_version='9.33'>"
                       + "<TestProcessor factor='1'><Level value='" + juce::String (level) + "'/></TestProcessor></Preset>");
    }

    [[nodiscard]] bool shows (const juce::String& text)
    {
        return waitUntil ([&] { return box.getText() == text && ! processor.isLoading(); });
    }

    TestProcessor processor { TestProcessor::master };
    PresetsComboBox box { &processor };
    std::optional<TestWindow> window;
};

TEST_F (PresetPicker, LoadsTheNamePickedEvenWhenTheListGrowsAndMarksAnEdit)
{
    EXPECT_EQ (box.getText(), " presets ");
    ASSERT_TRUE (waitUntil ([this] { return ! processor.isRefreshingPresets(); }));

    // Each pack's names sort before those of the pack listed above it.
    writePreset ("Basses", "Zulu", 2);
    writePreset ("Leads", "Mike", 3);
    writePreset ("Leads", "Kilo", 4);
    writePreset ({}, "Alpha", 5);

    Mouse (box).click();
    EXPECT_EQ (openMenuItems(), juce::StringArray ("Basses", "Leads", "No Pack"));
    processor.addToPresetsList ({ "Aardvark" });
    ASSERT_TRUE (chooseMenuItem ("Basses") && chooseMenuItem ("Zulu"));
    ASSERT_TRUE (shows ("Zulu"));
    EXPECT_EQ (processor.value (TestProcessor::level), 2.0f);

    processor.param (TestProcessor::level).setParamValue (7);
    EXPECT_TRUE (shows ("*Zulu*"));
    savePicture (renderToImage (*window, 2.0f), "preset-picker");

    // "Show Debug" adds the version that the preset was saved with.
    processor.sharedData->showDebug = true;
    EXPECT_TRUE (shows ("*Zulu* - 9.33"));
    processor.sharedData->showDebug = false;

    Mouse (box).click();

    ASSERT_TRUE (chooseMenuItem ("Leads") && chooseMenuItem ("Kilo"));
    EXPECT_TRUE (waitUntil ([this] { return processor.value (TestProcessor::level) == 4.0f; }));
}

TEST_F (PresetPicker, OffersTheProgramsOfWhateverItsSlotHostsNow)
{
    const auto slot = processor.getEffectsHost()->getPluginRef (0);
    box.setPlugRef (slot.get());
    EXPECT_FALSE (box.isEnabled()) << "an empty slot has nothing to pick";

    Mouse (box).click();
    EXPECT_TRUE (openMenuItems().isEmpty());

    slot->getEffect().setPlugin (pluginWithPrograms ({ "Init", "" }));
    EXPECT_TRUE (waitUntil ([this] { return box.isEnabled(); }));
    Mouse (box).click();
    EXPECT_EQ (openMenuItems(), juce::StringArray ("Init", "program"));
    dismissMenus();

    slot->getEffect().setPlugin (pluginWithPrograms ({ "Init", "Hall", "Plate" }));
    Mouse (box).click();
    ASSERT_TRUE (chooseMenuItem ("Plate"));
    EXPECT_EQ (box.getText(), "Plate");

    slot->getEffect().getPlugin()->setCurrentProgram (1);
    EXPECT_TRUE (shows ("Hall"));

    slot->getEffect().removePlugin();
    EXPECT_TRUE (shows (" presets "));
    EXPECT_FALSE (box.isEnabled());
}

TEST (PresetPickerOffScreen, HearsOfANewProgramFromItsProcessorOnAnyThread)
{
    // Off screen nothing else would refresh it.
    const auto plugin = pluginWithPrograms ({ "Init", "Hall", "Plate" });
    PresetsComboBox box (plugin.get());
    EXPECT_EQ (box.getText(), "Init");

    plugin->setCurrentProgram (2);
    std::thread ([&] { plugin->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true)); }).join();
    EXPECT_TRUE (waitUntil ([&] { return box.getText() == "Plate"; }));
}
} // namespace
} // namespace tessarel::test
