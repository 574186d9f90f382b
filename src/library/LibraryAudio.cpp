// The user's audio files in the library: samples and tracks.

#include "library/AudioScanner.h"
#include "library/LibraryManager.h"
#include "library/ValueTreeSorter.h"
#include "style/StyleSheet.h"
#include "support/SafePaths.h"
#include "support/Trees.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
const juce::Identifier pathKey ("path"), titleKey ("title"), artistKey ("artist"), albumKey ("album"), fileNameKey ("filename"),
    durationKey ("duration"), originalFileKey ("originalFile");

constexpr auto unknown = "unknown";

juce::File fileAt (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::String folderNameOf (const juce::File& file)
{
    return file.getParentDirectory().getFileName();
}

double lengthInSeconds (const juce::AudioFormatReader& reader)
{
    return (double) reader.lengthInSamples / reader.sampleRate;
}

void takeTags (juce::ValueTree& entry, const juce::StringPairArray& tags, const juce::String& fallbackTitle)
{
    const std::pair<juce::Identifier, juce::String> found[] { { titleKey, tags.getValue ("TIT2", fallbackTitle) },
                                                              { artistKey, tags.getValue ("TPE1", unknown) },
                                                              { albumKey, tags.getValue ("TALB", unknown) },
                                                              { "genre", tags["genre"] } };
    for (const auto& [key, value] : found)
        if (value.isNotEmpty())
            entry.setProperty (key, value, nullptr);
}

void takeTrackInfo (juce::ValueTree& track, const juce::ValueTree& info)
{
    for (int i = info.getNumProperties(); --i >= 0;)
        track.setProperty (info.getPropertyName (i), info[info.getPropertyName (i)].toString(), nullptr);

    const auto details = info.getChildWithName ("track");

    for (int i = details.getNumChildren(); --i >= 0;)
    {
        const auto detail = details.getChild (i);
        const auto value = detail["value"];
        track.setProperty (detail.getType(), detail.hasType (durationKey) ? juce::var ((double) value * 1000) : value, nullptr);
    }
}

void sortByArtist (juce::ValueTree list)
{
    ValueTreeSorter sorter { artistKey.toString(), titleKey.toString() };
    list.sort (sorter, nullptr, false);
}

juce::PopupMenu menuByArtist (const juce::ValueTree& list, int firstItemId, juce::Colour colour, const juce::Drawable& icon)
{
    juce::PopupMenu menu, ofOneArtist;

    for (int i = 0; i < list.getNumChildren(); ++i)
    {
        const auto entry = list.getChild (i);
        ofOneArtist.addColouredItem (firstItemId + i, entry[titleKey], colour.withRotatedHue ((float) i / 1000));

        if (const auto next = list.getChild (i + 1); ! next.isValid() || next[artistKey].toString() != entry[artistKey].toString())
            menu.addSubMenu (entry[artistKey], std::exchange (ofOneArtist, {}), true, icon.createCopy());
    }

    return menu;
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> LibraryManager::openAudio (const juce::String& path)
{
    std::unique_ptr<juce::AudioFormatReader> audio (formatManager.createReaderFor (fileAt (path)));
    return audio != nullptr && audio->sampleRate > 0 ? std::move (audio) : nullptr;
}

juce::ValueTree LibraryManager::storeAudioEntry (juce::ValueTree list, const juce::File& file, const juce::Identifier& type,
                                                 const std::function<void (juce::ValueTree&)>& describe)
{
    const auto findStored = [&] { return list.getChildWithProperty (pathKey, file.getFullPathName()); };
    juce::ValueTree entry (type);

    {
        const juce::ScopedLock lock (libraryLock);
        mergeProperties (entry, findStored());
    }

    // Reading the file is slow, and must keep nobody waiting.
    entry.setProperty (pathKey, file.getFullPathName(), nullptr).setProperty (originalFileKey, file.getFullPathName(), nullptr);
    describe (entry);

    const juce::ScopedLock lock (libraryLock);

    if (const auto stored = findStored(); stored.isValid())
        mergeProperties (stored, entry);
    else
        list.appendChild (entry, nullptr);

    return findStored();
}

juce::ValueTree LibraryManager::addAudio (const juce::File& file, bool readTags)
{
    const auto isPreview = file.getFileNameWithoutExtension().endsWith ("_p");
    const auto audio = isPreview ? nullptr : openAudio (file.getFullPathName());

    if (audio == nullptr)
        return {};

    return lengthInSeconds (*audio) >= shortestTrackSeconds ? addTrack (file, readTags) : addSample (file, readTags);
}

juce::ValueTree LibraryManager::addSample (const juce::File& file, bool readTags)
{
    if (! file.existsAsFile())
        return {};

    const auto describe = [&] (juce::ValueTree& entry)
    {
        const auto title = juce::File::createLegalFileName (file.getFileNameWithoutExtension());
        entry.setProperty (titleKey, title, nullptr).setProperty (fileNameKey, title, nullptr);
        entry.setProperty ("source", file.getFullPathName(), nullptr).setProperty (artistKey, folderNameOf (file), nullptr);
        buildBasicMetaData (entry, readTags);
    };

    const auto sample = storeAudioEntry (samplesSection(), file, "Sample", describe);
    sendChangeMessage();
    return sample;
}

juce::ValueTree LibraryManager::addTrack (const juce::File& file, bool readTags)
{
    if (openAudio (file.getFullPathName()) == nullptr)
        return {};

    const auto describe = [&] (juce::ValueTree& entry)
    {
        buildBasicMetaData (entry, readTags);
        entry.setProperty (artistKey, folderNameOf (file), nullptr);
    };

    return storeAudioEntry (tracksSection(), file, "Track", describe);
}

juce::ValueTree LibraryManager::getOrCreateTrackWithPath (const juce::String& pathOrLink)
{
    const auto path = juce::URL::removeEscapeChars (cleanFilePath (pathOrLink).replace ("file://localhost", "").replace ("file:///", "/"));
    const auto file = fileAt (path);

    if (! file.exists())
        return {};

    const juce::ScopedLock lock (libraryLock);

    for (const auto& list : { samplesSection(), tracksSection() })
        if (const auto known = list.getChildWithProperty (pathKey, path); known.isValid())
            return known;

    const juce::ValueTree track (
        "Track", { { pathKey, path }, { artistKey, unknown }, { fileNameKey, toKeyName (file.getFileNameWithoutExtension()) } });
    tracksSection().appendChild (track, nullptr);
    return track;
}

void LibraryManager::buildBasicMetaData (juce::ValueTree& entry, bool readTags)
{
    const auto file = fileAt (cleanFilePath (entry[pathKey]));
    const auto audio = openAudio (file.getFullPathName());

    if (audio == nullptr)
        return;

    const auto name = file.getFileNameWithoutExtension();
    const auto seconds = lengthInSeconds (*audio);

    addMissingProperties (entry, { entry.getType(),
                                   { { fileNameKey, name },
                                     { "name", name },
                                     { titleKey, name },
                                     { "source", file.getFullPathName() },
                                     { "length", seconds },
                                     { durationKey, seconds },
                                     { artistKey, folderNameOf (file) } } });
    if (! readTags)
        return;

    if (audio->metadataValues.size() > 0)
        takeTags (entry, audio->metadataValues, name);

    if (entry[artistKey].toString().isEmpty())
        entry.setProperty (artistKey, unknown, nullptr);
}

void LibraryManager::updateTrackFileInfo (juce::ValueTree& track, const juce::ValueTree& info)
{
    const juce::ScopedLock lock (libraryLock);
    const auto audio = openAudio (track[pathKey]);

    if (audio == nullptr)
        return;

    // Unlike the scan's, this duration is in milliseconds, and as if at 44.1 kHz.
    track.setProperty (durationKey, (double) audio->lengthInSamples / 44.1, nullptr);

    if (info.isValid())
    {
        takeTrackInfo (track, info);
    }
    else if (audio->metadataValues.size() > 0)
    {
        const auto name = toKeyName (fileAt (track[pathKey]).getFileNameWithoutExtension());
        track.setProperty (fileNameKey, name, nullptr);
        takeTags (track, audio->metadataValues, name);
    }

    sendChangeMessage();
}

//==============================================================================
juce::ValueTree LibraryManager::searchAudio (const SearchParameters& params)
{
    if (! params.searchLocal)
        return {};

    const std::array<juce::Identifier, 4> keys { titleKey, artistKey, albumKey, "tempo" };
    juce::ValueTree results ("results");

    const juce::ScopedLock lock (libraryLock);

    for (const auto& list : { samplesSection(), tracksSection() })
        for (const auto& entry : list)
            if (std::ranges::any_of (keys, [&] (const auto& key) { return entry[key].toString().containsIgnoreCase (params.search); }))
                results.appendChild (entry.createCopy(), nullptr);

    return results;
}

juce::StringArray LibraryManager::getArtistList()
{
    const juce::ScopedLock lock (libraryLock);
    juce::StringArray artists;

    for (const auto& track : tracksSection())
        artists.addIfNotAlreadyThere (track[artistKey]);

    return artists;
}

void LibraryManager::sortSamples()
{
    const juce::ScopedLock lock (libraryLock);
    sortByArtist (samplesSection());
}

juce::PopupMenu LibraryManager::getSamplesMenu()
{
    const juce::ScopedLock lock (libraryLock);
    sortSamples();
    return menuByArtist (samplesSection(), firstSampleItemId, juce::Colours::lightblue, StyleSheet::getDefault().folderIcon);
}

juce::PopupMenu LibraryManager::getTracksMenu()
{
    const juce::ScopedLock lock (libraryLock);
    sortByArtist (tracksSection());
    return menuByArtist (tracksSection(), firstTrackItemId, juce::Colours::lightseagreen, StyleSheet::getDefault().userIcon);
}
} // namespace tessarel
