#include "browser/AudioInfoBox.h"
#include "browser/LibraryView.h"
#include "host/EffectsHost.h"
#include "library/LibraryManager.h"
#include "support/Folders.h"
#include "support/Links.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pictures.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestProcessor.h"
#include "ui/AdBox.h"
#include "ui/ValueTreeTable.h"
#include "web/LocalFiles.h"

#include <gmock/gmock.h>

// The views of the store and the library that stand alone: the offer, the table, the tree and the info box.

namespace tessarel::test
{
namespace
{
using Tree = juce::ValueTree;
using Texts = juce::StringArray;

struct StoreView : testing::Test
{
    StoreView()
    {
        sharedData->update_FW_UserData ({ "user", { { "id", account["id"] }, { "email", "ada@example.com" }, { "balance", 5 } } });
    }

    void show (juce::Component& view, int width, int height)
    {
        view.setSize (width, height);
        window.emplace (view);
    }

    void picture (const juce::String& name) { savePicture (renderToImage (*window, 2), name); }

    juce::String publishPicture()
    {
        juce::Image image (juce::Image::RGB, 200, 100, false);
        image.clear (image.getBounds(), juce::Colours::teal);
        image.clear (image.getBounds().reduced (30), juce::Colours::orange);

        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        return service.addFile ("media/art.png", { static_cast<const char*> (png.getData()), png.getDataSize() });
    }

    StandInService service;
    const juce::var account = service.addAccount ("ada@example.com", "", 5);
    juce::SharedResourcePointer<MySharedData> sharedData;
    MessageLog messages;
    std::optional<TestWindow> window;
};

struct LibraryTree : StoreView
{
    LibraryTree()
    {
        processor->setAsMasterProcessor (true);
        processor->addPreset (presetFile);

        auto& library = *sharedData->getLibrary();
        auto samples = library.samplesSection();

        const juce::ScopedLock lock (library.libraryLock);

        for (const auto& sample : samplesAdded)
            samples.appendChild (sample, nullptr);
    }

    // The shared data, and so the library, may live on into the next test of the process.
    ~LibraryTree() override
    {
        auto& library = *sharedData->getLibrary();
        auto samples = library.samplesSection();
        const juce::ScopedLock lock (library.libraryLock);

        for (const auto& sample : samplesAdded)
            samples.removeChild (sample, nullptr);
    }

    /** Deaf to the library, whose background work would rebuild the tree under the pointer. */
    void open()
    {
        show (view.emplace (processor.get()), 300, 420);
        sharedData->getLibrary()->removeAllChangeListeners();
        deliverMessages();
    }

    void search (const juce::String& text)
    {
        view->searchFor (text);

        for (int i = 0; auto* item = view->getTreeView().getItemOnRow (i); ++i)
            item->setOpen (text.isNotEmpty());

        deliverMessages();
    }

    Texts rows()
    {
        Texts texts;

        for (int i = 0; auto* item = view->getTreeView().getItemOnRow (i); ++i)
            texts.add (item->createItemComponent()->getName());

        return texts;
    }

    CustomTreeComponent& row (const juce::String& text)
    {
        EXPECT_TRUE (waitUntil ([&] { return findChild<CustomTreeComponent> (*view, text) != nullptr; })) << text;
        return *findChild<CustomTreeComponent> (*view, text);
    }

    const juce::String preview = service.addFile ("media/clips/kick.mp3", "audio");
    const std::array<Tree, 2> samplesAdded { Tree { "Sample", { { "title", "Rain" } } },
                                             Tree { "Sample",
                                                    { { "title", "Kick" }, { "artist", "MARA" }, { "preview_link", preview } } } };
    const juce::File presetFile = writeFile (presetDir().getChildFile ("Test Processor/User/Warm.fx"),
                                             "<Preset name='Warm' pack='User' product_name='Test Processor' product_version='9.33'>"
                                             "<TestProcessor factor='2'/></Preset>");
    std::unique_ptr<TestProcessor> processor = std::make_unique<TestProcessor>();
    std::optional<LibraryView> view;
};
} // namespace

TEST_F (StoreView, TheOfferShowsItsPictureNextTimeAndOpensOnlyWebLinks)
{
    const auto art = publishPicture();
    service.answerWith (endpoint::getPluginAd, R"json({ "headline": "Half price", "download_link": "file:///bin/sh.com",
                                                        "view_link": "https://maker.example/$(offer)", "image_url": ")json"
                                                   + art + "\" }");
    {
        const auto first = std::make_unique<AdBox>();
        ASSERT_TRUE (waitUntil ([&] { return API_Adaptor::check_image_downloaded (juce::URL (art)); }));
    }

    const juce::Component::SafePointer offer (new AdBox());
    show (*offer.getComponent(), 400, 200);
    picture ("offer");
    EXPECT_EQ (renderToImage (*window).getPixelAt (200, 100), juce::Colours::orange);

    Texts opened;
    setLinkOpener ([&] (const juce::String& address) { return opened.addIfNotAlreadyThere (address); });

    EXPECT_EQ (findChild (*window, "Download"), nullptr);
    Mouse (*window).click ({ 250, 180 });
    EXPECT_EQ (opened, Texts ("https://maker.example/$(offer)"));
    setLinkOpener (nullptr);

    Mouse (*window).click ({ 330, 180 });
    EXPECT_EQ (offer, nullptr);
}

//==============================================================================
TEST (TableCell, DescribesItsColumn)
{
    const std::tuple<Tree, const char*, const char*> cases[] {
        { { "row", { { "price", 4.5 } } }, "Price", "$4.50" },
        { { "row", { { "price", 5 } } }, "price", "$5" },
        { { "row", { { "price", 0 } } }, "price", "Owned" },
        { { "row", { { "price", 5 }, { "owned", true } } }, "price", "Owned" },
        { { "row", { { "length", 59 } } }, "length", "00:59" },
        { { "row", { { "length", 3725 } } }, "length", "1:02:05" },
        { { "row", { { "bpm", 120.4 } } }, "bpm", "120" },
        { { "row", { { "title", "rain" } } }, "name", "Rain" },
        { { "row", { { "pack_name", "Drums" } } }, "pack", "Drums" },
        { { "row", { { "producer_name", "Mara" } } }, "artist", "Mara" },
        { { "row", {}, { { "genre", { { "name", "dub" } } } } }, "genre", "Dub" },
        { Tree ("row"), "genre", "-" },
    };

    for (const auto& [row, column, text] : cases)
        EXPECT_EQ (CellComponent::getCellTextValue (row, column), text) << column;
}

TEST_F (StoreView, TheTableSortsChoosesAndBuysItsRows)
{
    const auto cheap = service.addPreset ("Tessarel", "Pads", "Air", {}, 0.99);
    const auto link = service.getBaseUrl() + "media/clips/zinc.wav";
    const auto file = writeFile (getLocalFileForDownload (juce::URL (link)), "audio");
    const auto secret = writeFile (downloadDirectory().getSiblingFile ("secret"), "private");

    Tree air ("row", { { "name", "Air" }, { "price", 0.99 }, { "length", 205 }, { "id", cheap["id"] } });
    Tree zinc ("row", { { "name", "Zinc" }, { "price", 0 }, { "download_link", link } });
    Tree escape ("row", { { "name", "Moss" }, { "price", 12 }, { "download_link", service.getBaseUrl() + "%2E%2E/secret" } });
    Tree items ("items", { { "searchtype", "presets" } }, { zinc, air, escape });

    ValueTreeTable view (items);
    show (view, 420, 120);
    view.setColumnNames ({ "name", "price", "length" });
    deliverMessages();

    EXPECT_EQ (items.indexOf (air), 0);
    EXPECT_EQ (zinc["path"].toString(), file.getFullPathName());
    EXPECT_FALSE (escape.hasProperty ("path"));

    for (const auto& [column, lastRow] : { std::pair (1, "Moss"), { 0, "Zinc" }, { 0, "Air" } })
    {
        auto& header = view.getTable().getHeader();
        Mouse (header).click (header.getColumnPosition (column).getCentre());
        deliverMessages();
        ASSERT_EQ (items.getChild (2)["name"].toString(), lastRow);
    }

    Mouse (*view.getTable().getCellComponent (1, 1)).doubleClick();
    EXPECT_EQ (view.focusedItem.getChild (0)["name"].toString(), "Moss");
    EXPECT_EQ (view.getTable().getSelectedRow(), 1);
    picture ("table");

    Mouse (*findChild (*view.getTable().getCellComponent (2, 2), "buy")).click();
    EXPECT_TRUE (messages.waitFor ("Purchase Complete!"));
    EXPECT_TRUE (air["owned"]);
}

//==============================================================================
TEST_F (LibraryTree, ListsAndSearchesTheLibrary)
{
    open();
    EXPECT_EQ (rows(), Texts ("Presets", "Effects", "Tracks", "Samples"));

    search ("mara");
    EXPECT_EQ (rows(), Texts ("Samples", "MARA", "Kick"));

    search ("rain");
    EXPECT_EQ (rows(), Texts ("Samples", "Unknown Artist", "Rain"));

    search ("artist");
    EXPECT_EQ (rows(), Texts()) << "names of properties are not searched";

    search ("");
    view->getTreeView().getItemOnRow (0)->setOpen (true);
    view->refreshView();
    EXPECT_EQ (rows(), Texts ("Presets", "No Pack", "Effects", "Tracks", "Samples"));

    search ("ar");
    Mouse (row ("Kick")).moveTo ({ 100, 10 });
    picture ("library-tree");
}

TEST_F (LibraryTree, ShowsEverythingAgainWhenTheLibraryChanges)
{
    show (view.emplace (nullptr), 300, 420);
    view->searchFor ("kick");
    sharedData->getLibrary()->sendSynchronousChangeMessage();

    EXPECT_EQ (rows(), Texts ("Samples", "Effects", "Tracks"));
}

TEST_F (LibraryTree, LoadsByDoubleClickWhileItsProcessorLives)
{
    open();
    search ("warm");
    Mouse (row ("Warm")).doubleClick();
    EXPECT_EQ (processor->getCurrentPresetName(), "Warm");
    ASSERT_TRUE (waitUntil ([&] { return ! processor->isLoading(); }));

    search ("stutter");
    Mouse (row ("Stutter")).doubleClick();
    EXPECT_TRUE (waitUntil ([&] { return processor->getEffectsHost()->getPlugin (0) != nullptr; }));

    processor.reset();
    search ("zestora");
    Mouse (row ("Zestora")).doubleClick();
    view->refreshView();
    EXPECT_EQ (rows(), Texts ("Samples", "Effects", "Tracks"));
}

TEST_F (LibraryTree, DownloadsAndDeletesARowsFile)
{
    const auto file = getLocalFileForDownload (juce::URL (preview));

    const auto pressOnKick = [&] (const juce::String& button)
    {
        search ("kick");
        Mouse (row ("Kick")).moveTo ({ 50, 10 });
        Mouse (*findChild (row ("Kick"), button)).click();
    };

    open();
    pressOnKick ("Download");
    ASSERT_TRUE (waitUntil ([&] { return file.existsAsFile() && ! sharedData->getLibrary()->api->isDownloading(); }));

    pressOnKick ("Delete");
    EXPECT_FALSE (file.exists());
}

TEST_F (LibraryTree, DeletesAPresetOnlyOnceTheServiceHas)
{
    auto settings = getServiceSettings();
    settings.administrators = { "ada@example.com" };
    setServiceSettings (settings);
    open();

    for (const auto& [answer, survives] :
         { std::pair (R"({ "error_message": "Not yours" })", true), { "Bad gateway", true }, { R"({ "id": 1 })", false } })
    {
        service.answerWith (endpoint::deletePreset, answer);
        search ("warm");
        Mouse (row ("Warm")).rightClick();

        ASSERT_TRUE (chooseMenuItem ("Delete"));
        EXPECT_EQ (presetFile.exists(), survives) << answer;
    }

    EXPECT_EQ (service.getRequestsTo (endpoint::deletePreset).back()["preset_name"], "Warm");
}

//==============================================================================
TEST_F (StoreView, TheInfoBoxBuysAClipOrItsOwnPackFromTheBalance)
{
    const auto pack = service.addAudioPack ("Drums", 20);
    const auto clip = service.addClip ("Drums", "kick.wav", "audio", 5);
    pack.getDynamicObject()->setProperty ("artwork_link", publishPicture());
    clip.getDynamicObject()->removeProperty ("download_link");

    Tree model ("model");
    AudioInfoBox box (model);
    show (box, 220, 440);

    model.appendChild ({ "clip",
                         { { "id", clip["id"] },
                           { "audio_file", "kick.wav" },
                           { "pack_name", "Drums" },
                           { "artist", "Mara" },
                           { "description", "Round and short" },
                           { "length", 61 } } },
                       nullptr);

    ASSERT_TRUE (waitUntil ([&] { return box.getTexts().contains ("Pack"); }));
    EXPECT_EQ (box.getTexts().joinIntoString ("|"), "Clip|kick|by Mara|Round and short|length|01:01|price|$5.00|Pack|Drums|price|$20.00");

    auto& artwork = *static_cast<ImageBox*> (box.getChildren().getLast());
    ASSERT_TRUE (waitUntil ([&] { return artwork.getImage().getWidth() == 200; }));
    picture ("info-box");

    auto& buyClip = *findChild<juce::Button> (box, "Buy Clip");
    auto& buyPack = *findChild<juce::Button> (box, "Buy Pack");

    Mouse (buyPack).click();
    EXPECT_TRUE (messages.waitFor ("Not Enough Cash in your Account"));
    EXPECT_EQ (service.countRequestsTo (endpoint::purchaseAudioPack), 0);

    clip.getDynamicObject()->setProperty ("download_link", "https://maker.example/kick.wav");
    Mouse (buyClip).click();
    ASSERT_TRUE (waitUntil ([&] { return buyClip.getButtonText() == "Owned"; }));
    EXPECT_EQ (service.getRequestsTo (endpoint::purchaseClip).at (0)["clip_id"], clip["id"].toString());

    // The balance shown is only what this side believes: the store, which took 5 for the clip, has the last word.
    sharedData->setUserBalance (20);
    Mouse (buyPack).click();
    EXPECT_EQ (service.getRequestsTo (endpoint::purchaseAudioPack).at (0)["pack_id"], pack["id"].toString());
    EXPECT_TRUE (messages.waitFor ("Insufficient Funds"));
}

TEST_F (StoreView, TheInfoBoxCallsOnlyANoughtPriceFreeAndKeepsTheBoxesOfAnEmptyFigure)
{
    for (const auto& [price, shown] : { std::pair ("0", "Free"), { "$0.00", "Free" }, { "0.00", "$0.00" }, { "4.5", "$4.50" } })
    {
        Tree model ("model");
        AudioInfoBox box (model);
        model.appendChild ({ "pack", { { "pack_name", "Drums" }, { "price", price }, { "loops", "" }, { "samples", 12 } } }, nullptr);
        EXPECT_EQ (box.getTexts().joinIntoString ("|"), juce::String ("Pack|Drums|price|") + shown + "|||samples|12") << price;
    }
}
} // namespace tessarel::test
