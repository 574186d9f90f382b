#include "core/CrashHandler.h"

#include "support/Folders.h"

#include <csignal>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace tessarel
{
namespace
{
constexpr std::array crashSignals { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

std::array<struct sigaction, NSIG> previousActions;
std::array<char, 4096> logPath;

// From here to the handler, only what is safe inside a signal handler.
void writeBacktrace (int file)
{
    std::array<void*, 128> frames;
    backtrace_symbols_fd (frames.data(), backtrace (frames.data(), (int) frames.size()), file);
}

void passOn (int signal, siginfo_t* info, void* context)
{
    const auto& previous = previousActions[(size_t) signal];

    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN)
    {
        sigaction (signal, &previous, nullptr);
        raise (signal);
    }
    else if ((previous.sa_flags & SA_SIGINFO) != 0)
    {
        previous.sa_sigaction (signal, info, context);
    }
    else
    {
        previous.sa_handler (signal);
    }
}

void myCrashHandlerFunction (int signal, siginfo_t* info, void* context)
{
    if (const auto file = open (logPath.data(), O_WRONLY | O_CREAT | O_TRUNC, S_IRUSR | S_IWUSR); file >= 0)
    {
        writeBacktrace (file);
        close (file);
    }

    passOn (signal, info, context);
}
} // namespace

CrashHandler::CrashHandler()
{
    crashLogFile().getParentDirectory().createDirectory();
    crashLogFile().getFullPathName().copyToUTF8 (logPath.data(), logPath.size());

    // The first backtrace loads a library, which must not happen in the handler.
    void* frame = nullptr;
    backtrace (&frame, 1);

    struct sigaction action = {};
    action.sa_sigaction = myCrashHandlerFunction;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;

    for (const auto signal : crashSignals)
        sigaction (signal, &action, &previousActions[(size_t) signal]);
}

CrashHandler::~CrashHandler()
{
    for (const auto signal : crashSignals)
    {
        // A handler that someone installed after ours stays.
        struct sigaction current = {};

        if (sigaction (signal, nullptr, &current) == 0 && current.sa_sigaction == myCrashHandlerFunction)
            sigaction (signal, &previousActions[(size_t) signal], nullptr);
    }
}
} // namespace tessarel
