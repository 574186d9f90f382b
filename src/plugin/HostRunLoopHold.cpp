#include "plugin/HostRunLoopHold.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <dlfcn.h>
 #include <pluginterfaces/gui/iplugview.h>
#endif

#if JUCE_LINUX
namespace Steinberg::Linux
{
// JUCE defines the identifiers of the interfaces that it uses itself, and it implements no timer handler.
DEF_CLASS_IID (ITimerHandler)
} // namespace Steinberg::Linux
#endif

namespace tessarel
{
#if JUCE_LINUX
namespace
{
using Steinberg::Linux::IRunLoop;

/** Lets go of a run loop on the first of its own timer calls, then deletes itself. The run loop does not count it. */
class ReleaseOnNextTurn final : public Steinberg::Linux::ITimerHandler
{
public:
    static void start (IRunLoop* loop)
    {
        auto* handler = new ReleaseOnNextTurn (loop);

        if (loop->registerTimer (handler, 1) != Steinberg::kResultOk)
        {
            // A host that takes no timer: it gets its run loop back at once, as it would have without us.
            loop->release();
            delete handler;
        }
    }

    void PLUGIN_API onTimer() override
    {
        loop->unregisterTimer (this);
        loop->release();
        delete this;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        QUERY_INTERFACE (iid, object, Steinberg::FUnknown::iid, Steinberg::Linux::ITimerHandler)
        QUERY_INTERFACE (iid, object, Steinberg::Linux::ITimerHandler::iid, Steinberg::Linux::ITimerHandler)
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    explicit ReleaseOnNextTurn (IRunLoop* runLoop) : loop (runLoop) {}
    ~ReleaseOnNextTurn() = default;

    IRunLoop* const loop;
};

/** The host's timer calls into this module after the host has let it go, so it must not be unmapped. */
void stayLoaded()
{
    static const auto* handle = []
    {
        Dl_info info {};
        return dladdr (reinterpret_cast<void*> (&stayLoaded), &info) != 0
                   ? dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)
                   : nullptr;
    }();

    std::ignore = handle;
}
} // namespace

void HostRunLoopHold::holdRunLoopOf (Steinberg::FUnknown* hostContext)
{
    void* loop = nullptr;

    if (runLoop != nullptr || hostContext == nullptr || hostContext->queryInterface (IRunLoop::iid, &loop) != Steinberg::kResultOk)
        return;

    stayLoaded();
    runLoop = loop;
}

HostRunLoopHold::~HostRunLoopHold()
{
    if (runLoop != nullptr)
        ReleaseOnNextTurn::start (static_cast<IRunLoop*> (runLoop));
}
#else
void HostRunLoopHold::holdRunLoopOf (Steinberg::FUnknown*) {}
HostRunLoopHold::~HostRunLoopHold() = default;
#endif
} // namespace tessarel
