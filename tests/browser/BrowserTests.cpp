#include "browser/PackArt.h"
#include "browser/PresetBrowserLayout.h"
#include "browser/Records.h"
#include "browser/Search.h"
#include "library/LibraryManager.h"
#include "support/Folders.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pictures.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestProcessor.h"
#include "ui/Screen.h"
#include "web/LocalFiles.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Names = std::set<std::string>;
constexpr auto product = "Test Processor";

juce::String presetXml (const juce::String& name, int level)
{
    return "<Preset name='" + name + "' product_name='Test Processor' product_version='9.33'><TestProcessor factor='1'><Level value='"
           + juce::String (level) + "'/></TestProcessor></Preset>";
}

std::string pngBytes()
{
    juce::Image image (juce::Image::RGB, 240, 240, false);
    juce::Graphics (image).fillCheckerBoard (image.getBounds().toFloat(), 40, 40, juce::Colours::teal, juce::Colours::darkslateblue);

    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat().writeImageToStream (image, bytes);
    return { static_cast<const char*> (bytes.getData()), bytes.getDataSize() };
}

struct OpeningProcessor final : TestProcessor
{
    void openAssetFile (const juce::String& path) override { openedPath = path; }

    juce::String openedPath;
};

struct Browser : testing::Test
{
    void addFile (const juce::String& pack, const juce::String& name, int level = 1)
    {
        writeFile (getPresetLocation (product, pack, name), presetXml (name, level));
    }

    void addToIndex (std::initializer_list<juce::NamedValueSet::NamedValue> properties)
    {
        auto index = processor->getPresetsTree();
        const juce::ScopedLock lock (library.libraryLock);
        index.appendChild ({ "Preset", properties }, nullptr);
    }

    void open()
    {
        browser.emplace (processor.get());
        window.emplace (*browser);
        settle();
    }

    /** A reply is announced just after the client has gone idle, so quiet has to last. */
    void settle()
    {
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE (waitUntil ([this] { return ! panel().isSearching() && ! processor->isRefreshingPresets(); }));
            deliverMessages();
        }
    }

    void type (const juce::String& text) { findChild<SearchBox> (*browser)->setText (text, juce::sendNotification); }
    SearchLayout& panel() { return *findChild<SearchLayout> (*browser); }

    std::vector<juce::ValueTree> entriesOf (const juce::String& packName)
    {
        const auto& results = panel().getSearch().results;
        std::vector<juce::ValueTree> entries;

        for (int pack = 0; pack < results.getNumPacks(); ++pack)
            for (int i = 0; nameOfPack (results.getPack (pack)) == packName && i < results.getNumEntries (pack); ++i)
                entries.push_back (results.getEntry (pack, i));

        return entries;
    }

    Names namesIn (const juce::String& packName)
    {
        Names names;

        for (const auto& entry : entriesOf (packName))
            EXPECT_TRUE (names.insert (labelOf (entry).toStdString()).second);

        return names;
    }

    template <typename Row = PresetItem>
    Row& row (const juce::String& name)
    {
        if (auto* found = findChild<Row> (*browser, name))
            return *found;

        throw std::runtime_error ("no row " + name.toStdString());
    }

    void scrollToEnd (const juce::String& column)
    {
        findChild<juce::Viewport> (*browser, column)->setViewPositionProportionately (0, 1);
        deliverMessages();
    }

    [[nodiscard]] bool playsAtLevel (float level)
    {
        return waitUntil ([&] { return ! processor->isLoading() && std::abs (processor->value (TestProcessor::level) - level) < 1e-4f; });
    }

    void takePicture (const juce::String& name)
    {
        const auto& all = row<PackItem> ("All");
        ASSERT_TRUE (waitUntil ([&] { return all.getHeight() == all.getTargetHeight(); }));
        savePicture (renderToImage (*browser, 1.25f), name);
    }

    std::optional<StandInService> service;
    juce::SharedResourcePointer<MySharedData> shared;
    LibraryManager& library = *shared->getLibrary();
    std::unique_ptr<OpeningProcessor> processor = std::make_unique<OpeningProcessor>();
    std::optional<PresetBrowserLayout> browser;
    std::optional<TestWindow> window;
};

struct StoreBrowser : Browser
{
    StoreBrowser() { service.emplace(); }

    std::vector<int> pagesAskedFor()
    {
        std::vector<int> pages;

        for (const auto& request : service->getRequestsTo (endpoint::getPresets))
            pages.push_back (request["page"].getIntValue());

        return pages;
    }
};

TEST_F (Browser, ListsLocalPresetsUnderTheirPacksAndAll)
{
    open();
    savePicture (renderToImage (*browser, 1.25f), "browser-empty");

    addFile ("LoFi", "Dust");
    addFile ("LoFi", "Tape");
    addFile ("Pads", "Warm");
    addFile ({}, "Loose");

    const auto media = downloadDirectory().getChildFile ("API/Media");

    for (const auto* path : { "Top.fx", "12/Shallow.fx", "12/Keys/a/Deep.fx" })
        addToIndex ({ { "name", media.getChildFile (path).getFileNameWithoutExtension() },
                      { "tags", "soft, wide,vintage" },
                      { "path", writeFile (media.getChildFile (path), "x").getFullPathName() } });

    addToIndex ({ { "name", "Deleted" }, { "path", media.getChildFile ("Deleted.fx").getFullPathName() } });
    panel().refreshSearch();
    settle();

    EXPECT_EQ (namesIn ("Lo Fi"), (Names { "Dust", "Tape" }));
    EXPECT_EQ (namesIn ("User"), Names { "Loose" });
    EXPECT_EQ (namesIn ("Top.fx"), Names { "Top" });
    EXPECT_EQ (namesIn ("Shallow.fx"), Names { "Shallow" });
    EXPECT_EQ (namesIn ("Keys"), Names { "Deep" });
    EXPECT_EQ (namesIn ("All"), (Names { "Deep", "Dust", "Loose", "Shallow", "Tape", "Top", "Warm" }));

    Mouse (row ("Tape")).click();
    takePicture ("browser-local");
}

TEST_F (Browser, FindsByAnyFieldAndShowsOnlyTheLastTextsResults)
{
    for (const auto* key : { "pack", "tags", "producer", "comments" })
        addToIndex ({ { "name", key }, { key, "Very GRAINY" } });

    addToIndex ({ { "name", "Grainy" } });
    addToIndex ({ { "name", "x" }, { "title", "grains" } });

    for (int i = 0; i < 5000; ++i)
        addToIndex ({ { "name", "Filler " + juce::String (i) }, { "pack", "Pack " + juce::String (i % 24) } });

    open();
    EXPECT_EQ (entriesOf ("All").size(), 5006u);
    EXPECT_LT (findChild<PresetColumn> (*browser)->getNumChildComponents(), 40);

    scrollToEnd ("presets");
    EXPECT_TRUE (row ("Filler 4999").isVisible());

    EXPECT_EQ (findChild<PackColumn> (*browser)->getNumRows(), 10);
    scrollToEnd ("packs");
    EXPECT_EQ (findChild<PackColumn> (*browser)->getNumRows(), 20);

    type ("filler");
    type ("grain");
    settle();
    EXPECT_EQ (namesIn ("All"), (Names { "Grainy", "grains", "pack", "producer", "tags" }));

    auto& box = *findChild<SearchBox> (*browser);
    Mouse (box).click ({ box.getWidth() - 10, 15 });
    settle();
    EXPECT_EQ (entriesOf ("All").size(), 5006u);
}

TEST_F (Browser, LoadsTheRowsOwnPresetAndHides)
{
    addToIndex ({ { "pack", "Pads" } });
    addToIndex ({ { "name", "Warm" }, { "pack", "Pads" }, { "producer", "Ada" } });
    addFile ("Pads", "Warm", 3);
    addFile ("Pads", "Wide", 5);
    open();

    Mouse (row ("Wide")).doubleClick();
    EXPECT_TRUE (playsAtLevel (5));
    EXPECT_FALSE (browser->isVisible());

    browser->setVisible (true);
    auto& box = *findChild<PropertiesBox> (*browser);
    auto& load = *findChild<juce::TextButton> (box);

    Mouse (row<PackItem> ("Pads")).click();
    EXPECT_EQ (box.getText(), "Pads");
    EXPECT_FALSE (load.isVisible());

    Mouse (row ("Warm")).click();
    EXPECT_EQ (box.getText(), "Warm     Pack: Pads     By: Ada");

    Mouse (load).click();
    EXPECT_TRUE (playsAtLevel (3));
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (Browser, AmongPresetsLoadsAnEntryWithATitleAsAPreset)
{
    // The index holds where each file lies, which a clip's entry would open.
    for (const auto& [name, level] : { std::pair ("Warm", 3), { "Cold", 5 } })
    {
        addToIndex ({ { "name", name },
                      { "title", juce::String (name) + " Pad" },
                      { "pack", "Pads" },
                      { "path", getPresetLocation (product, "Pads", name).getFullPathName() } });
        addFile ("Pads", name, level);
    }

    open();
    ASSERT_EQ (panel().getSearchParams().searchKind, SearchType::presetsAndPresetPacks);

    Mouse (row ("Warm Pad")).doubleClick();
    EXPECT_TRUE (playsAtLevel (3));
    EXPECT_FALSE (browser->isVisible());

    browser->setVisible (true);
    Mouse (row ("Cold Pad")).click();
    Mouse (*findChild<juce::TextButton> (*findChild<PropertiesBox> (*browser))).click();
    EXPECT_TRUE (playsAtLevel (5));
    EXPECT_EQ (processor->openedPath, "");
}

TEST (PropertiesBox, OffersLoadForPresetsAndClipsOnly)
{
    PropertiesBox box;
    const auto& load = *findChild<juce::TextButton> (box);

    for (const auto& [record, isOffered] : { std::pair (juce::ValueTree ("Preset"), true),
                                             { { "object", { { "preset_name", "Warm" } } }, true },
                                             { { "object", { { "presetName", "Warm" } } }, true },
                                             { { "object", { { "title", "Kick" } } }, true },
                                             { { "object", { { "name", "Warm" } } }, false },
                                             { { "pack", { { "name", "Pads" } } }, false },
                                             { {}, false } })
    {
        box.setItem (record);
        EXPECT_EQ (load.isVisible(), isOffered) << record.toXmlString();
    }
}

TEST_F (Browser, ThreadsLetItCloseWhileTheLibraryIsLocked)
{
    addFile ("Pads", "Warm");
    open();

    juce::WaitableEvent locked, released;
    std::jthread scan (
        [&]
        {
            const juce::ScopedLock lock (library.libraryLock);
            locked.signal();
            EXPECT_TRUE (released.wait (60'000));
        });

    locked.wait();
    type ("warm");
    window.reset();
    browser.reset();
    released.signal();
}

TEST_F (Browser, ClosesWhenItsProcessorGoes)
{
    addFile ("Pads", "Warm");
    showPresetBrowser (*processor);
    ASSERT_NE (findWindow<Screen>(), nullptr);

    processor.reset();
    EXPECT_TRUE (waitUntil ([] { return findWindow<Screen>() == nullptr; }));
}

TEST_F (StoreBrowser, FetchesThreePagesAndMoreOnlyOnScrolling)
{
    for (int i = 0; i < 5 * StandInStore::resultsPerPage; ++i)
        service->addPreset (product, "Big", "Preset " + juce::String (i));

    open();
    EXPECT_EQ (service->getRequests().at (0).path, endpoint::getPresets);
    EXPECT_EQ (service->getRequests().at (1).path, endpoint::searchPresetPacks);
    EXPECT_EQ (pagesAskedFor(), (std::vector { 1, 2, 3 }));

    scrollToEnd ("presets");
    ASSERT_TRUE (waitUntil ([this] { return entriesOf ("Big").size() == 100; }));
    EXPECT_EQ (pagesAskedFor(), (std::vector { 1, 2, 3, 4 }));
}

TEST_F (StoreBrowser, DropsALateReplyAndSendsNothingWhenSwitchedOffline)
{
    service->addPreset (product, "Pads", "Warm");
    service->addPreset (product, "Pads", "Cold");
    open();

    service->stall (endpoint::getPresets);
    type ("warm");
    ASSERT_TRUE (waitUntil ([this] { return pagesAskedFor().size() == 2; }));
    type ("cold");
    service->behaveNormally (endpoint::getPresets);
    settle();
    EXPECT_EQ (namesIn ("All"), Names { "Cold" });

    Mouse (*findChild<juce::Button> (*browser, "Online")).click();
    settle();
    EXPECT_EQ (namesIn ("All"), Names {});
    EXPECT_EQ (pagesAskedFor().size(), 3u);
}

TEST_F (StoreBrowser, SearchesBuysDownloadsAndLoads)
{
    MessageLog messages;
    const auto user = service->addAccount ("ada@example.com", "secret", 10);
    shared->update_FW_UserData ({ "user", { { "id", user["id"] }, { "email", user["email"] } } });

    const auto pack = service->addPack (product, "Pads");
    const auto link = service->addFile ("media/warm.mp3", "sound");
    const auto preset = service->addPreset (product, "Pads", "Warm", presetXml ("Warm", 4), 3);
    pack.getDynamicObject()->setProperty ("image_link", service->addFile ("media/pads.png", pngBytes()));
    preset.getDynamicObject()->setProperty ("asset", juce::JSON::parse (R"({"preview_link":")" + link + "\"}"));
    service->addPreset (product, "Pads", "Cold");
    service->addPreset (product, "Keys", "Bell");
    open();

    Mouse (row<PackItem> ("Pads")).click();
    settle();
    EXPECT_EQ (service->getRequestsTo (endpoint::getPresets).back()["pack_id"], pack["id"].toString());
    ASSERT_TRUE (waitUntil ([this] { return row<PackItem> ("Pads").getArt().getImage().isValid(); }));
    takePicture ("browser-store");

    const auto clickEdge = [this] { Mouse (row ("Warm")).click ({ row ("Warm").getWidth() - 5, 10 }); };
    clickEdge();
    ASSERT_TRUE (waitUntil ([&] { return getLocalFileForDownload (juce::URL (link)).existsAsFile(); }));
    EXPECT_EQ (service->countRequestsTo (endpoint::purchasePreset), 0);

    clickEdge();
    ASSERT_TRUE (messages.waitFor ("Purchase Complete!"));
    settle();

    for (const auto* packName : { "Pads", "All" })
        for (const auto& entry : entriesOf (packName))
            EXPECT_EQ ((bool) entry["owned"], labelOf (entry) == "Warm") << packName;

    Mouse (*findChild<juce::Button> (row<PackItem> ("Pads"), "download")).click();
    EXPECT_TRUE (waitUntil ([] { return getPresetLocation (product, "Pads", "Cold").existsAsFile(); }));

    Mouse (row ("Warm")).doubleClick();
    EXPECT_TRUE (playsAtLevel (4));
}

TEST_F (StoreBrowser, LoadsNothingForAnEntryWithoutAName)
{
    open();
    ASSERT_EQ (panel().getSearchParams().searchKind, SearchType::presetsAndPresetPacks);

    panel().load ({ "object", { { "pack", "Pads" }, { "id", 7 } } });
    EXPECT_TRUE (browser->isVisible());
    EXPECT_EQ (processor->getCurrentPresetName(), "");
}

TEST_F (StoreBrowser, AClipIsFetchedByOneDoubleClickAndOpenedByTheNext)
{
    const auto clip = service->addClip ("Drums", "Kick.wav", "sound");
    clip.getDynamicObject()->setProperty ("preview_link", clip["download_link"].toString());
    const auto file = getLocalFileForDownload (juce::URL (clip["download_link"].toString()));

    open();
    panel().setSearchMode (SearchType::clipsAndAudioPacks);
    settle();
    EXPECT_EQ (namesIn ("Drums"), Names { "Kick" });

    Mouse (row ("Kick")).doubleClick();
    ASSERT_TRUE (waitUntil ([&] { return file.existsAsFile(); }));
    EXPECT_TRUE (browser->isVisible());

    Mouse (row ("Kick")).doubleClick();
    EXPECT_EQ (processor->openedPath, file.getFullPathName());
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (StoreBrowser, FetchesBrokenArtOnceMore)
{
    const auto whole = pngBytes();
    const auto link = service->addFile ("media/art.png", whole.substr (0, whole.size() - 12));

    PackArt art (library);
    art.setPack ({ packRecordType, { { "name", "Pads" }, { "image_link", link } } }, product);

    ASSERT_TRUE (waitUntil ([&] { return ! art.poll(); }));
    EXPECT_EQ (service->countRequestsTo ("media/art.png"), 2);
    EXPECT_FALSE (getLocalFileForDownload (juce::URL (link)).exists());
    EXPECT_TRUE (art.getImage().isNull());
}

TEST (ImageCheck, FindsTheEndMarkerOfTheKindThatTheBytesOrElseTheNameSay)
{
    const auto png = pngBytes();
    const std::string jpeg ("\xff\xd8\xff\xe0 body \xff\xd9");

    const struct
    {
        const char* extension;
        std::string bytes;
        bool isComplete;
    } cases[] {
        { ".png", png, true },
        { ".png", png.substr (0, png.size() - 12), false },
        { ".dat", png.substr (0, png.size() - 12), false },
        { ".png", "not a picture at all", false },
        { ".jpg", jpeg, true },
        { ".jpeg", jpeg.substr (0, jpeg.size() - 2), false },
        { ".txt", "\xff\xd8\xff cut short", false },
        { ".txt", "plain text", true },
        { ".png", png.substr (0, 3), false },
    };

    for (const auto& [extension, bytes, isComplete] : cases)
    {
        const juce::TemporaryFile file (extension);
        file.getFile().replaceWithData (bytes.data(), bytes.size());
        EXPECT_EQ (ImageCheck::isImageComplete (file.getFile()), isComplete) << extension << ", " << bytes.size() << " bytes";
    }
}

TEST (SearchResults, TellsEntriesApartByIdOnlyWhenBothHaveOne)
{
    SearchResults results;
    const auto add = [&] (juce::ValueTree entry, bool replace) { results.addPresetResultToPack ("Pads", entry, replace); };

    add ({ "Preset", { { "name", "Warm" } } }, false);
    add ({ "Preset", { { "name", "WARM" }, { "id", 5 } } }, true);
    add ({ "Preset", { { "name", "Warm" }, { "id", -1 } } }, false);
    add ({ "Preset", { { "name", "Warm" }, { "id", 6 } } }, true);
    ASSERT_EQ (results.getNumEntries (1), 2);
    EXPECT_EQ (labelOf (results.getEntry (1, 0)), "WARM");

    EXPECT_FALSE (results.setOwned (SearchResults::EntryKind::clip, 5));
    EXPECT_TRUE (results.setOwned (SearchResults::EntryKind::preset, 5));
}
} // namespace
} // namespace tessarel::test
