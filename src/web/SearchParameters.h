#pragma once

#include <juce_core/juce_core.h>

namespace tessarel
{
/** Which store searches run. Any other value runs none. */
enum class SearchType : int
{
    clipsAndAudioPacks = 0,
    audioPacks = 1,
    presetsAndPresetPacks = 2,
    presetPacks = 3
};

/** One search of presets, packs or clips, local or in the store. A plain value, copied between threads. */
struct SearchParameters
{
    juce::String search;
    juce::String spareText;
    juce::String productName;
    juce::String artistName; ///< Used when there is no artistId.
    int artistId = -1;
    juce::String genre;
    juce::String packName; ///< Used when there is no packId.
    int packId = -1;
    float rangeLow = 0.0f;
    float rangeHigh = 100.0f;
    float bpmLow = 0.0f;
    float bpmHigh = 0.0f;
    juce::String assetType;
    bool searchOnline = true;
    bool searchLocal = true;
    bool ownedOnly = false;
    int page = 1;
    int pages = 1; ///< As last reported by the store.
    SearchType searchKind = SearchType::clipsAndAudioPacks;
};
} // namespace tessarel
