#include "host/EffectsHost.h"
#include "library/LibraryManager.h"
#include "support/Folders.h"
#include "support/TreeFormats.h"
#include "tests/support/Audio.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/FilePermissions.h"
#include "tests/support/Files.h"
#include "tests/support/MessageLog.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestProcessor.h"

#include <gmock/gmock.h>

namespace tessarel::test
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;
using Tree = juce::ValueTree;

constexpr auto product = "Test Processor";

struct PresetThreads : testing::Test
{
    /** A preset's sound is told by its factor. */
    static juce::String presetText (const juce::String& name, const juce::String& pack, float factor, const juce::String& attributes = {},
                                    const juce::String& asset = {})
    {
        return "<Preset name='" + name + "' pack='" + pack + "' product_name='" + product + "' product_version='9.33' " + attributes + ">"
               + asset + "<TestProcessor factor='" + juce::String (factor) + "'/></Preset>";
    }

    juce::File writePreset (const juce::String& pack, const juce::String& name, float factor, const juce::String& attributes = {},
                            const juce::String& asset = {})
    {
        return writeFile (folder.getChildFile (pack).getChildFile (name + ".fx"), presetText (name, pack, factor, attributes, asset));
    }

    juce::var publish (const juce::String& pack, const juce::String& name, float factor)
    {
        return service.addPreset (product, pack, name, presetText (name, pack, factor));
    }

    juce::File saveAs (const juce::String& name, const juce::String& pack = {})
    {
        processor.setMetadata ({ "meta", { { "name", name }, { "pack", pack } } });
        return processor.saveCurrentPreset();
    }

    void signIn (bool asAdministrator = false)
    {
        processor.sharedData->update_FW_UserData (
            { "user", { { "id", service.addAccount ("a@b.c", "", 10)["id"] }, { "email", "a@b.c" } } });

        if (asAdministrator)
            setServiceSettings ({ .baseUrl = service.getBaseUrl(), .administrators = { "a@b.c" } });
    }

    /** Waits for the client, and for what its replies set off. */
    bool settles()
    {
        return waitUntil (
            [this]
            {
                const auto isQuiet = [&client = *processor.apiAdaptor] { return ! client.isBusy() && ! client.isDownloading(); };
                const auto wasQuiet = isQuiet();
                deliverMessages();
                return wasQuiet && isQuiet() && processor.apiAdaptor->getNumResponses() == 0 && ! processor.isLoading();
            });
    }

    bool searcherEnds()
    {
        return waitUntil ([this] { return ! processor.isRefreshingPresets(); });
    }

    bool runsJob (int job)
    {
        processor.launchPresetScanner (job);
        return waitUntil ([this] { return ! processor.isPresetScannerRunning(); }) && settles();
    }

    std::vector<std::string> indexEntries()
    {
        std::vector<std::string> entries;

        for (const auto& entry : processor.getPresetsTree())
            entries.push_back ((entry["pack"].toString() + "/" + entry["name"].toString()).toStdString());

        std::ranges::sort (entries);
        return entries;
    }

    const juce::File folder = presetDir().getChildFile (product), desktop { "~/Desktop" };
    StandInService service;
    MessageLog messages;
    TestProcessor processor; // Not a master at first, so that no refresh starts by itself.
};

//==============================================================================
TEST_F (PresetThreads, ASavedPresetHasTheFileFormatAndComesBack)
{
    desktop.createDirectory();
    writePreset ("Night", "lead one", 1);
    writePreset ("", "Lead One", 1);
    writePreset ("Night", "Lead Two", 1);

    processor.getParams()[TestProcessor::level]->setParamValue (3);
    processor.factor = 2;
    processor.setMetadata ({ "meta", { { "name", "Lead One" }, { "pack", "Night" }, { "owned", true } } });
    const auto preset = treeFromXml (processor.saveCurrentPreset().loadFileAsString());

    EXPECT_THAT (listFiles (folder), ElementsAre ("Night/Lead Two.fx", "User/Lead One.fx"));
    EXPECT_THAT (treeToXml (preset).toStdString(),
                 testing::ContainsRegex ("<Preset name=.Lead One.\\s+pack=.Night.\\s+product_name=.Test Processor.\\s+"
                                         "product_version=.9.33.\\s+preset_name=.Lead One.>\\s*"
                                         "<asset/>\\s*<asset/>\\s*<TestProcessor "));
    EXPECT_TRUE (
        desktop.getChildFile ("vt_debug_recursive.txt").loadFileAsString().startsWith ("<Preset>\r\n  name [isObject: 0] = Lead One\r\n"));

    TestProcessor other;
    EXPECT_TRUE (other.loadPreset ("lead_one", false));
    EXPECT_EQ (other.getCurrentPresetName(), "Lead One");
    EXPECT_FLOAT_EQ (other.getParams()[TestProcessor::level]->getParamValue(), 3);

    other.factor = 5;
    other.loadPreset ("LEAD ONE", false);
    EXPECT_EQ (other.factor, 5);
    other.loadPreset ("LEAD ONE", true);
    EXPECT_EQ (other.factor, 2);
}

TEST_F (PresetThreads, APresetIsModifiedFromAChangeUntilItIsSaved)
{
    auto& level = *processor.getParams()[TestProcessor::level];
    level.setParamValue (1.0f / 3);
    saveAs ("Pad");
    processor.loadPreset ("Pad", true);
    processor.getParams()[TestProcessor::sessionOnly]->setParamValue (5);

    TestProcessor restored;
    restore (restored, stateOf (processor));
    EXPECT_FALSE (processor.isPresetModified() || restored.isPresetModified());

    level.setParamValue (0.34f);
    restore (restored, stateOf (processor));
    EXPECT_TRUE (processor.isPresetModified() && restored.isPresetModified());

    processor.saveCurrentPreset();
    EXPECT_FALSE (processor.isPresetModified());
}

TEST_F (PresetThreads, TheUsersNewestFileWins)
{
    const auto factory = writeFile (factoryPresetDir().getChildFile (product).getChildFile ("Core/a_b;c.fx"), presetText ("x", "Core", 1));
    EXPECT_EQ (processor.getPresetFile ("A B;c"), factory);
    EXPECT_EQ (processor.getPresetFile ("*"), juce::File());

    const auto newer = writePreset ("One", "A B;c", 2), older = writePreset ("Two", "A B;c", 3);
    newer.setLastModificationTime (juce::Time (2020, 0, 1, 0, 0));
    older.setLastModificationTime (juce::Time (2019, 0, 1, 0, 0));
    EXPECT_EQ (processor.getPresetFile ("a b;C"), newer);
}

TEST_F (PresetThreads, HostileNamesTouchNothingElse)
{
    signIn (true);
    writePreset ("Night", "Neon", 1);
    const auto before = listFiles (juce::File ("~"));

    for (const auto* name : { "../x", "/x", "~/x", "..\\x" })
    {
        EXPECT_EQ (saveAs (name, "Core"), juce::File());
        EXPECT_EQ (saveAs ("Pad", name), juce::File());
        EXPECT_THAT (messages.take(), testing::SizeIs (2));
    }

    EXPECT_EQ (saveAs (""), juce::File());
    EXPECT_EQ (listFiles (juce::File ("~")), before);

    saveAs ("*");
    processor.addPreset (writeFile (folder.getChildFile ("Stray.fx"), presetText ("Stray", "../..", 1)));
    processor.addPreset (writeFile (folder.getChildFile ("Neon.fx"), presetText ("Neon", "Night", 1)));
    service.addPreset (product, "Night", "Bought", presetText ("Bought", "../..", 1));
    processor.loadPreset ("Bought", false);

    ASSERT_TRUE (settles());
    EXPECT_THAT (listFiles (folder), ElementsAre ("Core/*.fx", "Neon.fx", "Night/Neon.fx", "User/Bought.fx", "User/Stray.fx"));
}

TEST_F (PresetThreads, AFailureLosesNothing)
{
    const auto corrupt = writeFile (folder.getChildFile ("User/Corrupt.fx"), "<Preset name=");
    const auto mine = writePreset ("User", "Mine", 2), namesake = writePreset ("Night", "Mine", 2);
    processor.loadPreset ("Mine", false);

    EXPECT_FALSE (processor.loadPreset ("Corrupt", true));
    EXPECT_EQ (processor.addPreset (corrupt), juce::File());

    processor.refreshPreset();
    ASSERT_TRUE (settles());
    EXPECT_EQ (service.countRequestsTo (endpoint::downloadPreset), 1);

    processor.factor = 3;
    processor.setPresetProperty ("changed", true);
    const ScopedPermissions readOnly (mine.getParentDirectory(), 0500);
    EXPECT_EQ (processor.saveCurrentPreset(), juce::File());

    EXPECT_THAT (messages.take(), ElementsAre (testing::HasSubstr ("Not Saved")));
    EXPECT_FALSE (processor.savedState.hasProperty ("changed"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Mine");
    EXPECT_TRUE (corrupt.exists() && namesake.exists());
    EXPECT_EQ (mine.loadFileAsString(), presetText ("Mine", "User", 2));
}

TEST_F (PresetThreads, ARenamedCopyIsNotSavedOverItsOriginal)
{
    const auto original = writePreset ("User", "Pad", 2);
    original.copyFileTo (original.getSiblingFile ("Pad Copy.fx"));

    processor.loadPreset ("Pad Copy", false);
    EXPECT_EQ (processor.saveCurrentPreset().getFileName(), "Pad Copy.fx");

    processor.renamePreset ("pad", original);
    processor.renamePreset ("Pad Copy", original);
    ASSERT_TRUE (searcherEnds());
    EXPECT_THAT (listFiles (folder), ElementsAre ("User/Pad.fx"));
}

TEST_F (PresetThreads, AFileRefreshedByNameJoinsTheIndexUnderItsPack)
{
    writePreset ("Night", "Neon", 1);
    const ChangeCounter changes (processor);

    processor.refreshPresetFromFile ("neon");
    deliverMessages();
    EXPECT_THAT (indexEntries(), ElementsAre ("Night/Neon"));
    EXPECT_EQ (changes.count, 1);

    processor.refreshPresetFromFile ("Gone");
    EXPECT_THAT (indexEntries(), ElementsAre ("Night/Neon")) << "a name without a file adds nothing";
}

TEST_F (PresetThreads, LiveModeMakesTheSwitchMomentaryAndBack)
{
    for (const auto live : { true, false })
    {
        processor.setLiveMode (live);
        EXPECT_EQ (processor.liveParam.getParamValue(), live ? 1 : 0);
        EXPECT_EQ (processor.enabledParam.buttonMode.load(), live ? ButtonMode::momentary : ButtonMode::toggle);
        EXPECT_EQ (processor.enabledParam.getParam()->getColor(), live ? juce::Colours::lightblue : juce::Colours::gold);
    }
}

TEST_F (PresetThreads, ACopiedRecordGivesItsFieldsAndTheCurrentPresetItsIdAndOwnership)
{
    processor.setMetadata ({ "meta", { { "name", "Neon" } } });
    juce::ValueTree target ("Preset", { { "name", "Neon" } });
    const juce::ValueTree source ("Preset", { { "name", "" }, { "pack", "Night" }, { "id", 7 }, { "owned", true }, { "state", "x" } });
    const ChangeCounter changes (processor);

    processor.copyPresetMeta (source, target);
    deliverMessages();

    EXPECT_EQ (target["name"].toString(), "Neon") << "an empty name is no name";
    EXPECT_EQ (target["pack"].toString(), "Night");
    EXPECT_FALSE (target.hasProperty ("state") || target.hasProperty ("id") || target.hasProperty ("owned"));
    EXPECT_EQ ((int) processor.meta["id"], 7);
    EXPECT_TRUE ((bool) processor.meta["owned"]);
    EXPECT_EQ (changes.count, 1);
}

TEST_F (PresetThreads, BuyingTheCurrentPresetSendsItsStoreIdAndBelievesOnlyTheAnswer)
{
    // Only a master asks the service for the record, and so for the id, of the preset it has loaded.
    signIn();
    processor.setAsMasterProcessor (true);
    ASSERT_TRUE (searcherEnds() && settles());

    for (const auto& [name, price, isBought] : { std::tuple ("Neon", 3.0, true), { "Gold", 100.0, false } })
    {
        const auto record = service.addPreset (product, "Night", name, presetText (name, "Night", 4), price);
        processor.loadPreset (name, false);
        ASSERT_TRUE (settles());
        ASSERT_EQ (processor.getCurrentPresetName(), name);

        EXPECT_EQ (processor.purchaseCurrentPreset(), isBought) << name;
        EXPECT_EQ (service.getRequestsTo (endpoint::purchasePreset).back()["preset_id"], record["id"].toString());
        EXPECT_EQ (processor.isPresetOwned(), isBought) << name;
    }
}

TEST_F (PresetThreads, APackRecordIsTakenWholeOnlyWithAnId)
{
    // The second reply knows no id: it says only that, and leaves the rest of what the first said.
    for (const auto* reply : { R"({"name":"Night","id":12,"image_link":"art.png"})", R"({"name":"Night","id":-1,"image_link":"x.png"})",
                               R"({"name":"Day","image_link":"y.png"})", R"({"id":5})" })
    {
        service.answerWith (endpoint::getPresetPack, reply);
        processor.apiAdaptor->makeAPICall (serviceUrl (endpoint::getPresetPack), false);
        ASSERT_TRUE (settles());
    }

    const auto packs = processor.getPackTree();
    EXPECT_EQ (packs.getNumChildren(), 2) << "a record without a name is dropped";
    EXPECT_EQ ((int) packs.getChildWithName ("Night")["id"], -1);
    EXPECT_EQ (packs.getChildWithName ("Night")["image_link"].toString(), "art.png");
    EXPECT_EQ (packs.getChildWithName ("Day").getNumProperties(), 1);
}

TEST_F (PresetThreads, SteppingWrapsAndSkipsNamesWithoutAFile)
{
    for (const auto* name : { "P 1", "P 2", "P 10", "P 11", "P 12" })
        processor.addPreset (writePreset ("User", name, 1));

    processor.getPresetFile ("P 12").deleteFile();
    juce::StringArray visited;

    for (const auto forwards : { false, true, true, true, false, false })
    {
        forwards ? processor.nextPreset() : processor.prevPreset();
        visited.add (processor.getCurrentPresetName());
    }

    EXPECT_EQ (visited.joinIntoString (","), "P 11,P 1,P 2,P 10,P 2,P 1");

    processor.setAsMasterProcessor (true);
    Player player (processor);

    for (const auto& [program, name] : { std::pair (5, "P 2"), std::pair (6, "P 10"), std::pair (5, "P 2") })
    {
        player.midi.addEvent (juce::MidiMessage::programChange (1, program), 0);
        player.render (noise (64));
        EXPECT_TRUE (waitUntil ([&, name = name] { return processor.getCurrentPresetName() == name; }));
    }
}

TEST_F (PresetThreads, FavouritesOutliveTheProcessor)
{
    TestProcessor (TestProcessor::master).setFavorite (3, "Pad");
    EXPECT_EQ (readTreeFile (settingsDir().getChildFile ("Test Processor.settings"))["favorite3"].toString(), "Pad");
    EXPECT_EQ (processor.getFavorite (3), "Pad");
    EXPECT_EQ (processor.getFavorite (4), "");
}

//==============================================================================
TEST_F (PresetThreads, TheFirstBlockAsksForTheDefaultUnlessAProjectWasRestored)
{
    writePreset ("Core", "Default", 2);
    TestProcessor restored, embedded;
    embedded.loadDefaultPreset = false;
    const auto project = stateOf (restored);

    for (auto* each : { &restored, &embedded, &processor })
        Player (*each).render (noise (64));

    restore (restored, project);

    ASSERT_TRUE (waitUntil ([&] { return processor.factor == 2 && ! restored.isLoading(); }));
    EXPECT_EQ (restored.getCurrentPresetName() + embedded.getCurrentPresetName(), "");
}

TEST_F (PresetThreads, AnEffectPutIntoASlotStartsWithItsDefault)
{
    writePreset ("Core", "Default", 2);
    processor.setAsMasterProcessor (true);

    auto effect = std::make_unique<TestProcessor>();
    const auto& hosted = *effect;
    processor.getEffectsHost()->loadEffect (std::move (effect));
    EXPECT_EQ (hosted.factor, 2);
}

TEST_F (PresetThreads, ChoosingTheEffectThatASlotHostsStartsItAgainFromItsDefault)
{
    writePreset ("Core", "Default", 2);
    writePreset ("Core", "Other", 5);
    processor.setAsMasterProcessor (true);
    auto& chain = *processor.getEffectsHost();
    auto effect = std::make_unique<TestProcessor>();
    auto& hosted = *effect;
    chain.loadEffect (std::move (effect));

    auto& slot = *chain.getEffect (0);
    ASSERT_TRUE (hosted.loadPreset ("Other", false));
    ASSERT_EQ (hosted.factor, 5);
    slot.enabledParam.setParamValue (0);
    chain.getPluginRef (0)->loadPlugin (slot.getLoadedPluginDesc(), true);
    deliverMessages();

    EXPECT_EQ (slot.getNativeEffect(), &hosted) << "the same processor";
    EXPECT_EQ (hosted.factor, 2);
    EXPECT_EQ (slot.enabledParam.getParamValue(), 1);
}

TEST_F (PresetThreads, AMissingDefaultIsSilent)
{
    Player (processor).render (noise (64));
    ASSERT_TRUE (waitUntil ([&] { return service.countRequestsTo (endpoint::downloadPreset) == 1; }) && settles());

    EXPECT_THAT (messages.take(), IsEmpty());
    EXPECT_THAT (indexEntries(), IsEmpty());
    EXPECT_THAT (listFiles (folder), IsEmpty());
}

TEST_F (PresetThreads, AMissingPresetIsDownloadedAndLoaded)
{
    publish ("Night", "Neon", 4);
    EXPECT_FALSE (processor.loadPreset ("neon", false));
    ASSERT_TRUE (settles());

    EXPECT_EQ (service.countRequestsTo (endpoint::downloadPreset), 1);
    EXPECT_THAT (listFiles (folder), ElementsAre ("Night/Neon.fx"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Neon");
    EXPECT_EQ (processor.factor, 4);

    for (const auto expectedRequests : { 2, 2, 3 })
    {
        processor.loadPreset ("Unknown", false);
        ASSERT_TRUE (settles());
        EXPECT_EQ (service.countRequestsTo (endpoint::downloadPreset), expectedRequests);
    }
}

TEST_F (PresetThreads, ALateDownloadDoesNotReplaceARestoredProject)
{
    publish ("Core", "Default", 4);
    processor.factor = 2;
    const auto project = stateOf (processor);

    processor.loadPreset ("Default", false);
    restore (processor, project);
    ASSERT_TRUE (settles());

    EXPECT_EQ (processor.getPresetsList(), juce::StringArray ("Default"));
    EXPECT_EQ (processor.factor, 2);
}

TEST_F (PresetThreads, ARestoredProjectSoundsAsSavedAndKnowsItsPreset)
{
    writePreset ("User", "Pad", 2);
    processor.loadPreset ("Pad", false);
    processor.factor = 3;
    const auto project = stateOf (processor);
    writePreset ("User", "Pad", 4, "tags='warm'");

    TestProcessor restored;
    restore (restored, project);

    EXPECT_EQ (restored.factor, 3);
    EXPECT_EQ ((float) restored.savedState["factor"], 4);
    EXPECT_EQ (restored.meta["tags"].toString(), "warm");
}

TEST_F (PresetThreads, AnOutdatedPresetIsFetchedAgainAndNoOther)
{
    writePreset ("Night", "Before", 1);
    writePreset ("Night", "Neon", 2);
    publish ("Night", "Neon", 4);

    processor.loadPreset ("Before", false);

    for (const auto* name : { "Before", "Neon" })
        processor.getMetaForPreset (name).setProperty ("product_version", "9.40", nullptr);

    processor.loadPreset ("Neon", false);
    EXPECT_EQ (processor.factor, 2);
    ASSERT_TRUE (settles());

    EXPECT_EQ (processor.factor, 4);
    EXPECT_EQ (service.countRequestsTo (endpoint::downloadPreset), 1);
}

//==============================================================================
TEST_F (PresetThreads, RecordsMergeIntoTheIndex)
{
    const auto merge = [this] (Tree record, bool authoritative)
    {
        processor.updateLibraryMeta (record.setProperty ("name", "pad", nullptr).setProperty ("product_name", product, nullptr),
                                     authoritative);
        return processor.getMetaForPreset ("Pad");
    };

    merge ({ "r", { { "id", -1 }, { "owned", true }, { "tags", "a" } } }, false);
    auto entry = merge ({ "r", { { "id", 42 }, { "owned", false }, { "group", "g" }, { "dirty", 0 }, { "download_link", "a.fx" } } }, true);
    entry = merge ({ "r", { { "price", 2 } } }, false);
    EXPECT_TRUE (entry.isEquivalentTo (
        { "Preset", { { "name", "Pad" }, { "tags", "a" }, { "product_name", product }, { "owned", true }, { "id", 42 }, { "price", 2 } } }))
        << entry.toXmlString();

    entry = merge ({ "r", { { "id", 43 } } }, false);
    EXPECT_TRUE (entry.isEquivalentTo ({ "Preset", { { "id", 43 }, { "name", "Pad" }, { "product_name", product } } }))
        << entry.toXmlString();

    processor.updateLibraryMeta ({ "r", { { "name", "Other" }, { "product_name", "Delay" } } }, true);
    EXPECT_THAT (indexEntries(), ElementsAre ("/Pad"));
}

TEST_F (PresetThreads, TheRefreshListsRenamesAndDeletesNothing)
{
    const auto factory =
        writeFile (factoryPresetDir().getChildFile (product).getChildFile ("Core/big_room.fx"), presetText ("big_room", "Core", 1));
    writePreset ("User", "my_lead", 1);
    writePreset ("User", "My Lead", 2);
    writePreset ("Vol. 2", "darkPad", 1);

    ChangeCounter changes (processor);

    for (int i = 0; i < 2; ++i)
    {
        processor.refreshPresetsTree();
        ASSERT_TRUE (searcherEnds());
        deliverMessages();
        EXPECT_EQ (changes.count, 1) << "Only what is new is announced";
    }

    EXPECT_TRUE (factory.exists());
    EXPECT_THAT (listFiles (folder), ElementsAre ("User/My Lead.fx", "User/my_lead.fx", "Vol. 2/Dark Pad.fx"));
    EXPECT_EQ (processor.getPresetsList(), juce::StringArray ("Big Room", "Dark Pad", "My Lead"));
    EXPECT_THAT (indexEntries(), ElementsAre ("Core/Big Room", "User/My Lead", "Vol. 2/Dark Pad"));

    const Tree results ("results");
    processor.getPresetsMatching ({ .search = "\"dark pad\" ROOM" }, results);
    ASSERT_TRUE (searcherEnds());
    EXPECT_EQ (results.getNumChildren(), 2);
}

TEST_F (PresetThreads, AMasterFillsAndCleansItsIndex)
{
    const auto canary = writeFile (juce::File ("~/canary"), "");
    writePreset ("User", "Plain", 1);
    writePreset ("Night", "With Asset", 1, "tags='warm'", "<asset id='9'/>");
    processor.loadPreset ("Plain", false);

    for (const auto& stale : { Tree ("Preset", { { "name", "Gone" } }), Tree ("Preset", { { "id", 1 } }),
                               Tree ("Preset", { { "name", "Trap" }, { "pack", product }, { "path", canary.getFullPathName() } }),
                               Tree ("Preset", { { "name", "Shop" }, { "id", 2 } }), Tree ("Preset", { { "name", "Shop" }, { "id", 3 } }) })
        processor.getPresetsTree().appendChild (stale, nullptr);

    processor.setAsMasterProcessor (true);
    ASSERT_TRUE (searcherEnds());

    EXPECT_THAT (indexEntries(), ElementsAre ("/Shop", "Night/With Asset", "User/Plain"));
    EXPECT_EQ (processor.getMetaForPreset ("With Asset")["tags"].toString(), "warm");
    EXPECT_TRUE (processor.sharedData->getLibrary()->getAsset (9).isValid());
    EXPECT_EQ (processor.getAssetId(), -1) << "Another preset's asset is not adopted";
    EXPECT_TRUE (canary.exists());
}

//==============================================================================
TEST_F (PresetThreads, AnAssetRecordIsReplacedOnlyByItsOwnReply)
{
    const auto clip = service.addClip ("Rooms", "hall.wav", "audio");
    writePreset ("Night", "Hall", 1, {},
                 "<asset id='" + clip["id"].toString() + "' audio_link='https://example.com/API/Media/5462/old.wav'/>");
    writePreset ("Night", "Dry", 1);
    processor.loadPreset ("Hall", false);

    for (const auto* reply : { "", R"({"id":999})" })
    {
        service.answerWith (endpoint::getAudioInfo, reply);
        processor.refreshAssetMeta (true);
        processor.APIAdaptorFinished();
        ASSERT_TRUE (settles());
        EXPECT_EQ (processor.getAssetURL().toString (true), "https://example.com/API/Media/1/old.wav");
    }

    service.behaveNormally (endpoint::getAudioInfo);
    processor.refreshAssetMeta (false);
    ASSERT_TRUE (settles());
    EXPECT_FALSE (processor.getAssetMetaData().hasProperty ("audio_link"));
    EXPECT_EQ (processor.getAssetFile().loadFileAsString(), "audio");

    EXPECT_FALSE (processor.isAssetOwned());
    signIn();
    processor.apiAdaptor->purchaseAudioClip (clip["id"]);
    ASSERT_TRUE (settles());
    EXPECT_TRUE (processor.isAssetOwned());
    EXPECT_TRUE (processor.sharedData->getLibrary()->isClipOwned (clip["id"]));

    processor.loadPreset ("Dry", false);
    EXPECT_EQ (processor.getAssetId(), -1);
    EXPECT_EQ (processor.getAssetFile(), juce::File());
}

TEST_F (PresetThreads, TheStoreIdGoesOnlyWhenTheServiceSaysSo)
{
    const auto record = publish ("Night", "Neon", 1);
    writePreset ("Night", "Neon", 1, "id='999'");
    processor.setAsMasterProcessor (true);
    processor.loadPreset ("Neon", false);

    service.answerWith (endpoint::getPreset, "");
    processor.refreshPresetMeta (false);
    ASSERT_TRUE (settles());
    EXPECT_TRUE (processor.copyCurrentMetadata().hasProperty ("id"));

    service.behaveNormally (endpoint::getPreset);
    processor.refreshPresetMeta (false);
    ASSERT_TRUE (settles() && searcherEnds());
    EXPECT_FALSE (processor.copyCurrentMetadata().hasProperty ("id"));
    EXPECT_EQ ((int) processor.getMetaForPreset ("Neon")["id"], (int) record["id"]);
}

TEST_F (PresetThreads, UploadsAndPurchasesAreBelievedOnlyWhenAnswered)
{
    signIn();
    const auto file = saveAs ("Pad");

    for (const auto& [reply, shown] : { std::pair ("", "Upload Failed"), std::pair (R"({"error_message":"Full"})", "Upload Failed: Full"),
                                        std::pair ("[]", "Preset Saved") })
    {
        service.answerWith (endpoint::uploadPreset, reply);
        processor.apiAdaptor->uploadPreset (processor.meta, file, false);
        ASSERT_TRUE (settles());
        EXPECT_THAT (messages.take(), ElementsAre (shown));
    }

    for (const auto& [reply, isOwned] : { std::pair ("", false), std::pair ("{}", false), std::pair (R"({"balance":4.5})", true) })
    {
        service.answerWith (endpoint::purchasePreset, reply);
        processor.apiAdaptor->makeAPICall (serviceUrl (endpoint::purchasePreset), false);
        ASSERT_TRUE (settles());
        EXPECT_EQ (processor.isPresetOwned(), isOwned);
    }

    EXPECT_EQ ((double) processor.sharedData->getUserData()["balance"], 4.5);
}

//==============================================================================
TEST_F (PresetThreads, RefreshingAllUploadsOnlyWhatReallyLoaded)
{
    signIn (true);
    processor.addPreset (writePreset ("Night", "A", 2));
    const auto corrupt = processor.addPreset (writePreset ("Night", "B", 3));
    processor.addPreset (writePreset ("Night", "C", 4));
    writeFile (corrupt, "<");

    ASSERT_TRUE (runsJob (1));
    EXPECT_THAT (messages.take(), testing::IsSupersetOf ({ "REFRESH - A 33.3", "REFRESH - B 66.7", "REFRESH - C 100.0" }));

    auto uploads = service.getRequestsTo (endpoint::uploadPreset);
    ASSERT_EQ (uploads.size(), 2u);
    EXPECT_EQ (uploads[0]["name"] + uploads[1]["name"], "AC");
    EXPECT_EQ ((float) treeFromXml (uploads[1].files["preset_file"].content).getChildWithName ("TestProcessor")["factor"], 4);
}

TEST_F (PresetThreads, DownloadingAPackLoadsEachOfItsPresets)
{
    for (const auto* name : { "A", "B" })
        publish ("Night", name, 2);

    processor.setMetadata ({ "meta", { { "pack", "Night" } } });
    ASSERT_TRUE (runsJob (2));
    EXPECT_THAT (listFiles (folder), ElementsAre ("Night/A.fx", "Night/B.fx"));
}

TEST_F (PresetThreads, ExportingBuildsOneInstallerForEachStorePack)
{
    signIn (true);
    desktop.createDirectory();
    writeFile (factoryPresetDir().getChildFile (product).getChildFile ("Core/Room.fx"),
               presetText ("Room", "Core", 1, {}, "<asset download_link='https://example.com/media/room.wav'/>"));
    writeFile (downloadDirectory().getChildFile ("media/room.wav"), "audio");
    writeFile (folder.getChildFile ("Night/Neon.fx"), presetText ("Neon", "Elsewhere", 1));
    writePreset ("User", "Mine", 1);

    ASSERT_TRUE (runsJob (4));

    const auto installers = desktop.getChildFile ("pack_installers/Test_Processor");
    const auto neon = "Night/Presets/Test Processor/Night/Neon.fx";
    EXPECT_THAT (listFiles (installers),
                 ElementsAre ("Core.zip", "Core/Downloads/media/room.wav", "Core/Presets/Test Processor/Core/Room.fx", "Night.zip", neon));
    EXPECT_EQ (processor.loadPresetXml (installers.getChildFile (neon))["pack"].toString(), "Night");
    EXPECT_NE (juce::ZipFile (installers.getChildFile ("Core.zip")).getEntry ("Presets/Test Processor/Core/Room.fx"), nullptr);
    EXPECT_TRUE (desktop.getChildFile ("broken clip list.txt").existsAsFile());
}

TEST_F (PresetThreads, AProcessorCanBeDeletedInTheMiddleOfAJob)
{
    signIn (true);
    service.stall (endpoint::uploadPreset);

    auto busy = std::make_unique<TestProcessor> (TestProcessor::master);
    busy->addPreset (writePreset ("Night", "A", 2));
    busy->addPreset (writePreset ("Night", "B", 2));
    busy->launchPresetScanner (1);
    ASSERT_TRUE (waitUntil ([&] { return service.countRequestsTo (endpoint::uploadPreset) == 1; }));

    busy->refreshPresetsTree();
    busy.reset();
    EXPECT_EQ (service.countRequestsTo (endpoint::uploadPreset), 1);
}
} // namespace
} // namespace tessarel::test
