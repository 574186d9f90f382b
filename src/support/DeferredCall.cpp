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

class DeferredCall::Dispatcher final : private juce::Timer
{
public:
    Dispatcher() { startTimerHz (60); }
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
        for (const auto& call : takeRequested())
            if (const std::scoped_lock lock (call->callLock); ! call->isCancelled)
                call->callback();
    }

    std::mutex mutex;
    std::unordered_set<std::shared_ptr<State>> calls;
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
