#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
/** The library's files: one value tree in each, named after the section it holds, and "Settings".

    A file that is there but could not be opened is never written, since what would replace it knows less than it does.
    The library calls this under its lock.
*/
class LibraryFiles
{
public:
    static constexpr std::array sectionNames { "AudioPacks", "Packs", "Presets", "Samples", "Tracks" };

    void readSections (juce::ValueTree library);
    void writeSections (const juce::ValueTree& library) const;

    /** The user's audio folders, less those that have gone. */
    juce::FileSearchPath loadSettings();
    void saveSettings (const juce::FileSearchPath&) const;

private:
    juce::ValueTree read (const juce::String& name);
    void write (const juce::String& name, const juce::ValueTree&) const;

    juce::StringArray unreadable;
};
} // namespace tessarel
