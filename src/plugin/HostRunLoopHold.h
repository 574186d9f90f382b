#pragma once

namespace Steinberg
{
class FUnknown;
}

/*  Keeps a Linux VST3 host's run loop alive for one more turn of its message loop after an instance has gone.

    A host that is built on JUCE's VST3 hosting gathers, on each turn, the callbacks of every file descriptor that is ready,
    and then calls them one after another. When one of its own deletes our last instance, it releases its run loop together
    with our module, and the callback of our message queue, already gathered, calls into a run loop that is no more: the host
    crashes. A minimal JUCE plug-in trips it as often, so the fault is the host's; this keeps ours clear of it. The module
    stays loaded once a host has given it a run loop, since the release comes from one of its timer handlers. A host that
    quits on the very turn on which it deleted our last instance keeps its run loop until it exits.

    Message thread.
*/
namespace tessarel
{
class HostRunLoopHold
{
public:
    /** Takes a reference to the run loop of the host that `hostContext` is, if it has one. */
    void holdRunLoopOf (Steinberg::FUnknown* hostContext);

    /** Hands the reference on to the host's next turn, which lets it go. */
    ~HostRunLoopHold();

    HostRunLoopHold() = default;
    HostRunLoopHold (const HostRunLoopHold&) = delete;
    HostRunLoopHold& operator= (const HostRunLoopHold&) = delete;

private:
    void* runLoop = nullptr; ///< A Steinberg::Linux::IRunLoop, counted.
};
} // namespace tessarel
