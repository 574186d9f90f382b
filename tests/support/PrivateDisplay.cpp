#include "tests/support/PrivateDisplay.h"

#include "tools/rig/VirtualDisplay.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace tessarel::test
{
namespace
{
bool testsViews (const juce::String& sourceFile)
{
    const auto layer = sourceFile.fromLastOccurrenceOf ("tests/", false, false).upToFirstOccurrenceOf ("/", false, false);
    return juce::StringArray { "style", "ui", "browser", "account", "shell", "editors", "product", "plugin" }.contains (layer);
}

bool runsViewTests (const testing::UnitTest& tests)
{
    for (int i = 0; i < tests.total_test_suite_count(); ++i)
        for (int j = 0; j < tests.GetTestSuite (i)->total_test_count(); ++j)
            if (const auto& test = *tests.GetTestSuite (i)->GetTestInfo (j); test.should_run() && testsViews (test.file()))
                return true;

    return false;
}
} // namespace

PrivateDisplay::PrivateDisplay()
{
    tolerateMissingWindowManager();
}

void PrivateDisplay::OnTestProgramStart (const testing::UnitTest& tests)
{
    int numberPipe[2];

    if (! runsViewTests (tests) || pipe (numberPipe) != 0)
        return;

    const auto writeEnd = std::to_string (numberPipe[1]);
    server = fork();

    if (server == 0)
    {
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        close (STDERR_FILENO); // It complains of every display number that is taken.
        open ("/dev/null", O_WRONLY);
        execlp ("Xvfb", "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", "1920x1200x24", "-noreset", "-nolisten", "tcp", "-nolisten",
                "unix", "-extension", "GLX", nullptr);
        _exit (1);
    }

    close (numberPipe[1]);

    // The server writes its number, then a newline, once it takes connections.
    std::string display = ":";

    for (char digit; read (numberPipe[0], &digit, 1) == 1 && digit != '\n';)
        display += digit;

    close (numberPipe[0]);

    if (display.size() > 1)
        setenv ("DISPLAY", display.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay()
{
    if (server > 0)
    {
        kill (server, SIGTERM);
        waitpid (server, nullptr, 0);
    }
}
} // namespace tessarel::test
