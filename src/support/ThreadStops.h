#pragma once

#include <juce_core/juce_core.h>

/*  How an owner stops its worker. A worker's work watches its exit signal at short intervals (between files, inside a long
    document, during a request), so a stop takes well under a tenth of a second. Any thread but the worker's own and the audio
    thread.
*/
namespace tessarel
{
/** Signals the thread to exit, wakes it from a wait on its own event, and waits. One that is still running after `timeoutMs` is
    reported in the log, and then waited for all the same: its work refers to what its owner is about to destroy, so it may be
    neither killed nor left behind.
*/
void stopThreadWithin (juce::Thread&, int timeoutMs);
} // namespace tessarel
