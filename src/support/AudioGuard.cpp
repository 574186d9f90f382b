#include "support/AudioGuard.h"

#include <thread>

namespace tessarel
{
bool AudioGuard::take (State taker) const noexcept
{
    auto expected = free;
    return state.compare_exchange_strong (expected, taker, std::memory_order_acquire);
}

void AudioGuard::enter() const noexcept
{
    constexpr auto yieldsBeforeSleeping = 100;
    others.enter();

    if (depth++ > 0)
        return;

    // The audio thread is inside one block at most.
    for (int attempt = 0; ! take (heldByOthers); ++attempt)
        if (attempt < yieldsBeforeSleeping)
            std::this_thread::yield();
        else
            juce::Thread::sleep (1);
}

bool AudioGuard::tryEnter() const noexcept
{
    if (! others.tryEnter())
        return false;

    if (depth == 0 && ! take (heldByOthers))
    {
        others.exit();
        return false;
    }

    ++depth;
    return true;
}

void AudioGuard::exit() const noexcept
{
    if (--depth == 0)
        state.store (free, std::memory_order_release);

    others.exit();
}

bool AudioGuard::tryEnterAudio() noexcept
{
    return take (inAudio);
}

void AudioGuard::enterAudio() noexcept
{
    if (take (inAudio))
        return;

    // Whoever holds the guard holds `others` until it has let go of the guard, so that once this thread has `others` the guard
    // is free.
    const juce::ScopedLock waiting (others);

    while (! take (inAudio))
        std::this_thread::yield();
}
} // namespace tessarel
