#include "library/PresetFolders.h"

#include "support/Folders.h"
#include "support/SafePaths.h"
#include "web/LocalFiles.h"

#include <filesystem>

namespace tessarel
{
namespace
{
auto rankOf (const juce::File& file)
{
    return std::tuple (file.isAChildOf (presetDir()), presetNameOf (file).equalsIgnoreCase (file.getFileNameWithoutExtension()),
                       file.getLastModificationTime().toMilliseconds());
}
} // namespace

juce::File userPresetFolderOf (const juce::String& product)
{
    return safeChild (presetDir(), product);
}

std::array<juce::File, 2> presetFoldersOf (const juce::String& product)
{
    return { userPresetFolderOf (product), safeChild (factoryPresetDir(), product) };
}

juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive)
{
    if (! folder.isDirectory())
        return {};

    auto files = folder.findChildFiles (juce::File::findFiles, recursive, "*", juce::File::FollowSymlinks::noCycles);

    // On foreign disks macOS keeps a file's attributes beside it, in "._" and its name.
    files.removeIf ([] (const juce::File& file)
                    { return ! file.hasFileExtension (presetExtension) || file.getFileName().startsWith ("._"); });
    return files;
}

juce::String presetNameOf (const juce::File& file)
{
    return toProperName (file.getFileNameWithoutExtension());
}

juce::String packNameOf (const juce::File& file, const juce::String& product)
{
    const auto folder = file.getParentDirectory();
    return std::ranges::count (presetFoldersOf (product), folder) > 0 ? juce::String() : folder.getFileName();
}

bool isSameFile (const juce::File& a, const juce::File& b)
{
    std::error_code missing;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), missing);
}

juce::String presetKeyOf (const juce::String& name)
{
    return toProperName (name).toLowerCase();
}

//==============================================================================
PresetCatalogue::PresetCatalogue (const juce::String& product)
{
    for (const auto& folder : presetFoldersOf (product))
    {
        for (const auto& file : findPresetFiles (folder))
        {
            auto& best = filesByKey[presetKeyOf (file.getFileNameWithoutExtension())];

            if (best == juce::File() || rankOf (file) > rankOf (best))
                best = file;
        }
    }
}

juce::File PresetCatalogue::find (const juce::String& name) const
{
    const auto found = filesByKey.find (presetKeyOf (name));
    return found != filesByKey.end() ? found->second : juce::File();
}

juce::Array<juce::File> PresetCatalogue::getFiles() const
{
    juce::Array<juce::File> files;

    for (const auto& [key, file] : filesByKey)
        files.add (file);

    return files;
}
} // namespace tessarel
