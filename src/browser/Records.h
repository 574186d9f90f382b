#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Reading the records that a search finds: packs, and their entries, which are presets or audio clips. Any thread. */

namespace tessarel
{
inline constexpr auto allPack = "All"; ///< Lists the entries of every other pack.
inline constexpr auto packRecordType = "pack";

/** The text of the first of these properties that is not empty. */
juce::String firstTextOf (const juce::ValueTree& record, std::initializer_list<const char*> keys);

/** -1 for what the store does not know. */
int storeIdOf (const juce::ValueTree& record);

juce::String nameOfPack (const juce::ValueTree& pack);
juce::String labelOf (const juce::ValueTree& entry);

bool isAudioPack (const juce::ValueTree& pack);
bool isClip (const juce::ValueTree& entry);

/** The link to an entry's audio; empty when it has none. */
juce::URL getAssetURL (const juce::ValueTree& entry);
} // namespace tessarel
