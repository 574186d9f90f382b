#pragma once

#include <juce_core/juce_core.h>

namespace tessarel
{
/** A lock that the audio thread takes around a block with one atomic instruction and leaves with a plain store.

    Other threads hold it through enter(), tryEnter() and exit(), which nest, so it works with juce::GenericScopedLock and
    juce::GenericScopedTryLock. They queue on a recursive lock of their own, and the first of them in then waits for the audio
    thread to leave its block, which takes no longer than the block. Meanwhile the audio thread either passes (tryEnterAudio())
    or waits on that lock, which lends the holder its priority (enterAudio()).
*/
class AudioGuard
{
public:
    void enter() const noexcept;
    bool tryEnter() const noexcept;
    void exit() const noexcept;

    /** Audio thread. False while another thread holds the guard. */
    bool tryEnterAudio() noexcept;
    void enterAudio() noexcept;
    void exitAudio() noexcept { state.store (free, std::memory_order_release); }

    using ScopedLockType = juce::GenericScopedLock<AudioGuard>;
    using ScopedTryLockType = juce::GenericScopedTryLock<AudioGuard>;

    /** Holds the guard on the audio thread for a scope, or not at all. */
    class ScopedAudioTry
    {
    public:
        explicit ScopedAudioTry (AudioGuard& toTry) noexcept : guard (toTry), held (toTry.tryEnterAudio()) {}
        ~ScopedAudioTry()
        {
            if (held)
                guard.exitAudio();
        }

        bool isLocked() const noexcept { return held; }

    private:
        AudioGuard& guard;
        const bool held;
        JUCE_DECLARE_NON_COPYABLE (ScopedAudioTry)
    };

    /** Holds the guard on the audio thread for a scope, waiting for another thread to let go of it. */
    class ScopedAudio
    {
    public:
        explicit ScopedAudio (AudioGuard& toHold) noexcept : guard (toHold) { guard.enterAudio(); }
        ~ScopedAudio() { guard.exitAudio(); }

    private:
        AudioGuard& guard;
        JUCE_DECLARE_NON_COPYABLE (ScopedAudio)
    };

private:
    enum State
    {
        free,
        inAudio,
        heldByOthers
    };

    bool take (State) const noexcept;

    // The audio thread looks only at the state, which comes first: an owner can keep it in a line with what else its blocks read.
    mutable std::atomic<State> state { free };
    mutable int depth = 0; ///< Of the thread that holds `others`.
    juce::CriticalSection others;
};
} // namespace tessarel
