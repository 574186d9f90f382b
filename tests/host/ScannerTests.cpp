#include "host/CustomPluginScanner.h"
#include "host/PluginListWindow.h"
#include "style/StyleSheet.h"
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

    EXPECT_TRUE (scan ("/nowhere/Missing.vst3")) << "an empty list is an answer";
    EXPECT_TRUE (found.isEmpty());
    EXPECT_FALSE (scan (builtFile ("fixtures/CrashingPlugin.vst3").getFullPathName()));
    EXPECT_TRUE (scan (thirdPartyPlugin));
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "ZamCompX2");
}

TEST (PluginScanner, ACancelledScanFindsNothingAndIsNoFailure)
{
    CustomPluginScanner scanner (builtFile ("Tessarel"));
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;

    // A scan runs as a job of a pool, and is cancelled through it.
    struct Scan final : juce::ThreadPoolJob
    {
        explicit Scan (std::function<bool()> toRun) : ThreadPoolJob ("Scan"), run (std::move (toRun)) {}

        JobStatus runJob() override
        {
            if (isCancelled)
                signalJobShouldExit();

            succeeded = run();
            return jobHasFinished;
        }

        std::function<bool()> run;
        bool isCancelled = false;
        std::atomic<bool> succeeded { false };
    };

    juce::ThreadPool pool (juce::ThreadPoolOptions().withNumberOfThreads (1));

    for (const auto isCancelled : { true, false })
    {
        Scan scan ([&] { return scanner.findPluginTypesFor (format, found, thirdPartyPlugin); });
        scan.isCancelled = isCancelled;
        pool.addJob (&scan, false);
        ASSERT_TRUE (waitUntil ([&] { return ! pool.contains (&scan); }));

        EXPECT_TRUE (scan.succeeded) << isCancelled;
        EXPECT_EQ (found.size(), isCancelled ? 0 : 1) << "and the next scan starts a worker of its own";
    }
}

TEST (PluginListWindow, OpensOnTheCommandAndDeletesItself)
{
    const juce::SharedResourcePointer<MySharedData> shared;
    ASSERT_TRUE (shared->commandManager.invokeDirectly (MySharedData::managePluginsCommand, false));

    const juce::Component::SafePointer window = dynamic_cast<PluginListWindow*> (juce::TopLevelWindow::getTopLevelWindow (0));
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Available Plugins");
    EXPECT_NE (dynamic_cast<juce::PluginListComponent*> (window->getContentComponent()), nullptr);
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getTitleBarHeight(), 20);
    ASSERT_NE (window->getCloseButton(), nullptr);
    EXPECT_EQ (window->getMinimiseButton(), nullptr);
    EXPECT_EQ (window->getMaximiseButton(), nullptr);
    EXPECT_LT (window->getCloseButton()->getBoundsInParent().getCentreX(), window->getWidth() / 2) << "on the left";

    const auto& style = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (window->getBackgroundColour(), style.findColour (StyleSheet::backgroundColourId));
    EXPECT_EQ (window->findColour (juce::DocumentWindow::textColourId), style.findColour (StyleSheet::accentColourId));

    const auto screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds())->userArea;
    EXPECT_LE (window->getScreenBounds().getCentre().getDistanceFrom (screen.getCentre()), 1);

    window->closeButtonPressed();
    EXPECT_EQ (window, nullptr);
}
} // namespace tessarel::test
