#pragma once

#include "web/API_Adaptor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
class AudioScanner;
class LibraryFiles;
class PackDownloader;

/** The process's content library: what is known of presets, packs, store assets and the user's audio files.

    It is one value tree, read in the background when the library is made and written when it is deleted. A change
    message says that something in it has changed.

    Any thread but the audio thread may call an operation, unless it says otherwise. The trees handed out are the
    library's own nodes: hold `libraryLock` to read or change them, and call no processor meanwhile, since a processor
    takes this lock inside its own.
*/
class LibraryManager final : public juce::ChangeBroadcaster,
                             private juce::ChangeListener
{
public:
    LibraryManager();
    ~LibraryManager() override;

    juce::CriticalSection libraryLock;

    /** Shared with the preset browsers, which listen to it too. */
    const std::unique_ptr<API_Adaptor> api;

    juce::AudioFormatManager formatManager;

    /** The tree and its sections. Each waits until the library files have been read. */
    juce::ValueTree libraryTree();
    juce::ValueTree samplesSection() { return section ("Samples"); }
    juce::ValueTree tracksSection() { return section ("Tracks"); }
    juce::ValueTree presetsSection() { return section ("Presets"); }
    juce::ValueTree packsSection() { return section ("Packs"); }
    juce::ValueTree audioPacksSection() { return section ("AudioPacks"); }

    bool isLoaded() const { return libraryLoaded; }

    /** Holds one folder for each audio pack. */
    static juce::File samplesDir();

    //==============================================================================
    // Presets and their packs

    /** The names of the folders and files on disk, the user's and the machine's together, in natural order. */
    static juce::StringArray listPresetPacks (const juce::String& product);
    static juce::StringArray listPresetsInPack (const juce::String& product, const juce::String& pack);

    /** The product's preset index. */
    juce::ValueTree getPresetsListFor (const juce::String& product);
    juce::ValueTree getPreset (const juce::String& product, int id);
    juce::ValueTree getPreset (const juce::String& product, const juce::String& name);

    /** Ownership is advisory: a file can claim it, and only the service enforces it. */
    static bool isPresetOwned (const juce::ValueTree& meta, int userId);

    /** A pack's node. One that is not known yet is made, and the store is asked about it once. */
    juce::ValueTree getPackMeta (const juce::String& product, int id);
    juce::ValueTree getPackMeta (const juce::String& product, const juce::String& name);
    juce::ValueTree getAudioPackMeta (int id);
    juce::ValueTree getAudioPackMeta (const juce::String& name);

    /** Takes in the store's record of a pack. */
    void updatePackMeta (const juce::String& product, const juce::ValueTree& reply);
    void updateAudioPackMeta (const juce::ValueTree& reply);

    //==============================================================================
    // Store assets and other items

    /** For an unknown id this asks the store, and gives an invalid tree. */
    juce::ValueTree getAsset (int id);
    juce::ValueTree getAssetFor (const juce::File&);
    juce::ValueTree getAssetNumber (int index);
    bool isClipOwned (int id);

    void addOrUpdateAsset (const juce::ValueTree& asset);
    void addOrUpdateClip (juce::ValueTree clip);

    juce::ValueTree getNodeWithProp (const juce::Identifier& property, const juce::var& value);
    juce::ValueTree getItemWithPath (const juce::String& path);
    bool existsInLibrary (const juce::String& title);
    bool existsInLibrary (const juce::File&);

    /** Sets an item's properties on the library's node for the same audio file or id. */
    void copyMeta (const juce::ValueTree& item);

    /** Removes an item from its parent, and deletes its files if they lie in the presets, downloads or samples folder. */
    void deleteItem (juce::ValueTree item);

    //==============================================================================
    // Downloads. Message thread.

    /** Fetches the presets that the pack's node lists, with their audio. One pack at a time. */
    void downloadPack (const juce::String& product, int packId);
    bool isDownloadingPack (int packId) const;
    void cancelPackDownload();
    float getPackDLProgress() const;

    /** A ".zip" fetched this way, and no other, is installed when it arrives. */
    void downloadFile (const juce::URL&);

    void searchOnline (const SearchParameters&);
    SearchParameters getLastSearchParams() const { return api->getSearchParameters(); }

    //==============================================================================
    // The user's audio files

    /** Files it as a track from 60 seconds on, and as a sample below. Invalid for a preview or what is not audio. */
    juce::ValueTree addAudio (const juce::File&, bool readTags);
    juce::ValueTree addSample (const juce::File&, bool readTags);
    juce::ValueTree addTrack (const juce::File&, bool readTags);
    juce::ValueTree getOrCreateTrackWithPath (const juce::String& path);

    /** Fills in what an entry lacks from the file at its "path". */
    void buildBasicMetaData (juce::ValueTree& entry, bool readTags);

    /** From `info` if that is valid, or else from the file's tags. */
    void updateTrackFileInfo (juce::ValueTree& track, const juce::ValueTree& info);

    juce::ValueTree searchAudio (const SearchParameters&);
    juce::ValueTree searchForPlugs (const SearchParameters&) { return juce::ValueTree ("results"); }
    juce::StringArray getArtistList();
    void sortSamples();

    /** Message thread, as is all that follows. One sub-menu for each artist; an item's id is the first id plus its index. */
    juce::PopupMenu getSamplesMenu();
    juce::PopupMenu getTracksMenu();
    static constexpr int firstSampleItemId = 100000, firstTrackItemId = 1;

    /** Adds a folder to those that are scanned, and starts the scan again. */
    void scanDirectory (const juce::File& folder);

    /** Forgets what earlier scans found, and scans these folders. */
    void rescanLibrary (const juce::FileSearchPath&);
    bool isScanning() const;

    /** Opens the window in which the user chooses the folders. */
    void selectLibraryPaths();
    const juce::FileSearchPath& getLibraryPaths() const { return libraryPaths; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleReply (const API_Adaptor::Response&);
    void installIfRequested (const API_Adaptor::Response& download);

    juce::ValueTree section (const juce::Identifier& name);
    juce::ValueTree getPackListFor (const juce::String& product);
    juce::ValueTree storeAudioEntry (juce::ValueTree list, const juce::File&, const juce::Identifier& type,
                                     const std::function<void (juce::ValueTree&)>& describe);
    std::unique_ptr<juce::AudioFormatReader> openAudio (const juce::String& path);
    void startScan (const juce::StringArray& folders);

    juce::ValueTree root { "Library" };
    std::atomic<bool> libraryLoaded { false };
    juce::FileSearchPath libraryPaths;
    juce::Array<juce::File> requestedArchives;
    std::vector<API_Adaptor::Response> handledReplies;

    const std::unique_ptr<LibraryFiles> files;
    std::unique_ptr<juce::Thread> reader;
    std::unique_ptr<PackDownloader> packDownloader;
    std::unique_ptr<AudioScanner> audioScanner;
    std::unique_ptr<juce::Component> scanWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryManager)
};
} // namespace tessarel
