#pragma once

#include "browser/SearchResults.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
class LibraryManager;

/** One search of a product's presets: it fills its results from the library and from the store's replies.

    Any thread but the audio thread. It never calls a processor, which may go while it runs, and it gives up waiting for the
    library when its thread is asked to exit.
*/
class Search
{
public:
    Search (LibraryManager&, const SearchParameters&);

    const SearchParameters params;
    SearchResults results;

    /** Takes a processor's preset index, which lives in the library, and a copy of its pack tree. */
    void searchLocal (const juce::ValueTree& presetIndex, const juce::ValueTree& packTree);

    /** A page of a store search, or the record of a pack. */
    void parseResponseBackground (const API_Adaptor::Response&);

    /** Lays what the library knows of a pack over what the results do. */
    void refreshPack (const juce::ValueTree& pack);

private:
    bool shouldStop() const;
    bool matches (const juce::ValueTree& record, std::initializer_list<const char*> keys) const;
    void withLibraryLocked (const std::function<void()>&) const;

    void addOnlineResults (const juce::ValueTree& reply);
    void addEntry (const juce::String& packName, const juce::ValueTree& entry, bool replace);
    void addPack (const juce::ValueTree& record);

    LibraryManager& library;
};
} // namespace tessarel
