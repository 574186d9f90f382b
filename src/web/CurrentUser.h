#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The record of the signed-in user that every client in the process shares. Any thread; each call takes the lock. */
namespace tessarel::currentUser
{
void referTo (juce::ValueTree userData);
juce::CriticalSection& getLock();

bool has (const juce::Identifier& key);
juce::var get (const juce::Identifier& key, const juce::var& fallback = {});
void set (const juce::Identifier& key, const juce::var& value);

juce::String email();

/** -1 when nobody is signed in. */
int id();
} // namespace tessarel::currentUser
