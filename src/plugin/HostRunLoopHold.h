#pragma once

namespace Steinberg
{
class FUnknown;
}

/*  Keeps a Linux VST3 host's run loop alive for as long as this process lives, once a host has given us one.

    A host that is built on JUCE's VST3 hosting makes one run loop for all its plug-in instances and frees it with the last
    of them. On each turn of its loop it gathers the callbacks of every file descriptor that is ready, and then calls them
    one after another. When one of them, its own message queue, deletes our last instance, the callback of our message queue
    may already be gathered, and it then calls into the freed run loop: the host crashes. A minimal JUCE plug-in trips it as
    often, so the fault is the host's; this keeps ours clear of it.

    No call of ours can tell that the host's turn is over: its message queue runs every message that comes in while one of
    its callbacks blocks, timers included, within that same turn. So we never let the last reference go. The process holds
    one reference, and hands it on: the run loop of each new instance is taken before the one held is let go, which, in a
    host whose instances share one run loop, is then never the last; the one held last is kept until the process ends. The
    cost is one host object for the life of the process, which a debug build of a JUCE host lists as a leak when it quits;
    a leak check's line is a far smaller harm than a host that crashes.

    Any thread that a host makes instances on.
*/
namespace tessarel
{
/** Takes a reference to the run loop of the host that `hostContext` is, if it has one, and lets go of the one held before. */
void holdRunLoopOf (Steinberg::FUnknown* hostContext);
} // namespace tessarel
