#include "support/Folders.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "web/ServiceSettings.h"

#include <csignal>
#include <gtest/gtest.h>

namespace tessarel::test
{
using Shared = juce::SharedResourcePointer<MySharedData>;

TEST (SharedData, KeepsEverySettingsTreeAndTheMastersMappings)
{
    {
        TestProcessor master (TestProcessor::master);
        master.param (TestProcessor::level).mapMidiCommand (MidiMessageParsed (juce::MidiMessage::controllerEvent (1, 20, 0)));
        master.sharedData->getSettingsFor ("Other Effect").setProperty ("zoom", 2, nullptr);
    }

    TestProcessor master (TestProcessor::master);
    EXPECT_TRUE (master.param (TestProcessor::level).isMappedToMidi());
    EXPECT_EQ (master.sharedData->getSettingsFor ("Other Effect")["zoom"], juce::var (2));
}

TEST (SharedData, MergesSavesAndForgetsTheUser)
{
    const auto recordWith = [] (int version) {
        return juce::ValueTree ("reply", { { "id", 5 } }, { { "version", { { "number", version } } } });
    };

    {
        const Shared shared;
        EXPECT_FALSE (shared->is_Logged_In());
        shared->update_FW_UserData (recordWith (1));
        shared->update_FW_UserData (recordWith (2));
        EXPECT_TRUE (shared->saveUserData());
    }

    {
        const Shared shared;
        EXPECT_EQ (shared->getUserId(), 5);
        ASSERT_EQ (shared->getUserData().getNumChildren(), 1);
        EXPECT_EQ (shared->getUserData().getChild (0)["number"], juce::var (2));
        shared->logout();
    }

    EXPECT_FALSE (Shared()->is_Logged_In());
}

TEST (SharedData, AnAdministratorIsSignedInUnderAListedAddress)
{
    setServiceSettings ({ .administrators = { "", "boss@example.com" } });
    const Shared shared;

    for (const auto& [id, email, isAdmin] : { std::tuple (1, "Boss@Example.com", true),
                                              { -1, "boss@example.com", false },
                                              { 1, "boss@example.com.evil.org", false },
                                              { 1, "", false } })
    {
        shared->update_FW_UserData (juce::ValueTree ("reply", { { "id", id }, { "email", email } }));
        EXPECT_EQ (shared->isUserAdmin(), isAdmin) << email;
    }
}

TEST (SharedData, ACrashIsLoggedAndPassedOnAndTheHandlerIsPutBack)
{
    static volatile std::sig_atomic_t numSeenByHost = 0;
    const auto hostsHandler = +[] (int) { numSeenByHost = numSeenByHost + 1; };
    const auto original = std::signal (SIGILL, hostsHandler);

    {
        const Shared shared;
        std::raise (SIGILL);
        EXPECT_EQ (numSeenByHost, 1);
        EXPECT_TRUE (crashLogFile().loadFileAsString().contains ("tessarel-tests"));
    }

    EXPECT_EQ (std::signal (SIGILL, original), hostsHandler);
}

TEST (SharedData, MoreProcessorsAddNoThreadAndKnowTheirMaster)
{
    const auto countThreads = [] { return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories); };

    TestProcessor master (TestProcessor::master);
    ASSERT_TRUE (waitUntil ([&] { return ! master.isRefreshingPresets(); }));
    const auto numThreads = countThreads();

    const MasterPluginScope scope (&master);
    const auto effects = std::make_unique<std::array<TestProcessor, 100>>();
    deliverMessages();

    EXPECT_LE (countThreads(), numThreads);
    EXPECT_EQ (effects->back().masterProcessor, &master);
}
} // namespace tessarel::test
