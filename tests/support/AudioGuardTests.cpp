#include "support/AudioGuard.h"

#include <gtest/gtest.h>

#include <thread>

namespace tessarel::test
{
namespace
{
/** Runs `work` on another thread, and tells whether it has finished. */
struct Worker
{
    explicit Worker (std::function<void()> work) : thread ([this, work] { work(), done = true; }) {}
    ~Worker() { thread.join(); }

    bool finishesWithin (int ms) const
    {
        for (const auto start = juce::Time::getMillisecondCounter(); ! done && juce::Time::getMillisecondCounter() - start < (juce::uint32) ms;)
            std::this_thread::yield();

        return done;
    }

    std::atomic<bool> done { false };
    std::thread thread;
};
} // namespace

TEST (AudioGuardThreads, TheAudioThreadPassesWhileAnotherHoldsItAndNestsNothing)
{
    AudioGuard guard;
    EXPECT_TRUE (guard.tryEnterAudio());
    EXPECT_FALSE (guard.tryEnterAudio()) << "one block at a time";
    guard.exitAudio();

    {
        const AudioGuard::ScopedLockType held (guard);
        const AudioGuard::ScopedTryLockType again (guard);
        EXPECT_TRUE (again.isLocked()) << "the holder may take it again";
        EXPECT_FALSE (AudioGuard::ScopedAudioTry (guard).isLocked());
    }

    EXPECT_TRUE (AudioGuard::ScopedAudioTry (guard).isLocked()) << "free once every hold has ended";
}

TEST (AudioGuardThreads, AnotherThreadWaitsForTheBlockToEndAndTriesInVain)
{
    AudioGuard guard;
    ASSERT_TRUE (guard.tryEnterAudio());

    std::atomic<bool> wasRefused { false };
    Worker ([&] { wasRefused = ! AudioGuard::ScopedTryLockType (guard).isLocked(); }).finishesWithin (1000);
    EXPECT_TRUE (wasRefused);

    std::atomic<bool> isInside { false };
    Worker waiting ([&]
                    {
                        const AudioGuard::ScopedLockType held (guard);
                        isInside = true;
                    });
    EXPECT_FALSE (waiting.finishesWithin (50));
    EXPECT_FALSE (isInside);

    guard.exitAudio();
    EXPECT_TRUE (waiting.finishesWithin (5000));
    EXPECT_TRUE (isInside);
}

TEST (AudioGuardThreads, TheAudioThreadWaitsWhenItMustAndGetsInOnceLetGo)
{
    AudioGuard guard;
    guard.enter();

    std::atomic<bool> isInside { false };
    Worker audio ([&]
                  {
                      const AudioGuard::ScopedAudio held (guard);
                      isInside = true;
                  });
    EXPECT_FALSE (audio.finishesWithin (50));

    guard.exit();
    EXPECT_TRUE (audio.finishesWithin (5000));
    EXPECT_TRUE (isInside);
    EXPECT_TRUE (AudioGuard::ScopedTryLockType (guard).isLocked());
}
} // namespace tessarel::test
