#include "support/DeferredCall.h"

#include <unordered_set>

namespace tessarel
{
struct DeferredCall::State
{
    explicit State (std::function<void()> f) : callback (std::move (f)) {}

    const std::function<void()> callback;
    std::atomic<bool> isRequested { false };
    std::recursive_mutex callLock; // Recursive, because a callback may destroy its own owner.
    bool isCancelled = false;
};

/** Looks for requests at the display's rate while they come, and rests at a slower one after a quiet second, so that an
    instance that hears no audio and shows nothing costs next to nothing.
*/
class DeferredCall::Dispatcher final : private juce::Timer
{
public:
    static constexpr int busyHz = 60, restingHz = 10;

    Dispatcher() { startTimerHz (busyHz); }
    ~Dispatcher() override { stopTimer(); }

    void add (const std::shared_ptr<State>& call)
    {
        const std::scoped_lock lock (mutex);
        calls.insert (call);
    }

    void remove (const std::shared_ptr<State>& call)
    {
        const std::scoped_lock lock (mutex);
        calls.erase (call);
    }

    std::atomic<bool> anyIsRequested { false };

private:
    std::vector<std::shared_ptr<State>> takeRequested()
    {
        std::vector<std::shared_ptr<State>> requested;

        if (anyIsRequested.exchange (false))
        {
            const std::scoped_lock lock (mutex);
            std::ranges::copy_if (calls, std::back_inserter (requested),
                                  [] (const auto& call) { return call->isRequested.exchange (false); });
        }

        return requested;
    }

    void timerCallback() override
    {
        const auto requested = takeRequested();
        updateRate (! requested.empty());

        for (const auto& call : requested)
            if (const std::scoped_lock lock (call->callLock); ! call->isCancelled)
                call->callback();
    }

    void updateRate (bool hadRequests)
    {
        if (hadRequests)
        {
            if (std::exchange (quietTicks, 0) == busyHz)
                startTimerHz (busyHz);
        }
        else if (quietTicks < busyHz && ++quietTicks == busyHz)
        {
            startTimerHz (restingHz);
        }
    }

    std::mutex mutex;
    std::unordered_set<std::shared_ptr<State>> calls;
    int quietTicks = 0; // Busy ticks since the last request; busyHz of them make a quiet second.
};

DeferredCall::DeferredCall (std::function<void()> callback) : state (std::make_shared<State> (std::move (callback)))
{
    dispatcher->add (state);
}

DeferredCall::~DeferredCall()
{
    dispatcher->remove (state);

    const std::scoped_lock lock (state->callLock);
    state->isCancelled = true;
}

void DeferredCall::request() noexcept
{
    state->isRequested = true;
    dispatcher->anyIsRequested = true;
}
} // namespace tessarel
