#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
/** Reads JSON into a value tree, on the caller's thread.

    An object's members become properties, or children named after them, last member first. In an array, objects and
    arrays become children of type "object" and "array"; other elements become text properties named by their index.
*/
class JsonToJuceReader : public juce::ChangeBroadcaster
{
public:
    /** Adds to what the target holds. Returns false, and leaves it alone, when the text is not JSON. */
    bool ReadJsonSynchronous (const juce::String& text, juce::ValueTree& target);

    /** Keeps the tree last read, when it describes a track, in the "TrackData" folder. */
    void saveToFile();

    /** The "path" of the tree last saved. */
    const juce::String& getPath() const { return path; }

private:
    static void ReadObject (const juce::var& value, juce::ValueTree& target);
    static void ReadArray (const juce::Array<juce::var>& elements, juce::ValueTree& target);
    static void AddChildToTree (const juce::Identifier& type, const juce::var& value, juce::ValueTree& parent);

    juce::ValueTree tree;
    juce::String path;
};

/** A new tree of the given type that holds the JSON; empty when the text is not JSON. */
juce::ValueTree treeFromJson (const juce::String& text, const juce::Identifier& type);
} // namespace tessarel
