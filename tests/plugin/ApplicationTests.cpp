#include "support/Folders.h"
#include "support/TreeFormats.h"
#include "tests/support/Plugins.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
juce::String runCommand (const juce::String& command)
{
    juce::ChildProcess process;
    const auto output = process.start (command, juce::ChildProcess::wantStdOut) ? process.readAllProcessOutput() : juce::String();
    process.waitForProcessToFinish (-1);
    return output.trim();
}

/** As a user would: a window that has just opened may still move, or be too busy to notice. */
[[nodiscard]] bool repeatUntil (const std::function<bool()>& hasWorked, const std::function<void()>& action)
{
    for (int attempt = 1; attempt <= 6; ++attempt)
        if (action(); waitUntil (hasWorked, 2000 * attempt))
            return true;

    return false;
}

std::function<bool()> menusAreOpen (int count)
{
    return [=] { return juce::StringArray::fromLines (runCommand ("xdotool search --onlyvisible --name ^menu$")).size() == count; };
}

/** The real application, worked through the X server. Positions are in its window at the default size. */
class RunningApplication
{
public:
    RunningApplication()
    {
        EXPECT_TRUE (process.start (juce::StringArray (builtFile ("Tessarel").getFullPathName()), 0));
        EXPECT_TRUE (waitUntil ([] { return runCommand (findWindow).isNotEmpty(); }));
    }

    ~RunningApplication() { process.kill(); }

    void send (int x, int y, const juce::String& action) const
    {
        runCommand (findWindow + " mousemove --window %1 " + juce::String (x) + " " + juce::String (y));
        runCommand ("xdotool " + action);
    }

    /** Closes the window, and returns the state that the application has left for its next start. */
    juce::ValueTree quit()
    {
        EXPECT_TRUE (repeatUntil ([&] { return ! process.isRunning(); }, [&] { runCommand ("xdotool key alt+F4"); }));
        EXPECT_EQ (process.getExitCode(), 0u);
        EXPECT_EQ (crashLogFile().loadFileAsString(), "");

        const auto settings = readTreeFile (settingsDir().getChildFile ("Tessarel.settings"));
        const auto* session = settings["lastSession"].getBinaryData();
        return session != nullptr ? treeFromBytes (*session).getChildWithName ("Tessarel") : juce::ValueTree();
    }

private:
    static inline const juce::String findWindow = "xdotool search --onlyvisible --name ^Tessarel$";

    juce::ChildProcess process;
};
} // namespace

TEST (Application, ANewUserLoadsAnEffectPlaysThePadAndFindsBothAgain)
{
    juce::ChildProcess windowManager;
    ASSERT_TRUE (windowManager.start ("openbox", 0));
    const juce::ScopeGuard stopWindowManager { [&] { windowManager.kill(); } };

    // An application that starts before it finds no way to be asked to close, and is killed instead.
    ASSERT_TRUE (waitUntil ([] { return runCommand ("xdotool get_num_desktops").getIntValue() > 0; }));

    juce::ValueTree left;

    {
        RunningApplication application;
        const auto openFirstSlotsMenu = [&]
        {
            application.send (672, 41, "click 1"); // The "Effects" tab.
            application.send (672, 95, "click 1");
        };

        ASSERT_TRUE (repeatUntil (menusAreOpen (1), openFirstSlotsMenu));
        ASSERT_TRUE (repeatUntil (menusAreOpen (2), [] { runCommand ("xdotool key Down Right"); }));
        ASSERT_TRUE (repeatUntil (menusAreOpen (0), [] { runCommand ("xdotool key Return"); }));

        // The window may still be busy with the load and lose a press that comes meanwhile, as a user's may; a user presses
        // again. Each drag ends where the last did.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            application.send (145, 165, "mousedown 1");
            application.send (418, 165, "mouseup 1");
            juce::Thread::sleep (300);
        }

        left = application.quit();
    }

    const auto effectIn = [] (const juce::ValueTree& state)
    { return state.getChildWithName ("effectsChain").getChild (0)["pluginName"].toString(); };
    ASSERT_TRUE (left.isValid());
    EXPECT_TRUE (effectIn (left).startsWith ("custom-")) << effectIn (left);
    EXPECT_NEAR ((double) left.getChildWithName ("X")["value"], 75, 2);
    EXPECT_NEAR ((double) left.getChildWithName ("Y")["value"], 75, 2);

    const auto found = RunningApplication().quit();
    EXPECT_EQ (effectIn (found), effectIn (left));
    EXPECT_EQ (found.getChildWithName ("X")["value"], left.getChildWithName ("X")["value"]);
}
} // namespace tessarel::test
