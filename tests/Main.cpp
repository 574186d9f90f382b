#include "support/Folders.h"
#include "support/Links.h"
#include "support/TemporaryHome.h"
#include "tests/support/Plugins.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestIsolation.h"
#include "web/ServiceSettings.h"

#include <gmock/gmock.h>
#include <iostream>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** Passes the standard error on, and remembers the class that the last report of JUCE's leak check names. JUCE writes that
    report there, and then fails an assertion that names no class.
*/
class LeakReportWatch final : public std::streambuf
{
public:
    explicit LeakReportWatch (std::ostream& stream) : original (stream.rdbuf (this)) {}

    juce::String getLastLeakedClass() const { return lastLeakedClass; }

private:
    int overflow (int character) override
    {
        if (character == traits_type::eof())
            return traits_type::not_eof (character);

        if (character != '\n')
            line += (char) character;
        else
            endLine();

        return original->sputc ((char) character);
    }

    std::streamsize xsputn (const char* text, std::streamsize length) override
    {
        for (std::streamsize i = 0; i < length; ++i)
            overflow (text[i]);

        return length;
    }

    int sync() override { return original->pubsync(); }

    void endLine()
    {
        static constexpr std::string_view report = "*** Leaked objects detected: ";

        if (line.starts_with (report))
            lastLeakedClass = juce::String (line).fromLastOccurrenceOf ("class ", false, false).trim();

        line.clear();
    }

    std::streambuf* const original;
    std::string line;
    juce::String lastLeakedClass;
};

/** Outside a debugger JUCE only logs a failed assertion. */
struct FatalAssertions final : juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        outputDebugString (message);

        const auto isLeakReport = message.contains ("LeakedObjectDetector");
        const auto isExpected =
            isLeakReport
            && (tessarel::test::areLeaksExpected() || tessarel::test::isHeldByTheBuiltProduct (leakReports.getLastLeakedClass()));

        if (message.startsWith ("JUCE Assertion failure") && ! isExpected)
        {
            outputDebugString (juce::SystemStats::getStackBacktrace());
            std::abort();
        }
    }

    LeakReportWatch leakReports { std::cerr };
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

    // As a host does before it quits, with what the instances of the built plug-in have left on its loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return result;
}
