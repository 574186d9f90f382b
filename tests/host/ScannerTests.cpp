#include "host/CustomPluginScanner.h"
#include "host/PluginListWindow.h"
#include "tests/support/Plugins.h"
#include "tests/support/Waiting.h"

#include <future>
#include <gtest/gtest.h>

namespace tessarel::test
{
TEST (PluginScanner, SurvivesAPluginThatCrashesItsWorker)
{
    CustomPluginScanner scanner (builtFile ("Tessarel"));
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;

    const auto scan = [&] (const juce::String& path)
    {
        auto result = std::async (std::launch::async, [&] { return scanner.findPluginTypesFor (format, found, path); });
        EXPECT_TRUE (waitUntil ([&] { return result.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }));
        return result.get();
    };

    EXPECT_FALSE (scan (builtFile ("fixtures/CrashingPlugin.vst3").getFullPathName()));
    EXPECT_TRUE (scan (thirdPartyPlugin));
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "ZamCompX2");
}

TEST (PluginListWindow, OpensOnTheCommandAndDeletesItself)
{
    const juce::SharedResourcePointer<MySharedData> shared;
    ASSERT_TRUE (shared->commandManager.invokeDirectly (MySharedData::managePluginsCommand, false));

    const juce::Component::SafePointer window = dynamic_cast<PluginListWindow*> (juce::TopLevelWindow::getTopLevelWindow (0));
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Available Plugins");

    window->closeButtonPressed();
    EXPECT_EQ (window, nullptr);
}
} // namespace tessarel::test
