#pragma once

#include "style/MessageWindow.h"
#include "tests/support/Waiting.h"

namespace tessarel::test
{
/** Collects the notices that would be flashed on the screen, in place of showing them. */
class MessageLog
{
public:
    MessageLog()
    {
        setMessageDisplay ([this] (const juce::String& text) { messages.push_back (text.toStdString()); });
    }

    /** A notice posted during the test but not yet delivered would otherwise be delivered to the next test's log. */
    ~MessageLog()
    {
        deliverMessages();
        setMessageDisplay (nullptr);
    }

    /** The notices posted since the last call. */
    std::vector<std::string> take()
    {
        deliverMessages();
        return std::exchange (messages, {});
    }

    [[nodiscard]] bool waitFor (const std::string& text)
    {
        return waitUntil ([&] { return std::ranges::count (messages, text) > 0; });
    }

private:
    std::vector<std::string> messages;
};
} // namespace tessarel::test
