#include "browser/PackArt.h"

#include "browser/Records.h"
#include "library/LibraryManager.h"
#include "library/PresetFolders.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr int downloadsPerLink = 2;

/** The folders whose names have the proper form of the pack's. */
juce::Array<juce::File> findPackFolders (std::initializer_list<juce::File> parents, const juce::String& name)
{
    juce::Array<juce::File> folders;

    for (const auto& parent : parents)
        if (parent.isDirectory())
            for (const auto& folder : parent.findChildFiles (juce::File::findDirectories, false))
                if (toProperName (folder.getFileName()) == toProperName (name))
                    folders.add (folder);

    return folders;
}

juce::File findFolderOfSamples (LibraryManager& library, const juce::String& packName)
{
    const juce::ScopedLock lock (library.libraryLock);

    for (const auto& sample : library.samplesSection())
        if (const auto path = sample["path"].toString();
            sample["pack"].toString().equalsIgnoreCase (packName) && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            return juce::File (path).getParentDirectory();

    return {};
}

bool listsPack (LibraryManager& library, const juce::String& product, const juce::String& packName)
{
    const juce::ScopedLock lock (library.libraryLock);

    for (const auto& list : { library.getPresetsListFor (product), library.samplesSection() })
        for (const auto& entry : list)
            if (entry["pack"].toString().equalsIgnoreCase (packName))
                return true;

    return false;
}
} // namespace

bool ImageCheck::isImageComplete (const juce::File& file)
{
    juce::FileInputStream stream (file);

    if (! stream.openedOk() || stream.getTotalLength() < 4)
        return false;

    // A negative position counts from the end.
    const auto holds = [&stream] (std::string_view bytes, juce::int64 position)
    {
        std::string found (bytes.size(), '\0');
        const auto start = position < 0 ? stream.getTotalLength() + position : position;
        return start >= 0 && stream.setPosition (start) && stream.read (found.data(), (int) found.size()) > 0 && found == bytes;
    };

    const auto startsAsJpeg = holds ("\xff\xd8\xff", 0);

    if (holds ("\x89PNG", 0) || (! startsAsJpeg && file.hasFileExtension ("png")))
        return stream.getTotalLength() >= 12 && holds ("IEND", -8);

    return ! (startsAsJpeg || file.hasFileExtension ("jpg;jpeg")) || holds ("\xff\xd9", -2);
}

//==============================================================================
void PackArt::setPack (const juce::ValueTree& pack, const juce::String& product)
{
    if (const auto newLink = firstTextOf (pack, { "image_link", "artwork_link" }); std::exchange (link, newLink) != newLink)
        downloadsLeft = downloadsPerLink;

    if (art.isNull())
        lookOnDisk (pack, pack["plugin"].toString().isEmpty() ? product : pack["plugin"].toString());
}

bool PackArt::poll()
{
    const auto file = getLocalFileForDownload (juce::URL (link));

    if (file == artFile || juce::ImageFileFormat::findImageFormatForFileExtension (file) == nullptr)
        return false;

    if (library.api->isDownloading (file))
        return true;

    if (file.existsAsFile())
    {
        if (ImageCheck::isImageComplete (file) && load (file))
            return false;

        file.deleteFile();
    }

    if (downloadsLeft == 0)
        return false;

    --downloadsLeft;
    library.api->download (juce::URL (link));
    return true;
}

bool PackArt::load (const juce::File& file)
{
    const auto image = juce::ImageFileFormat::loadFrom (file);

    if (image.isValid())
    {
        art = image;
        artFile = file;
    }

    return image.isValid();
}

void PackArt::lookOnDisk (const juce::ValueTree& pack, const juce::String& product)
{
    const auto name = nameOfPack (pack);
    const auto [userFolder, factoryFolder] = presetFoldersOf (product);
    const auto presetFolders = findPackFolders ({ factoryFolder, userFolder }, name);
    auto sampleFolders = findPackFolders ({ LibraryManager::samplesDir() }, name);

    isLocal = ! presetFolders.isEmpty() || ! sampleFolders.isEmpty() || listsPack (library, product, name);

    if (isAudioPack (pack) && sampleFolders.isEmpty())
        sampleFolders.add (findFolderOfSamples (library, name));

    if (const auto folder = (isAudioPack (pack) ? sampleFolders : presetFolders).getFirst(); folder.isDirectory())
        if (const auto pictures = folder.findChildFiles (juce::File::findFiles, false, "*.png;*.jpg;*.jpeg"); ! pictures.isEmpty())
            load (pictures.getFirst());
}
} // namespace tessarel
