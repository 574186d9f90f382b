#include "support/Links.h"

namespace tessarel
{
namespace
{
std::function<bool (const juce::String&)> replacementOpener;

bool openInBrowser (const juce::String& address)
{
#if JUCE_LINUX
    // JUCE would hand the address to a shell. setsid returns at once and leaves the browser to run by itself.
    constexpr auto timeoutMs = 2000;
    juce::ChildProcess launcher;
    return launcher.start (juce::StringArray ("setsid", "--fork", "xdg-open", address), 0) && launcher.waitForProcessToFinish (timeoutMs);
#else
    return juce::Process::openDocument (address, {});
#endif
}
} // namespace

bool isWebAddress (const juce::String& text)
{
    return text.startsWithIgnoreCase ("http://") || text.startsWithIgnoreCase ("https://");
}

bool openLink (const juce::String& address)
{
    if (! isWebAddress (address))
        return false;

    return replacementOpener ? replacementOpener (address) : openInBrowser (address);
}

void setLinkOpener (std::function<bool (const juce::String&)> opener)
{
    replacementOpener = std::move (opener);
}
} // namespace tessarel
