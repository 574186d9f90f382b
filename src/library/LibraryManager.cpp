// The library's life: reading and writing it, its background scan, and its traffic with the web service.

#include "library/LibraryManager.h"

#include "library/AudioScanner.h"
#include "library/LibraryFiles.h"
#include "library/PackArchive.h"
#include "library/PackDownloader.h"
#include "library/ScanForAudioWindow.h"
#include "style/MessageWindow.h"
#include "support/Folders.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
/** Asks for the tree so that, as a rule, nobody else has to wait for it. */
class LibraryReader final : public juce::Thread
{
public:
    explicit LibraryReader (LibraryManager& owner) : Thread ("Library Reader"), manager (owner) {}
    ~LibraryReader() override { waitForThreadToExit (-1); }

private:
    void run() override { manager.libraryTree(); }

    LibraryManager& manager;
};

/** Records a folder under "directories", and returns all that are recorded. */
juce::StringArray recordDirectory (juce::ValueTree library, const juce::File& folder)
{
    auto directories = library.getOrCreateChildWithName ("directories", nullptr);

    if (! directories.getChildWithProperty ("path", folder.getFullPathName()).isValid())
        directories.appendChild ({ "dir", { { "path", folder.getFullPathName() } } }, nullptr);

    juce::StringArray paths;

    for (const auto& directory : directories)
        paths.add (directory["path"]);

    return paths;
}
} // namespace

LibraryManager::LibraryManager()
    : api (std::make_unique<API_Adaptor>()), files (std::make_unique<LibraryFiles>()),
      packDownloader (std::make_unique<PackDownloader> (*this))
{
    for (const auto* name : LibraryFiles::sectionNames)
        root.appendChild (juce::ValueTree (name), nullptr);

    formatManager.registerBasicFormats();
    libraryPaths = files->loadSettings();
    api->addChangeListener (this);

    const auto downloadedSamples = samplesDir().getChildFile ("Downloads");
    downloadedSamples.createDirectory();
    scanDirectory (downloadedSamples);

    reader = std::make_unique<LibraryReader> (*this);
    reader->startThread();
}

LibraryManager::~LibraryManager()
{
    scanWindow.reset();
    audioScanner.reset();
    packDownloader.reset();
    reader.reset();

    const juce::ScopedLock lock (libraryLock);
    files->writeSections (libraryTree());
    files->saveSettings (libraryPaths);
}

juce::ValueTree LibraryManager::libraryTree()
{
    const juce::ScopedLock lock (libraryLock);

    // Whoever comes first does the reading, so nothing is ever put into a section that is about to be replaced.
    if (! libraryLoaded)
    {
        files->readSections (root);
        libraryLoaded = true;
        sendChangeMessage();
    }

    return root;
}

juce::ValueTree LibraryManager::section (const juce::Identifier& name)
{
    const juce::ScopedLock lock (libraryLock);
    return libraryTree().getChildWithName (name);
}

juce::File LibraryManager::samplesDir()
{
    return appDir().getChildFile ("Samples");
}

//==============================================================================
void LibraryManager::scanDirectory (const juce::File& folder)
{
    juce::StringArray folders;

    {
        const juce::ScopedLock lock (libraryLock);
        folders = recordDirectory (root, folder);
    }

    folders.add (downloadDirectory().getFullPathName());
    startScan (folders);
}

void LibraryManager::rescanLibrary (const juce::FileSearchPath& paths)
{
    audioScanner.reset();
    libraryPaths = paths;
    juce::StringArray folders;

    {
        const juce::ScopedLock lock (libraryLock);
        auto samples = samplesSection();
        tracksSection().removeAllChildren (nullptr);

        // The store's assets share the section, and no scan would bring them back.
        for (int i = samples.getNumChildren(); --i >= 0;)
            if (samples.getChild (i).hasType ("Sample"))
                samples.removeChild (i, nullptr);

        for (int i = 0; i < paths.getNumPaths(); ++i)
        {
            recordDirectory (root, paths[i]);
            folders.addIfNotAlreadyThere (paths[i].getFullPathName());
        }
    }

    startScan (folders);
}

void LibraryManager::startScan (const juce::StringArray& folders)
{
    audioScanner = std::make_unique<AudioScanner> (*this, folders);
    audioScanner->startThread();
}

bool LibraryManager::isScanning() const
{
    return audioScanner != nullptr && audioScanner->isThreadRunning();
}

void LibraryManager::selectLibraryPaths()
{
    scanWindow = std::make_unique<ScanForAudioWindow> (*this, [this] { scanWindow.reset(); });
}

//==============================================================================
void LibraryManager::downloadPack (const juce::String& product, int packId)
{
    cancelPackDownload();

    if (product.isEmpty())
        return;

    const juce::ScopedLock lock (libraryLock);
    const auto pack = getPackMeta (product, packId);
    api->getPresetPackInfo (product, pack["name"]);

    if (pack.isValid())
        packDownloader->start (pack.createCopy());
}

bool LibraryManager::isDownloadingPack (int packId) const
{
    return packDownloader->isDownloading (packId);
}

void LibraryManager::cancelPackDownload()
{
    packDownloader->cancel();
}

float LibraryManager::getPackDLProgress() const
{
    return packDownloader->getProgress();
}

void LibraryManager::downloadFile (const juce::URL& url)
{
    if (! juce::URL::isProbablyAWebsiteURL (url.toString (false)))
        return;

    const auto file = getLocalFileForDownload (url);

    // One that is lying there was not asked for, and would keep this one from being fetched.
    if (file.hasFileExtension ("zip") && ! (requestedArchives.contains (file) && api->isDownloading (file)))
    {
        api->cancelDownload (file);
        file.deleteFile();
        api->removeResponse ({ .url = juce::URL (file) });
        requestedArchives.addIfNotAlreadyThere (file);
    }

    api->download (url);
}

void LibraryManager::searchOnline (const SearchParameters& params)
{
    if (params.searchOnline)
        api->searchAudio (params);
}

//==============================================================================
void LibraryManager::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The replies stay with the client for the preset browsers, so each is seen here many times and acted on once.
    auto replies = api->getResponses();

    for (const auto& reply : replies | std::views::reverse)
        if (std::ranges::none_of (handledReplies, [&] (const auto& handled) { return handled.tree == reply.tree; }))
            handleReply (reply);

    handledReplies = std::move (replies);
    api->removeOldResponses();
    sendChangeMessage();
}

void LibraryManager::handleReply (const API_Adaptor::Response& reply)
{
    const auto& tree = reply.tree;

    if (reply.isDownload())
    {
        installIfRequested (reply);
    }
    else if (reply.isFrom (endpoint::getAudioPack))
    {
        updateAudioPackMeta (tree);
    }
    else if (reply.isFrom (endpoint::getPresetPack))
    {
        updatePackMeta (tree["plugin"], tree);
    }
    else if (reply.isFrom (endpoint::listPresetPacks))
    {
        for (const auto& pack : tree.getChildWithName ("packs"))
            updatePackMeta (parameterOf (reply.url, "product"), pack);
    }
    else if (reply.isFrom (endpoint::purchaseClip) && tree.hasProperty ("clip_id") && ! tree.hasProperty ("error_message"))
    {
        const juce::ScopedLock lock (libraryLock);

        if (auto asset = getAsset (tree["clip_id"]); asset.isValid())
            asset.setProperty ("owned", 1, nullptr);
    }
}

void LibraryManager::installIfRequested (const API_Adaptor::Response& download)
{
    const auto archive = download.getDownloadedFile();

    if (! requestedArchives.contains (archive) || ! archive.existsAsFile())
        return;

    displayMessageWindow (installPackArchive (archive) ? "New Presets Installed" : "Install Failed");

    archive.deleteFile();
    requestedArchives.removeFirstMatchingValue (archive);
    api->removeResponse (download);
}
} // namespace tessarel
