#pragma once

#include <juce_core/juce_core.h>

/*  Finding preset files. Names are compared literally and ignoring case on every platform, never as search patterns.
    Any thread but the audio thread.
*/

namespace tessarel
{
inline constexpr auto userPack = "User"; ///< Where the user's own presets are saved.
inline constexpr auto corePack = "Core"; ///< Where an administrator's go, unless they name another.

/** The product's folder among the user's presets; no file for a name that is not plain. */
juce::File userPresetFolderOf (const juce::String& product);

/** The user's folder, then the machine's, which is only ever read. */
std::array<juce::File, 2> presetFoldersOf (const juce::String& product);

/** The ".fx" files in a folder, and in its sub-folders if asked. */
juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive = true);

/** The name under which a file's preset is listed. */
juce::String presetNameOf (const juce::File&);

/** The pack that a file's folder stands for; empty when it lies directly in the product's folder. */
juce::String packNameOf (const juce::File&, const juce::String& product);

/** True also for two paths that a link, or a disk that ignores case, leads to one file. */
bool isSameFile (const juce::File&, const juce::File&);

/** A product's preset files by name, as they were when this was made. */
class PresetCatalogue
{
public:
    explicit PresetCatalogue (const juce::String& product);

    /** Of several files the user's wins over the machine's, a properly named one over another, and then the newest. */
    juce::File find (const juce::String& name) const;

    /** The file that find() gives for each name. */
    juce::Array<juce::File> getFiles() const;

private:
    std::map<juce::String, juce::File> filesByKey;
};

/** Equal for all spellings of one preset's name. */
juce::String presetKeyOf (const juce::String& name);
} // namespace tessarel
