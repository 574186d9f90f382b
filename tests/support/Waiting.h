#pragma once

#include <juce_events/juce_events.h>

namespace tessarel::test
{
/** Turns the message loop until the condition holds. Returns false when the deadline passes first. */
[[nodiscard]] bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 60'000);

/** Delivers every message that has been posted so far. */
void deliverMessages();
} // namespace tessarel::test
