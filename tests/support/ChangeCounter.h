#pragma once

#include <juce_events/juce_events.h>

namespace tessarel::test
{
/** Counts the change messages of a broadcaster that outlives it. */
class ChangeCounter final : private juce::ChangeListener
{
public:
    explicit ChangeCounter (juce::ChangeBroadcaster& broadcaster) : source (broadcaster) { source.addChangeListener (this); }
    ~ChangeCounter() override { source.removeChangeListener (this); }

    int count = 0;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& source;
};
} // namespace tessarel::test
