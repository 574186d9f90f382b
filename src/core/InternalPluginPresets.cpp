#include "core/InternalPlugin.h"
#include "core/PresetIndex.h"
#include "core/PresetSearcher.h"
#include "core/Preset_Scanner.h"
#include "core/SavedSettings.h"
#include "core/StateLoader.h"
#include "library/LibraryManager.h"
#include "library/PresetFolders.h"
#include "params/SettingChanges.h"
#include "style/MessageWindow.h"
#include "support/Folders.h"
#include "support/SafePaths.h"
#include "support/TreeFormats.h"
#include "support/Trees.h"
#include "web/LocalFiles.h"

// Finding, loading and saving a processor's preset files.

namespace tessarel
{
namespace
{
const juce::Identifier nameKey ("name"), presetNameKey ("preset_name"), packKey ("pack"), versionKey ("product_version"),
    assetType ("asset");

/** The preset asked of the service last, by any processor. */
class LastDownloadAttempt
{
public:
    /** False for the second request in a row, so that a preset the service lacks causes no loop. */
    bool allows (const juce::String& presetName)
    {
        const std::scoped_lock lock (mutex);
        const auto isRepeat = name == presetName;
        name = isRepeat ? juce::String() : presetName;
        return ! isRepeat;
    }

    void clear()
    {
        const std::scoped_lock lock (mutex);
        name.clear();
    }

private:
    std::mutex mutex;
    juce::String name;
} lastDownloadAttempt;

/** A preset goes by its file's name, or a copy that the user has renamed would be saved over its original. */
void nameAfterFile (juce::ValueTree& preset, const juce::File& file)
{
    if (presetKeyOf (preset[nameKey]) != presetKeyOf (presetNameOf (file)))
        preset.setProperty (nameKey, presetNameOf (file), nullptr).setProperty (presetNameKey, presetNameOf (file), nullptr);
}

void describeTree (juce::OutputStream& text, const juce::ValueTree& tree, const juce::String& indent)
{
    text << indent << "<" << tree.getType().toString() << ">\r\n";

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto key = tree.getPropertyName (i);
        text << indent << "  " << key.toString() << " [isObject: " << (int) tree[key].isObject() << "] = " << tree[key].toString()
             << "\r\n";
    }

    for (const auto& child : tree)
        describeTree (text, child, indent + "  ");

    text << indent << "</" << tree.getType().toString() << ">\r\n";
}

void writeDiagnosticDump (const juce::ValueTree& preset)
{
    if (const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory); desktop.isDirectory())
    {
        juce::MemoryOutputStream text;
        describeTree (text, preset, {});
        std::ignore = replaceFile (desktop.getChildFile ("vt_debug_recursive.txt"), text.getData(), text.getDataSize());
    }
}

/** A name is unique within a product. */
void deleteNamesakesOf (const juce::File& kept, const juce::String& product)
{
    for (const auto& file : findPresetFiles (userPresetFolderOf (product)))
        if (file.getFileName().equalsIgnoreCase (kept.getFileName()) && ! isSameFile (file, kept))
            file.deleteFile();
}

juce::String favouriteKey (int slot)
{
    return "favorite" + juce::String (slot);
}
} // namespace

PresetIndex& InternalPlugin::getPresetIndex() const
{
    const juce::ScopedLock lock (storeLock);

    // Made on first use, because a processor has no name while its base is being constructed.
    if (presetIndex == nullptr)
        presetIndex = std::make_unique<PresetIndex> (*sharedData->getLibrary(), getName());

    return *presetIndex;
}

PresetSearcher& InternalPlugin::getPresetSearcher()
{
    const juce::ScopedLock lock (storeLock);

    if (presetSearcher == nullptr)
        presetSearcher = std::make_unique<PresetSearcher> (*this, getPresetIndex());

    return *presetSearcher;
}

//==============================================================================
juce::File InternalPlugin::getPresetFile (const juce::String& name) const
{
    return PresetCatalogue (getPresetIndex().product).find (name);
}

juce::ValueTree InternalPlugin::loadPresetXml (const juce::File& file)
{
    auto preset = readPresetFile (file);

    if (preset.isValid())
        nameAfterFile (preset, file);

    return preset;
}

bool InternalPlugin::loadPreset (const juce::String& givenName, bool force)
{
    const auto name = toProperName (givenName);

    presetRequested = true;
    setPendingPreset ({});

    if (name.isEmpty() || (! force && presetKeyOf (getCurrentPresetName()) == presetKeyOf (name)))
        return false;

    if (force)
        lastDownloadAttempt.clear();

    const auto file = getPresetFile (name);

    if (! file.existsAsFile() || apiAdaptor->isDownloading (file))
    {
        setPendingPreset (name);

        if (! file.existsAsFile())
            downloadPreset (name);

        return false;
    }

    const auto preset = loadPresetXml (file);
    const auto isOutdated = preset.isValid() && checkPresetVersion (preset);
    const auto isLoaded = applyPreset (preset);

    if (isOutdated)
        setPendingPreset (name);

    return isLoaded;
}

bool InternalPlugin::applyPreset (const juce::ValueTree& preset)
{
    if (! preset.isValid())
        return false;

    const MasterPluginScope scope (isMaster ? this : masterProcessor.get());
    setPendingPreset ({});
    setMetadata (preset);
    updateLibraryMeta (preset, false);

    const auto hasState = LoadStateNode (preset, false);
    announceProgramChange();
    return hasState;
}

void InternalPlugin::setPendingPreset (const juce::String& name)
{
    const juce::ScopedLock lock (storeLock);
    pendingPresetName = name;
}

void InternalPlugin::announceProgramChange()
{
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
    sendChangeMessage();
}

void InternalPlugin::setPreset (int index)
{
    loadPreset (getPresetsList()[index], false);
}

void InternalPlugin::stepThroughPresets (int steps)
{
    const PresetCatalogue catalogue (getName());
    const auto names = getPresetsList();
    const auto direction = steps > 0 ? 1 : -1;
    const auto hasFile = [&] (const juce::String& name) { return catalogue.find (name) != juce::File(); };

    if (std::ranges::none_of (names, hasFile))
        return;

    auto position = names.indexOf (toProperName (getCurrentPresetName()), true);

    for (auto stepsLeft = std::abs (steps); stepsLeft > 0;)
    {
        position = juce::negativeAwareModulo (position + direction, names.size());
        stepsLeft -= hasFile (names[position]) ? 1 : 0;
    }

    loadPreset (names[position], false);
}

bool InternalPlugin::isPresetModified() const
{
    if (isLoading() || getCurrentPresetName().isEmpty())
        return false;

    // Most checks find nothing changed anywhere since the last one.
    if (const auto changes = SettingChanges::get(); ! markCheck || markCheck->changes != changes)
        markCheck = MarkCheck { changes, differsFromSavedState() };

    return markCheck->isModified;
}

bool InternalPlugin::differsFromSavedState() const
{
    auto current = StateLoader::captureSettings (*this);
    juce::ValueTree saved;

    {
        const juce::ScopedLock lock (storeLock);
        addMissingProperties (current, state);
        saved = savedState; // Only ever replaced, never edited, so it stays as it is once the lock is left.
    }

    current.removeProperty ("loaded_preset", nullptr);
    return SavedSettings::differ (current, saved) || sceneDiffersFrom (saved);
}

bool InternalPlugin::settingsDifferFrom (const juce::ValueTree& stored) const
{
    return SavedSettings::valuesDiffer (StateLoader::captureSettings (*this), stored);
}

void InternalPlugin::newProgram()
{
    clearMetaAndState();
    announceProgramChange();
}

void InternalPlugin::clearMetaAndState()
{
    presetRequested = true;

    const juce::ScopedLock lock (storeLock);
    meta = juce::ValueTree ("meta");
    state = juce::ValueTree ("state");
    SettingChanges::count();
    pendingPresetName.clear();
}

//==============================================================================
bool InternalPlugin::checkPresetVersion (const juce::ValueTree& preset)
{
    const auto name = preset[nameKey].toString();
    const auto isOutdated = (double) preset.getProperty (versionKey, -1) < (double) getIndexProperty (name, versionKey);

    if (isOutdated)
        downloadPreset (name);

    return isOutdated;
}

void InternalPlugin::downloadPreset (const juce::String& name)
{
    if (hasService() && lastDownloadAttempt.allows (name))
        apiAdaptor->downloadPreset (name, getName(), getIndexProperty (name, packKey));
}

void InternalPlugin::forgetLastDownloadAttempt()
{
    lastDownloadAttempt.clear();
}

void InternalPlugin::refreshPreset()
{
    const auto name = toProperName (getCurrentPresetName());

    if (name.isEmpty())
        return;

    // The file stays until the service's copy has arrived whole, and the sound goes back to it now.
    loadPreset (name, true);

    if (hasService())
    {
        setPendingPreset (name);
        downloadPreset (name);
    }
}

juce::var InternalPlugin::getIndexProperty (const juce::String& presetName, const juce::Identifier& key) const
{
    auto& index = getPresetIndex();
    const juce::ScopedLock lock (sharedData->getLibrary()->libraryLock);
    return index.find (presetName)[key];
}

//==============================================================================
juce::ValueTree InternalPlugin::capturePreset()
{
    juce::ValueTree preset ("Preset");

    {
        const juce::ScopedLock lock (storeLock);
        meta.setProperty ("product_name", getName(), nullptr).setProperty (versionKey, juce::String (getPlugVersion(), 2), nullptr);

        // saveToTree() adds it again. Files have always held it twice.
        preset.appendChild (meta.getOrCreateChildWithName (assetType, nullptr).createCopy(), nullptr);

        for (int i = 0; i < meta.getNumProperties(); ++i)
            if (const auto key = meta.getPropertyName (i);
                ! meta[key].isObject() && ! juce::StringArray ("owned", "state").contains (key, true))
                preset.setProperty (key, meta[key], nullptr);
    }

    saveToTree (preset);

    if (preset[nameKey].toString().isNotEmpty())
        preset.setProperty (presetNameKey, preset[nameKey], nullptr);

    return preset;
}

juce::File InternalPlugin::saveCurrentPreset()
{
    if (isLoading())
        return {};

    savingPreset = true;
    const juce::ScopeGuard endSaving { [this] { savingPreset = false; } };

    const auto preset = capturePreset();
    const auto name = preset[presetNameKey].toString();

    if (name.isEmpty())
        return {};

    const auto namedPack = preset[packKey].toString();
    const auto pack = ! sharedData->isUserAdmin() ? userPack : (namedPack.isEmpty() ? corePack : namedPack);
    const auto file = getPresetLocation (getName(), pack, name);

    if (file == juce::File() || ! replaceFile (file, treeToXml (preset)))
    {
        displayMessageWindow (file == juce::File() ? "Preset Not Saved: Invalid Name" : "Preset Not Saved: Cannot Write File");
        return {};
    }

    deleteNamesakesOf (file, getName());
    writeDiagnosticDump (preset);
    presetRequested = true;

    {
        const juce::ScopedLock lock (storeLock);
        state = preset.getChildWithName (getPlugID()).createCopy();
        savedState = state.createCopy();
        SettingChanges::count();
        pendingPresetName.clear();
    }

    sendChangeMessage();
    return file;
}

//==============================================================================
juce::File InternalPlugin::addPreset (const juce::File& file)
{
    const auto preset = loadPresetXml (file);

    if (! preset.isValid())
        return {};

    getPresetIndex().replace (presetNameOf (file), preset);
    addToPresetsList (presetNameOf (file));

    if (file.getParentDirectory() != userPresetFolderOf (getName()))
        return file;

    const auto pack = preset[packKey].toString();
    const auto inPack = safeChild (safeChild (file.getParentDirectory(), isPlainName (pack) ? pack : userPack), file.getFileName());

    return inPack != juce::File() && ! inPack.exists() && inPack.getParentDirectory().createDirectory() && renameOver (file, inPack)
               ? inPack
               : file;
}

void InternalPlugin::refreshPresetFromFile (const juce::String& name)
{
    addPreset (getPresetFile (name));
    sendChangeMessage();
}

void InternalPlugin::removePreset (const juce::String& name)
{
    getPresetIndex().remove (name);

    if (const auto file = getPresetFile (name); file.isAChildOf (presetDir()))
        file.deleteFile();

    refreshPresetsTree();
}

void InternalPlugin::renamePreset (const juce::String& oldName, const juce::File& newFile)
{
    if (const auto added = addPreset (newFile); added != juce::File() && presetKeyOf (oldName) != presetKeyOf (presetNameOf (added)))
        removePreset (oldName);

    refreshPresetsTree();
}

//==============================================================================
juce::StringArray InternalPlugin::getPresetsList() const
{
    return getPresetIndex().getNames();
}

void InternalPlugin::addToPresetsList (const juce::StringArray& names)
{
    getPresetIndex().addNames (names);
}

juce::StringArray InternalPlugin::getPresetPacks() const
{
    return LibraryManager::listPresetPacks (getName());
}

juce::StringArray InternalPlugin::getPresetsInPack (const juce::String& pack) const
{
    return LibraryManager::listPresetsInPack (getName(), pack);
}

juce::ValueTree InternalPlugin::getPresetsTree() const
{
    return getPresetIndex().getTree();
}

void InternalPlugin::setPresetsTree (juce::ValueTree tree)
{
    getPresetIndex().setTree (std::move (tree));
}

void InternalPlugin::refreshPresetsTree()
{
    getPresetSearcher().startQuickRefresh();
}

bool InternalPlugin::isRefreshingPresets()
{
    return getPresetSearcher().isBusy();
}

void InternalPlugin::getPresetsMatching (const SearchParameters& params, juce::ValueTree results)
{
    getPresetSearcher().triggerSearch (params.search, std::move (results));
}

void InternalPlugin::checkOnlineForPresets()
{
    apiAdaptor->checkOnlineForPresets (getName());
}

void InternalPlugin::searchForPresets (const juce::ValueTree& query)
{
    apiAdaptor->searchForPresets (getName(), query);
}

void InternalPlugin::launchPresetScanner (int job)
{
    if (presetScanner == nullptr)
        presetScanner = std::make_unique<Preset_Scanner> (*this);

    presetScanner->start (Preset_Scanner::Job (job));
}

bool InternalPlugin::isPresetScannerRunning() const
{
    return presetScanner != nullptr && presetScanner->isThreadRunning();
}

//==============================================================================
juce::String InternalPlugin::getFavorite (int slot) const
{
    return getSettings()[favouriteKey (slot)];
}

void InternalPlugin::setFavorite (int slot, const juce::String& name)
{
    if (slot >= 0)
        setSetting (favouriteKey (slot), name);
}

void InternalPlugin::setLiveMode (bool live)
{
    liveParam.setParamValue (live ? 1.0f : 0.0f);
    enabledParam.setAsSwitch (live ? ButtonMode::momentary : ButtonMode::toggle);
    enabledParam.getParam()->setColor (live ? juce::Colours::lightblue : juce::Colours::gold);
}
} // namespace tessarel
