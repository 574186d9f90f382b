#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
class LibraryManager;
class PresetCatalogue;

/** What a processor knows of its product's presets: their names, and one "Preset" entry of metadata for each.

    The entries live in the library, shared by all processors of the product, and are found by name ignoring case.
    Any thread but the audio thread may call in; hold the library's lock to use a tree that is handed out.
*/
class PresetIndex
{
public:
    PresetIndex (LibraryManager&, juce::String productName);

    const juce::String product;

    /** In natural order. The list only grows. Adding returns true when it did. */
    juce::StringArray getNames() const;
    bool addNames (const juce::StringArray&);

    juce::ValueTree getTree();
    void setTree (juce::ValueTree);

    juce::ValueTree find (const juce::String& name);
    juce::ValueTree findOrAdd (const juce::String& name);
    void remove (const juce::String& name);

    /** Takes a record into the entry of its name. Returns false for one that is nameless or another product's. */
    bool merge (const juce::ValueTree& record, bool authoritative);

    /** Makes an entry what a preset file says, but for ownership, which no file holds. */
    void replace (const juce::String& name, const juce::ValueTree& preset);

    /** Gives each file a name in the list and an entry with its pack. Returns true if anything was new. */
    bool addFiles (const PresetCatalogue&);

    /** Drops the entries that are nameless, duplicates, or stand for nothing in the store or on disk. Deletes no file. */
    void cleanPresets (const PresetCatalogue&);

    /** Copies of the entries that hold any of the words, or quoted phrases, of the text. */
    std::vector<juce::ValueTree> search (const juce::String& text);

    /** The packs that the entries name. */
    juce::StringArray getPackNames();

    /** Whether a property of a record is one that an entry takes over. */
    static bool isMerged (const juce::Identifier& key, const juce::var& value);

private:
    LibraryManager& library;
    juce::ValueTree presetsTree;

    juce::CriticalSection listLock;
    juce::StringArray presetsList;
};
} // namespace tessarel
