#include "plugin/HostRunLoopHold.h"

#include <juce_core/juce_core.h>

#include <atomic>

#if JUCE_LINUX
#include <dlfcn.h>
#include <pluginterfaces/gui/iplugview.h>
#endif

namespace tessarel
{
#if JUCE_LINUX
namespace
{
using Steinberg::Linux::IRunLoop;

/** The hold lives as long as the process, so the module that keeps it must not be unmapped. */
void stayLoaded()
{
    static const auto* handle = []
    {
        Dl_info info {};
        return dladdr (reinterpret_cast<void*> (&stayLoaded), &info) != 0 ? dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)
                                                                          : nullptr;
    }();

    std::ignore = handle;
}

/** Counted; never released while it is held, and never released at all once it is the last. */
std::atomic<IRunLoop*> heldRunLoop { nullptr };
} // namespace

void holdRunLoopOf (Steinberg::FUnknown* hostContext)
{
    void* loop = nullptr;

    if (hostContext == nullptr || hostContext->queryInterface (IRunLoop::iid, &loop) != Steinberg::kResultOk || loop == nullptr)
        return;

    stayLoaded();

    // The new reference is in place before the old one goes, so a run loop that the two share keeps a count above ours.
    if (auto* previous = heldRunLoop.exchange (static_cast<IRunLoop*> (loop)))
        previous->release();
}
#else
void holdRunLoopOf (Steinberg::FUnknown*) {}
#endif
} // namespace tessarel
