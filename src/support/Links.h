#pragma once

#include <juce_core/juce_core.h>

namespace tessarel
{
/** Whether it is an http or https address. */
bool isWebAddress (const juce::String& text);

/** Opens an http or https address in the user's browser. Returns false for any other address, or on failure.
    Any thread but the audio thread: it waits up to two seconds for the program that it starts.
*/
bool openLink (const juce::String& address);

/** Lets tests stand in for the browser; it sees only the addresses that openLink accepts. Null restores the browser. */
void setLinkOpener (std::function<bool (const juce::String& address)>);
} // namespace tessarel
