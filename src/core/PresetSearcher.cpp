#include "core/PresetSearcher.h"

#include "core/InternalPlugin.h"
#include "core/PresetIndex.h"
#include "library/LibraryManager.h"
#include "library/PresetFolders.h"
#include "support/AtomicFile.h"
#include "support/BackgroundRelease.h"
#include "support/Folders.h"
#include "support/SafePaths.h"
#include "support/ThreadStops.h"
#include "support/Trees.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr int deepRefreshDelayMs = 400;

// A search stops between files and inside a long one; past this its stop is reported.
constexpr int stopTimeoutMs = 3000;

const juce::Identifier nameKey ("name"), assetType ("asset"), stateKey ("state");

/** A different preset that has the name already keeps it. */
void renameToProperName (const juce::File& file)
{
    const auto name = presetNameOf (file);

    if (name.isEmpty() || name == file.getFileNameWithoutExtension())
        return;

    const auto proper = safeChild (file.getParentDirectory(), name + presetExtension);

    // If this fails the preset is found under its old name all the same.
    if (proper != juce::File() && (! proper.exists() || isSameFile (proper, file)))
        std::ignore = renameOver (file, proper);
}

/** An entry that the store knows is filled by the store, and one that has been filled once has nothing to gain. */
bool needsFilling (const juce::ValueTree& entry)
{
    return ! entry.hasProperty ("id") && ! (entry.hasProperty ("preset_name") && entry.getChildWithName (assetType).isValid());
}
} // namespace

PresetSearcher::PresetSearcher (InternalPlugin& processor, PresetIndex& presetIndex)
    : Thread ("Preset Searching"), owner (processor), index (presetIndex)
{}

PresetSearcher::~PresetSearcher()
{
    stopTimer();
    stopThreadWithin (*this, stopTimeoutMs);
}

void PresetSearcher::startQuickRefresh()
{
    if (quickRefreshIsQueued.exchange (true))
        return;

    addJob (
        [this]
        {
            quickRefreshIsQueued = false;
            quickRefresh();
        });
}

void PresetSearcher::scheduleDeepRefresh()
{
    startTimer (deepRefreshDelayMs);
}

void PresetSearcher::timerCallback()
{
    addJob ([this] { deepRefresh(); });
    stopTimer();
}

void PresetSearcher::triggerSearch (const juce::String& text, juce::ValueTree results)
{
    addJob (
        [this, text, results]() mutable
        {
            for (const auto& match : index.search (text))
                results.appendChild (match, nullptr);
        });
}

bool PresetSearcher::isBusy() const
{
    const std::scoped_lock lock (jobLock);
    return isWorking || isTimerRunning();
}

//==============================================================================
void PresetSearcher::addJob (std::function<void()> job)
{
    const std::scoped_lock lock (jobLock);
    jobs.push_back (std::move (job));

    if (std::exchange (isWorking, true))
        return;

    waitForThreadToExit (-1);
    startThread (Priority::low);
}

std::function<void()> PresetSearcher::takeJob()
{
    const std::scoped_lock lock (jobLock);
    isWorking = ! jobs.empty() && ! threadShouldExit();

    if (! isWorking)
        return nullptr;

    auto job = std::move (jobs.front());
    jobs.pop_front();
    return job;
}

void PresetSearcher::run()
{
    while (const auto job = takeJob())
        job();
}

//==============================================================================
PresetCatalogue PresetSearcher::quickRefresh()
{
    if (presetDir().existsAsFile())
        presetDir().deleteFile();

    presetDir().createDirectory();

    for (const auto& file : findPresetFiles (userPresetFolderOf (index.product)))
        if (! threadShouldExit())
            renameToProperName (file);

    PresetCatalogue catalogue (index.product);

    // A browser answers every change message with a refresh, so one that finds nothing new stays quiet.
    if (index.addFiles (catalogue))
        owner.sendChangeMessage();

    return catalogue;
}

void PresetSearcher::deepRefresh()
{
    const auto catalogue = quickRefresh();
    std::vector<std::pair<juce::ValueTree, juce::String>> unfilled;

    {
        const juce::ScopedLock lock (owner.sharedData->getLibrary()->libraryLock);

        for (const auto& entry : index.getTree())
            if (needsFilling (entry))
                unfilled.emplace_back (entry, entry[nameKey]);
    }

    for (const auto& [entry, name] : unfilled)
    {
        if (threadShouldExit())
            return;

        fillFromFile (entry, catalogue.find (name));
    }

    // A stop during the last file ends the refresh here, as during any other.
    if (threadShouldExit())
        return;

    // The folders are read again, or a preset saved meanwhile would seem to have no file.
    index.cleanPresets (PresetCatalogue (index.product));
    owner.sendChangeMessage();
}

void PresetSearcher::fillFromFile (juce::ValueTree entry, const juce::File& file)
{
    auto preset = readPresetFile (file);

    if (preset.isValid())
        fillFromPreset (entry, preset, file);

    releaseInBackground (std::move (preset));
}

void PresetSearcher::fillFromPreset (juce::ValueTree entry, const juce::ValueTree& preset, const juce::File& file)
{
    auto& library = *owner.sharedData->getLibrary();

    {
        const juce::ScopedLock lock (library.libraryLock);
        addMissingProperties (entry, preset);
        entry.removeProperty (stateKey, nullptr);
        entry.getOrCreateChildWithName (assetType, nullptr);
    }

    const auto asset = preset.getChildWithName (assetType);
    const juce::ScopedLock lock (owner.storeLock);

    if (presetKeyOf (owner.getCurrentPresetName()) == presetKeyOf (presetNameOf (file)))
        owner.addAssetMetaData (asset, false);
    else
        library.addOrUpdateAsset (asset);
}
} // namespace tessarel
