#include "core/Preset_Scanner.h"
#include "support/ThreadStops.h"

#include "core/InternalPlugin.h"
#include "core/PresetIndex.h"
#include "library/LibraryManager.h"
#include "library/PackArchive.h"
#include "library/PresetFolders.h"
#include "style/MessageWindow.h"
#include "support/AtomicFile.h"
#include "support/BackgroundRelease.h"
#include "support/Folders.h"
#include "support/SafePaths.h"
#include "web/LocalFiles.h"
#include "web/ServiceRequest.h"

namespace tessarel
{
namespace
{
constexpr int pollMs = 30;

juce::File desktop()
{
    return juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
}

juce::String percent (int part, int whole)
{
    return juce::String (100.0 * part / whole, 1);
}

void copyIfAbsent (const juce::File& source, const juce::File& target)
{
    if (source.existsAsFile() && target != juce::File() && ! target.exists() && target.getParentDirectory().createDirectory())
        source.copyFileTo (target);
}
} // namespace

Preset_Scanner::Preset_Scanner (InternalPlugin& processor)
    : Thread ("FW Content RESCANNER"), owner (processor), product (processor.getPresetIndex().product),
      installersFolder (safeChild (desktop().getChildFile ("pack_installers"), product.replaceCharacter (' ', '_')))
{
    if (desktop().isDirectory())
        std::ignore = replaceFile (desktop().getChildFile ("broken clip list.txt"), {});
}

Preset_Scanner::~Preset_Scanner()
{
    stop();
}

void Preset_Scanner::stop()
{
    // Each step of a job waits in short turns, and gives up when told to; past this its stop is reported.
    constexpr int stopTimeoutMs = 10'000;
    stopThreadWithin (*this, stopTimeoutMs);
}

void Preset_Scanner::start (Job newJob)
{
    stop();
    job = newJob;
    startThread (Priority::low);
}

void Preset_Scanner::run()
{
    switch (job)
    {
        case Job::refreshCurrent: return refreshCurrentPreset();
        case Job::refreshAll: return refreshAllPresets();
        case Job::downloadPack: return downloadPresetsInAllPacks();
        case Job::exportCurrent: return exportPreset (owner.getCurrentPresetName());
        case Job::exportAll: return exportAllPacks();
    }
}

//==============================================================================
bool Preset_Scanner::withOwner (const std::function<bool()>& step)
{
    const juce::MessageManagerLock lock (this);
    return lock.lockWasGained() && step();
}

bool Preset_Scanner::waitUntilSettled()
{
    const auto isSettled = [this]
    {
        // A download that has ended can start a load, so it is handled before the processor is looked at.
        const auto wasDownloading = owner.apiAdaptor->isDownloading();
        owner.APIAdaptorFinished();
        return ! wasDownloading && ! owner.apiAdaptor->isDownloading() && ! owner.isLoadingOrSaving();
    };

    while (! threadShouldExit() && ! withOwner (isSettled))
        wait (pollMs);

    return ! threadShouldExit();
}

bool Preset_Scanner::isCurrent (const juce::String& name) const
{
    return presetKeyOf (owner.getCurrentPresetName()) == presetKeyOf (name);
}

bool Preset_Scanner::loadSync (const juce::String& name)
{
    const auto load = [&] { return withOwner ([&] { return owner.loadPreset (name, true); }); };

    // The first attempt may only have started the preset's download.
    const auto isLoaded = load() || (waitUntilSettled() && owner.getPresetFile (name).existsAsFile() && load());
    return isLoaded && waitUntilSettled() && isCurrent (name);
}

bool Preset_Scanner::saveSync (const juce::String& name, bool upload)
{
    juce::File file;
    juce::ValueTree meta;

    const auto save = [&]
    {
        // The user may have chosen another preset meanwhile.
        if (! isCurrent (name))
            return false;

        if (upload)
            owner.uploadAssets (true);

        file = owner.saveCurrentPreset();
        meta = owner.copyCurrentMetadata();
        return file != juce::File();
    };

    if (! waitUntilSettled() || ! withOwner (save))
        return false;

    if (upload)
        owner.apiAdaptor->uploadPreset (meta, file, true);

    return true;
}

//==============================================================================
void Preset_Scanner::refreshCurrentPreset()
{
    owner.refreshPresetMeta (true);
    owner.refreshAssetMeta (true);
}

void Preset_Scanner::refreshAllPresets()
{
    const auto names = owner.getPresetsList();

    for (int i = 0; i < names.size() && ! threadShouldExit(); ++i)
    {
        displayMessageWindow ("REFRESH - " + names[i] + " " + percent (i + 1, names.size()));

        if (loadSync (names[i]))
        {
            refreshCurrentPreset();
            saveSync (names[i], true);
        }
    }
}

void Preset_Scanner::downloadPresetsInAllPacks()
{
    const juce::URL request =
        ServiceRequest (endpoint::getPresetPack).with ("product_name", product).with ("pack_name", owner.copyCurrentMetadata()["pack"]);
    const auto names = scannerAdaptor.makeAPICall (request, true).tree.getChildWithName ("presets");

    for (int i = 0; i < names.getNumProperties() && waitUntilSettled(); ++i)
        if (loadSync (names[names.getPropertyName (i)]))
            refreshCurrentPreset();
}

//==============================================================================
bool Preset_Scanner::moveIntoPack (const juce::String& name, const juce::String& pack)
{
    if (! loadSync (name))
        return false;

    {
        const juce::ScopedLock lock (owner.storeLock);

        if (! isCurrent (name))
            return false;

        if (owner.meta["pack"].toString() == pack)
            return true;

        owner.meta.setProperty ("pack", pack, nullptr);
    }

    return saveSync (name, false);
}

void Preset_Scanner::exportPreset (const juce::String& name)
{
    const auto file = owner.getPresetFile (name);
    const auto pack = packNameOf (file, product);

    if (! file.existsAsFile() || pack.isEmpty() || pack == userPack)
        return;

    const auto packRoot = safeChild (installersFolder, pack);
    const auto target = safeDescendant (packRoot, "Presets/" + product + "/" + pack + "/" + file.getFileName());
    auto preset = readPresetFile (file);
    const juce::ScopeGuard release { [&preset] { releaseInBackground (std::move (preset)); } };

    if (target == juce::File() || target.exists() || ! preset.isValid())
        return;

    // Once installed, a preset is filed by what it says of itself.
    if (preset["pack"].toString() != pack && ! moveIntoPack (name, pack))
        return;

    copyIfAbsent (owner.getPresetFile (name), target);
    exportAsset (preset.getChildWithName ("asset"), packRoot);
}

void Preset_Scanner::exportAsset (const juce::ValueTree& asset, const juce::File& packRoot)
{
    const auto audio = getLocalFileForDownload (juce::URL (asset["download_link"].toString()));

    if (audio.existsAsFile())
        copyIfAbsent (audio, safeDescendant (packRoot, audio.getRelativePathFrom (appDir())));
    else
        owner.apiAdaptor->downloadAudio (asset.getProperty ("id", -1), {}, false);
}

void Preset_Scanner::exportAllPacks()
{
    juce::StringArray packs;

    for (const auto& record : owner.getPackTree())
        packs.add (record["name"]);

    packs.removeEmptyStrings();

    if (packs.isEmpty())
        packs = LibraryManager::listPresetPacks (product);

    packs.removeString (userPack);

    for (const auto& pack : packs)
    {
        const auto names = LibraryManager::listPresetsInPack (product, pack);

        for (int i = 0; i < names.size() && ! threadShouldExit(); ++i)
        {
            displayMessageWindow ("EXPORT - " + pack + " : " + names[i] + " " + percent (i, names.size()) + "%");
            exportPreset (names[i]);
        }
    }

    zip_all_packs();
}

void Preset_Scanner::zip_all_packs()
{
    if (! installersFolder.createDirectory())
        return;

    for (const auto& folder : installersFolder.findChildFiles (juce::File::findDirectories, false))
        if (! threadShouldExit() && ! writePackArchive (folder, folder.getSiblingFile (folder.getFileName() + ".zip")))
            displayMessageWindow ("Export Failed: " + folder.getFileName());
}
} // namespace tessarel
