#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}

void deliverMessages()
{
    const auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    EXPECT_TRUE (waitUntil ([&] { return *delivered; }));
}
} // namespace tessarel::test
