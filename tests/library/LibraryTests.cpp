#include "library/LibraryManager.h"
#include "library/ScanForAudioWindow.h"
#include "support/Folders.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/Files.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pictures.h"
#include "tests/support/StandInService.h"

#include <gmock/gmock.h>

namespace tessarel::test
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;
using Tree = juce::ValueTree;

std::vector<std::string> valuesOf (const Tree& list, const juce::Identifier& key)
{
    std::vector<std::string> values;

    for (const auto& child : list)
        values.push_back (child[key].toString().toStdString());

    return values;
}

juce::File writeSilence (const juce::File& file, double seconds)
{
    constexpr auto rate = 1000.0;
    juce::AudioBuffer<float> silence (1, juce::roundToInt (seconds * rate));
    silence.clear();
    file.create();

    const std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (file.createOutputStream().release(), rate, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
    return file;
}

/** Each file holds "new". */
std::string zipOf (const juce::StringArray& paths, const juce::String& symbolicLink = {})
{
    juce::ZipFile::Builder builder;

    for (const auto& path : paths)
        builder.addEntry (new juce::MemoryInputStream ("new", 3, true), 9, path, juce::Time::getCurrentTime());

    if (const juce::File link ("~/link"); symbolicLink.isNotEmpty() && juce::File ("~").createSymbolicLink (link, true))
        builder.addFile (link, 0, symbolicLink);

    juce::MemoryOutputStream bytes;
    builder.writeToStream (bytes, nullptr);
    juce::File ("~/link").deleteFile();
    return { static_cast<const char*> (bytes.getData()), bytes.getDataSize() };
}

struct LibraryThreads : testing::Test
{
    bool settles()
    {
        const auto isIdle =
            waitUntil ([this] { return ! library->isScanning() && ! library->api->isBusy() && ! library->api->isDownloading(); });
        deliverMessages();
        return isIdle;
    }

    void restart()
    {
        library.reset();
        library.emplace();
    }

    /** A pack whose presets the library has been told of. */
    int addKnownPack (int numPresets)
    {
        const int id = service.addPack ("T", "Night")["id"];

        for (int i = 0; i < numPresets; ++i)
            service.addPreset ("T", "Night", "P" + juce::String (i));

        library->getPackMeta ("T", id);
        EXPECT_TRUE (settles());
        return id;
    }

    StandInService service;
    MessageLog messages;
    std::optional<LibraryManager> library { std::in_place };
};

//==============================================================================
TEST_F (LibraryThreads, ComesBackAsItWasWritten)
{
    const juce::File kept ("~/kept"), gone ("~/gone");
    kept.createDirectory();
    gone.createDirectory();
    library->rescanLibrary (juce::FileSearchPath (kept.getFullPathName() + ";" + gone.getFullPathName()));
    library->addOrUpdateAsset ({ "asset", { { "id", 5 }, { "owned", true } } });
    EXPECT_TRUE (library->getPackMeta ("T", "night")["checkedServer"]);

    library.reset();
    EXPECT_THAT (listFiles (libraryDir()), ElementsAre ("AudioPacks", "Packs", "Presets", "Samples", "Settings", "Tracks"));
    gone.deleteFile();
    writeFile (libraryDir().getChildFile ("Presets"), "damaged");
    library.emplace();

    EXPECT_TRUE (library->isClipOwned (5));
    EXPECT_TRUE (library->packsSection().getChild (0).getChild (0).isEquivalentTo ({ "pack", { { "name", "Night" } } }));
    EXPECT_EQ (library->presetsSection().getNumChildren(), 0);
    EXPECT_EQ (library->getLibraryPaths().toString(), kept.getFullPathName());
}

TEST_F (LibraryThreads, AFileThatCannotBeReadIsLeftAsItIs)
{
    library->addOrUpdateAsset ({ "asset", { { "id", 5 }, { "owned", true } } });
    library->getPresetsListFor ("T").appendChild ({ "Preset", { { "name", "Pad" } } }, nullptr);
    library.reset();

    {
        const ScopedPermissions locked (libraryDir().getChildFile ("Presets"), 0);
        library.emplace();
        EXPECT_FALSE (library->getPreset ("T", "Pad").isValid());
        EXPECT_TRUE (library->isClipOwned (5));
        library.reset();
    }

    library.emplace();
    EXPECT_TRUE (library->getPreset ("T", "Pad").isValid());
}

TEST (Library, ListsPacksAndPresetsOnDisk)
{
    for (const auto* path : { "T/Vol. 10/a.fx", "T/Vol. 2/b 10.fx", "T/Vol. 2/notes.txt", "T/loose.fx" })
        writeFile (presetDir().getChildFile (path), "");

    writeFile (factoryPresetDir().getChildFile ("T/Vol. 2/b 2.FX"), "");

    EXPECT_EQ (LibraryManager::listPresetPacks ("T"), juce::StringArray ("Vol. 2", "Vol. 10"));
    EXPECT_EQ (LibraryManager::listPresetsInPack ("T", "Vol. 2"), juce::StringArray ("b 2", "b 10"));
    EXPECT_EQ (LibraryManager::listPresetsInPack ("T", ""), juce::StringArray ("loose"));
    EXPECT_TRUE (LibraryManager::listPresetsInPack ("X", "../T").isEmpty());
}

TEST (Library, Ownership)
{
    const auto withAsset = [] (const char* key, juce::var value) { return Tree ("meta", {}, { Tree ("asset", { { key, value } }) }); };

    const std::tuple<Tree, int, bool> cases[] { { { "meta", { { "dirty", false }, { "price", 0 } } }, 7, true },
                                                { { "meta", { { "dirty", false }, { "pack", "Core" } } }, 7, true },
                                                { { "meta", { { "owned", true } } }, 7, true },
                                                { withAsset ("owned", true), 7, true },
                                                { withAsset ("producer_id", "7"), 7, true },
                                                { withAsset ("producer_id", 8), 7, false },
                                                { withAsset ("id", 1), -1, false },
                                                { { "meta", { { "price", 0 }, { "pack", "Core" } } }, 7, false },
                                                { { "meta", { { "dirty", false } } }, 7, false } };
    for (const auto& [meta, userId, isOwned] : cases)
        EXPECT_EQ (LibraryManager::isPresetOwned (meta, userId), isOwned) << meta.toXmlString();
}

//==============================================================================
TEST_F (LibraryThreads, AnUnknownPackIsAskedForOnceAndMerged)
{
    const auto preset = service.addPreset ("T", "Night Drive", "Neon");
    const auto clip = service.addClip ("Rooms", "hall.wav", "");

    for (int i = 0; i < 2; ++i)
    {
        library->getPackMeta ("T", "night drive");
        library->getPackMeta ("T", "unknown");
        library->getPackMeta ("Plinkett", (int) clip["pack_id"]);
        EXPECT_FALSE (library->getPackMeta ("T", -1).isValid());
        ASSERT_TRUE (settles());
    }

    EXPECT_EQ (service.getRequests().size(), 3u);
    EXPECT_THAT (valuesOf (library->packsSection().getChildWithName ("T"), "name"), ElementsAre ("Unknown", "Night Drive"));

    const auto pack = library->getPackMeta ("T", "Night Drive");
    EXPECT_EQ ((int) pack["id"], (int) preset["pack_id"]);
    EXPECT_THAT (valuesOf (pack.getChildWithName ("presets"), "name"), ElementsAre ("Neon"));
    EXPECT_THAT (valuesOf (library->audioPacksSection(), "name"), ElementsAre ("Rooms"));
}

TEST_F (LibraryThreads, ABoughtClipBecomesOwned)
{
    StandInService::signIn (service.addAccount ("a@b.c", "", 10));
    const int known = service.addClip ("Rooms", "hall.wav", "", 4)["id"], unknown = service.addClip ("Rooms", "cave.wav", "", 4)["id"];
    library->addOrUpdateAsset ({ "asset", { { "id", known } } });

    for (const auto id : { known, unknown })
    {
        library->api->purchaseAudioClip (id);
        ASSERT_TRUE (settles() && settles() && settles());
    }

    EXPECT_TRUE (library->isClipOwned (known));
    EXPECT_EQ (service.countRequestsTo (endpoint::getAudioInfo), 1) << "A reply that stays stored is acted on once";
}

TEST_F (LibraryThreads, APackDownloadFetchesItsOwnPresetsAndTheirAudio)
{
    const auto clip = service.addClip ("Rooms", "hall.wav", "audio");
    const auto id = addKnownPack (3);
    service.addPreset ("T", "Night", "With Audio").getDynamicObject()->setProperty ("asset_id", clip["id"]);
    service.addPreset ("T", "Other", "Stranger");
    service.addPreset ("T", "Night", "Hostile").getDynamicObject()->setProperty ("pack", "../..");

    for (const auto* name : { "With Audio", "Stranger", "Hostile" })
        library->getPackMeta ("T", id).getChildWithName ("presets").appendChild ({ "preset", { { "name", name } } }, nullptr);

    library->downloadPack ("T", id);
    EXPECT_FALSE (library->isDownloadingPack (id + 1));
    ASSERT_TRUE (waitUntil ([&] { return ! library->isDownloadingPack (id); }));

    EXPECT_THAT (listFiles (presetDir()), ElementsAre ("T/Night/P0.fx", "T/Night/P1.fx", "T/Night/P2.fx", "T/Night/With Audio.fx"));
    EXPECT_THAT (listFiles (downloadDirectory()), ElementsAre ("media/clips/hall.wav"));
    EXPECT_EQ (service.countRequestsTo (endpoint::downloadPreset), 4);
    EXPECT_FLOAT_EQ (library->getPackDLProgress(), 5.0f / 6.0f);
}

TEST_F (LibraryThreads, AStalledPackDownloadIsThrottledAndCanBeCancelled)
{
    const auto id = addKnownPack (14);
    service.stall (endpoint::downloadPreset);
    library->downloadPack ("T", id);

    ASSERT_TRUE (waitUntil ([&] { return service.countRequestsTo (endpoint::downloadPreset) >= 11; }));
    EXPECT_TRUE (library->isDownloadingPack (id));
    library->cancelPackDownload();

    EXPECT_FALSE (library->isDownloadingPack (id));
    EXPECT_EQ (service.countRequestsTo (endpoint::getPreset), 11);
    EXPECT_THAT (listFiles (presetDir()), IsEmpty());
}

//==============================================================================
TEST_F (LibraryThreads, AnArchiveInstallsOnlyContent)
{
    const auto own = writeFile (presetDir().getChildFile ("T/User/Mine.fx"), "mine");
    const auto outdated = writeFile (presetDir().getChildFile ("T/Night/Neon.fx"), "old");

    const auto link = service.addFile ("pack.zip", zipOf ({ "Presets/T/Night/Neon.fx", "Presets/T/User/Mine.fx", "Samples/Rooms/a.txt",
                                                            "Settings/user", "plugins.xml", "Presets/../Updates/x", "../x", "/x" },
                                                          "Presets/T/link"));
    library->downloadFile (juce::URL (link));

    ASSERT_TRUE (messages.waitFor ("New Presets Installed"));
    EXPECT_THAT (listFiles (appDir()),
                 ElementsAre ("Library/Settings", "Presets/T/Night/Neon.fx", "Presets/T/User/Mine.fx", "Samples/Rooms/a.txt"));
    EXPECT_FALSE (appDir().getSiblingFile ("x").exists());
    EXPECT_EQ (own.loadFileAsString(), "mine");
    EXPECT_EQ (outdated.loadFileAsString(), "new");
}

TEST_F (LibraryThreads, OnlyASoundArchiveThatWasAskedForIsInstalled)
{
    const juce::URL link (service.addFile ("pack.zip", zipOf ({ "Presets/T/Planted/A.fx" })));
    library->api->download (link);
    ASSERT_TRUE (settles());

    service.addFile ("pack.zip", "not an archive");
    library->downloadFile (link);

    ASSERT_TRUE (messages.waitFor ("Install Failed"));
    EXPECT_THAT (listFiles (appDir()), ElementsAre ("Library/Settings"));
}

TEST_F (LibraryThreads, DeletingAnItemStaysInsideTheContentFolders)
{
    const auto canary = writeFile (settingsDir().getChildFile ("user"), "");
    const auto preset = writeFile (presetDir().getChildFile ("T/A.fx"), ""),
               preview = writeFile (downloadDirectory().getChildFile ("a.txt"), "");

    for (const auto& path : { canary.getFullPathName(), presetDir().getFullPathName() + "/../Settings/user", juce::String ("user") })
        library->deleteItem ({ "item", { { "path", path }, { "preview_link", "https://example.com/%2e%2e/Settings/user" } } });

    const Tree folder ("folder", {},
                       { Tree ("item", { { "path", preset.getFullPathName() }, { "preview_link", "https://example.com/a.txt" } }) });
    library->deleteItem (folder.getChild (0));

    EXPECT_TRUE (canary.exists());
    EXPECT_FALSE (preset.exists() || preview.exists());
    EXPECT_EQ (folder.getNumChildren(), 0);
}

//==============================================================================
TEST_F (LibraryThreads, TheScanTellsSamplesFromTracks)
{
    ASSERT_TRUE (settles());
    writeSilence (downloadDirectory().getChildFile ("Al/short.wav"), 59.9);
    const auto track = writeSilence (downloadDirectory().getChildFile ("Bo/long.WAV"), 60);
    writeSilence (downloadDirectory().getChildFile ("Al/short_p.wav"), 1);
    writeFile (downloadDirectory().getChildFile ("Al/broken.wav"), "no audio");

    for (int i = 0; i < 2; ++i)
    {
        restart();
        ASSERT_TRUE (settles());
        EXPECT_THAT (valuesOf (library->samplesSection(), "title"), ElementsAre ("short"));
        EXPECT_THAT (valuesOf (library->tracksSection(), "artist"), ElementsAre ("Bo"));
    }

    EXPECT_DOUBLE_EQ (library->getAssetNumber (0)["length"], 59.9);
    EXPECT_EQ (library->getOrCreateTrackWithPath ("file://" + track.getFullPathName()), library->tracksSection().getChild (0));
    EXPECT_THAT (valuesOf (library->searchAudio ({ .search = "bo" }), "title"), ElementsAre ("long"));
    EXPECT_TRUE (library->existsInLibrary (track));
}

TEST_F (LibraryThreads, TheScanWindowRescansAndKeepsTheStoresAssets)
{
    ASSERT_TRUE (settles());
    library->addOrUpdateAsset ({ "asset", { { "id", 5 }, { "title", "bought" }, { "artist", "Store" } } });
    library->addAudio (writeSilence (juce::File ("~/old/old.wav"), 1), false);

    for (const auto* path : { "~/new/Kit 10/c.wav", "~/new/Kit 2/b.wav", "~/new/Kit 2/a.wav" })
        writeSilence (juce::File (path), 1);

    library->selectLibraryPaths();
    auto* window = dynamic_cast<ScanForAudioWindow*> (juce::Desktop::getInstance().getComponent (0));
    ASSERT_NE (window, nullptr);

    auto& panel = dynamic_cast<ScanForAudioUI&> (*window->getContentComponent());
    panel.pathList.setPath (juce::FileSearchPath (juce::File ("~/new").getFullPathName()));
    panel.scanButton.onClick();
    ASSERT_TRUE (settles());
    savePicture (renderToImage (*window), "scan-for-audio");

    const auto menu = library->getSamplesMenu();
    std::vector<std::string> items;

    for (juce::PopupMenu::MenuItemIterator item (menu, true); item.next();)
        items.push_back (item.getItem().text.toStdString());

    EXPECT_THAT (items, ElementsAre ("Kit 2", "a", "b", "Kit 10", "c", "Store", "bought"));

    window->closeButtonPressed();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}
} // namespace
} // namespace tessarel::test
