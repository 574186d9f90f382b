#include "support/Folders.h"
#include "support/Links.h"
#include "support/TemporaryHome.h"
#include "tests/support/Plugins.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestIsolation.h"
#include "web/ServiceSettings.h"

#include <gmock/gmock.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** Outside a debugger JUCE only logs a failed assertion. */
struct FatalAssertions final : juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        outputDebugString (message);

        const auto isExpected = message.contains ("LeakedObjectDetector") && tessarel::test::areLeaksExpected();

        if (message.startsWith ("JUCE Assertion failure") && ! isExpected)
        {
            outputDebugString (juce::SystemStats::getStackBacktrace());
            std::abort();
        }
    }
};
} // namespace

extern "C" __attribute__ ((visibility ("default"))) int __lsan_is_turned_off()
{
    return tessarel::test::areLeaksExpected();
}

int main (int argc, char** argv)
{
    const tessarel::TemporaryHome home;
    tessarel::setMachineDataFolder (juce::File ("~/machine"));
    tessarel::setServiceSettings ({}); // Whatever the build names, no test talks to a real service.
    tessarel::setLinkOpener ([] (const juce::String&) { return true; });

    // Never deleted: JUCE reports leaked objects while statics are destroyed.
    juce::Logger::setCurrentLogger (new FatalAssertions());

    testing::InitGoogleMock (&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append (new tessarel::test::PrivateDisplay());
    testing::UnitTest::GetInstance()->listeners().Append (new tessarel::test::TestIsolation());

    const juce::ScopedJuceInitialiser_GUI gui;
    const auto result = RUN_ALL_TESTS();

    // As a host does before it quits: a deleted instance of the built plug-in lets the host's run loop go on its next turn.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return result;
}
