#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
class MidiParam;

/** How present settings compare with a stored state: the test behind a preset's modified mark. A value that has been through a
    file is text, and may have lost its last digits; and what an older file does not mention has not been changed from it.
*/
namespace SavedSettings
{
/** Whether `current`, or a node below it, holds a property that `stored` holds otherwise. */
bool differ (const juce::ValueTree& current, const juce::ValueTree& stored);

/** The same for the parameters' nodes in `current`, but only for what the user sets: their values and quantisation. An effect may
    adjust the rest, its ranges for one, as it loads.
*/
bool valuesDiffer (const juce::ValueTree& current, const juce::ValueTree& stored);

/** For parameters that are not in a tree of their own: their nodes in `stored`, with valuesDiffer(). */
bool valuesDiffer (std::initializer_list<const MidiParam*>, const juce::ValueTree& stored);
} // namespace SavedSettings
} // namespace tessarel
