#include "support/Folders.h"
#include "tests/support/Files.h"
#include "tests/support/MessageLog.h"
#include "tests/support/StandInService.h"
#include "web/API_Adaptor.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace tessarel::test
{
namespace
{
using testing::ElementsAre;

struct Endpoints : testing::Test
{
    /** What has reached the service since the last call, once the client has nothing left to send. */
    std::string takeTraffic()
    {
        EXPECT_TRUE (waitUntil ([this] { return ! client.isBusy() && ! client.isDownloading(); }));
        juce::StringArray lines;

        for (const auto& request : service.getRequests())
        {
            EXPECT_TRUE (request.method == "GET" || ! request.target.containsChar ('?')) << request.target;
            lines.add ((request.method + " " + request.path + " " + request.describeFields()).trim());
        }

        service.forgetRequests();
        return lines.joinIntoString ("\n").toStdString();
    }

    StandInService service;
    MessageLog messages;
    API_Adaptor client;
    juce::ValueTree user { "userData", { { "email", "a@b.c" }, { "id", 7 } } };
};

TEST_F (Endpoints, EachSendsItsPathAndFields)
{
    API_Adaptor::setUserData (user);
    const auto file = writeFile (juce::File ("~/big_room.wav"), "bytes");

    const juce::ValueTree meta ("meta", { { "name", "Pad" }, { "Owned", true }, { "state", "00" }, { "tags", "" } },
                                { juce::ValueTree ("asset", { { "id", 9 } }) });
    const SearchParameters presets { .search = "warm", .productName = "T", .packId = 4, .ownedOnly = true, .page = 2 };
    const SearchParameters audio {
        .artistName = "Al", .genre = "dub", .packName = "P", .bpmLow = 79, .bpmHigh = 85.5f, .assetType = "loop"
    };
    const SearchParameters byId { .artistName = "Al", .artistId = 3, .packName = "P", .packId = 4, .bpmLow = 80, .pages = 0 };

    auto& c = client;

    // clang-format off
    const std::pair<std::function<void()>, const char*> cases[] {
        { [&] { c.customer_Login ("e", "p&w =d"); },         "POST customer/login/ email=e&password=p&w =d" },
        { [&] { c.loginWithGoogle ("4/a", "http://h:1"); },  "POST customer/google_login/ code=4/a&redirect_uri=http://h:1" },
        { [&] { c.customerRegistration ("e", "u", "p"); },   "POST customer/register/ email=e&password=p&user_name=u" },
        { [&] { c.getUserInfo (3, false); },                 "POST registration/get_user_info/ user_id=3" },
        { [&] { c.getUserInfo ("e", true); },                "POST registration/get_user_info/ user_email=e" },
        { [&] { c.getUserInfo_FromOrva ("o", "", true); },   "POST registration/get_user_info/ orva_id=o" },
        { [&] { c.getUserInfo (0, true); },                  "" },
        { [&] { c.setUserInfo ({ "i", { { "url", "u" }, { "name", "" } } }); }, "POST registration/set_user_info/ user_email=a@b.c&url=u" },
        { [&] { c.getUserImage (3); },                       "GET registration/get_profile_image/ user_id=3" },
        { [&] { c.sendEmail ("s", "m"); },                   "POST send_error_email/ subject=s&message=m" },

        { [&] { c.getPreset ("T", "Pad", true); },           "POST presets/get_preset/ preset_name=Pad&product_name=T&user_email=a@b.c" },
        { [&] { c.getPreset (5, false); },                   "POST presets/get_preset/ preset_id=5&user_email=a@b.c" },
        { [&] { c.checkOnlineForPresets ("FW T"); },         "POST presets/get_presets/ product_name=T&page=1" },
        { [&] { c.searchForPresets ("T", { "q", { { "tags", "x" } } }); }, "POST presets/get_presets/ product_name=T&user_email=a@b.c&tags=x" },
        { [&] { c.uploadPreset (meta, file, false); },       "POST presets/upload_preset/ asset_id=9&name=Pad&user_email=a@b.c&preset_file=<big_room.wav, txt>" },
        { [&] { c.updatePreset (5, meta, true); },           "POST presets/update/ preset_id=5&user_email=a@b.c&name=Pad" },
        { [&] { c.addPresetToPack (5, 4); },                 "POST presets/add_preset_to_pack/ preset_id=5&pack_id=4" },
        { [&] { c.setPresetPurchased (9); },                 "POST presets/PV_asset_purchased/ user_id=7&id=9" },
        { [&] { c.purchase_preset (5); },                    "POST presets/purchase/ user_id=7&preset_id=5" },
        { [&] { c.purchasePresetPack (4); },                 "POST presets/purchase_pack/ user_id=7&pack_id=4" },
        { [&] { c.downloadPreset ("my_pad", "FW T", "P"); }, "GET presets/download_preset/ preset_name=My Pad&product_name=T" },
        { [&] { c.getPackList ("FW T", true); },             "POST presets/list_packs/ product=T" },
        { [&] { c.getPresetPackInfo (4); },                  "POST presets/get_pack/ id=4" },
        { [&] { c.getPresetPackInfo ("T", "P"); },           "POST presets/get_pack/ product_name=T&pack_name=P" },
        { [&] { c.getPackImage (4); },                       "GET presets/get_pack_image/ id=4" },

        { [&] { c.getClipInfo (9, true, true); },            "POST clip/get_audio_info/ id=9&owned=1&email=a@b.c" },
        { [&] { c.getClipInfo (0, true, true); },            "" },
        { [&] { c.getClipInfoForFilename ("a/#1 b.wav", false, "P"); }, "POST clip/get_audio_info/ pack=P&email=a@b.c&filename=a/1 b.wav" },
        { [&] { c.getAudioPackInfo (4); },                   "POST clip/get_pack_info/ id=4" },
        { [&] { c.getAudioPackInfo ("P"); },                 "POST clip/get_pack_info/ name=P" },
        { [&] { c.getProducerInfo (2, true); },              "POST producer/get_producer_info/ id=2" },
        { [&] { c.getProducerImage (2); },                   "GET producer/get_producer_image/ id=2" },
        { [&] { c.getCustomerPurchases(); },                 "POST customer/get_purchases/ email=a@b.c" },
        { [&] { c.setClipPurchased (9); },                   "POST audioclip/set_audio_owned/ email=a@b.c&clip_id=9" },
        { [&] { c.purchaseAudioClip (9); },                  "POST clip/purchase/ user_id=7&clip_id=9" },
        { [&] { c.purchaseAudioPack (4); },                  "POST clip/purchase_pack/ user_id=7&pack_id=4" },
        { [&] { c.uploadAudio (file, "P", false); },         "POST clip/upload_audio/ pack=P&title=Big Room&user_id=7&audio_file=<big_room.wav, audio/wav>" },
        { [&] { c.uploadAudioThumb (9, file, true); },       "POST clip/set_audio_thumbnail/ id=9&thumb_file=<big_room.wav, image/png>" },
        { [&] { c.uploadAudioThumb (9, file.withFileExtension ("png"), true); }, "" },
        { [&] { c.downloadAudio ("x.wav", "P"); },           "POST clip/get_audio_info/ pack=P&file=x.wav&email=a@b.c" },
        { [&] { c.downloadAudio (99, "P", true); },          "POST clip/get_audio_info/ id=99&email=a@b.c&pack=P&owned=1" },

        { [&] { c.searchForPresets (presets); },             "POST presets/get_presets/ product_name=T&user_email=a@b.c&page=2&pack_id=4&search=warm&owned_only=1" },
        { [&] { c.searchPresetPacks (presets); },            "POST presets/search_packs/ search=warm&product_name=T&page=2&email=a@b.c" },
        { [&] { c.searchAudio (audio); },                    "POST audioclip/search_audio/ search=&pack_name=P&page=1&bpm_high=85.5&artist=Al&type=loop&genre=dub&email=a@b.c" },
        { [&] { c.searchAudio (byId); },                     "POST audioclip/search_audio/ search=&pack_id=4&bpm_low=80&artist=3&email=a@b.c" },
        { [&] { c.searchPacks (audio); },                    "POST clip/search_packs/ search=&searchPlatform=Tessarel&page=1&bpm_low=79&bpm_high=85.5&artist=Al&type=loop&genre=dub&email=a@b.c" },
        { [&] { c.viewPresetPackItems (4); },                "POST presets/get_presets/ pack_id=4&search=&page=1&user_email=a@b.c" },
        { [&] { c.viewPack (4, 2); },                        "POST audioclip/search_audio/ pack=4&search=&searchPlatform=Tessarel&page=2&email=a@b.c" },

        { [&] { c.get_PluginAPI_Ad(); },                     "POST marketing/get_plugin_ad/" },
        { [&] { c.getAllCurrentVersions(); },                "POST updates/get_all_current_versions/ OS=OSX" } };
    // clang-format on

    for (const auto& [send, expected] : cases)
    {
        send();
        EXPECT_EQ (takeTraffic(), expected);
    }
}

TEST_F (Endpoints, SendsNoAudioOrPictureBeyondItsLimit)
{
    API_Adaptor::setUserData (user);

    // Sparse: no test writes 200 MB.
    const auto sized = [] (const juce::String& name, std::uintmax_t numBytes)
    {
        const auto file = writeFile (juce::File ("~/" + name), "");
        std::filesystem::resize_file (file.getFullPathName().toStdString(), numBytes);
        return file;
    };

    client.uploadAudio (sized ("Huge.wav", 200'000'001), "P", true);
    client.uploadAudioThumb (9, sized ("huge.png", 20'000'001), true);
    EXPECT_EQ (takeTraffic(), "");

    client.uploadAudioThumb (9, sized ("big.png", 20'000'000), true);
    EXPECT_EQ (takeTraffic(), "POST clip/set_audio_thumbnail/ id=9&thumb_file=<big.png, image/png>");
}

TEST_F (Endpoints, AQueuedPresetUploadSendsTheFileAsItWasWhenAskedFor)
{
    API_Adaptor::setUserData (user);
    const auto file = writeFile (juce::File ("~/Pad.fx"), "saved");

    // Held back by a slow request before it, the upload goes out after the file has gone.
    service.stall (endpoint::getPresets);
    client.checkOnlineForPresets ("T");
    client.uploadPreset ({ "meta", { { "name", "Pad" } } }, file, false);
    file.deleteFile();
    service.behaveNormally (endpoint::getPresets);

    ASSERT_TRUE (waitUntil ([this] { return service.countRequestsTo (endpoint::uploadPreset) > 0; }, 10'000));
    const auto upload = service.getRequestsTo (endpoint::uploadPreset).at (0).files.at ("preset_file");
    EXPECT_EQ (upload.fileName, "Pad.fx");
    EXPECT_EQ (upload.content, "saved");
}

TEST_F (Endpoints, ASignedOutUserIsNamedByThePartnerHubsId)
{
    API_Adaptor::setUserData ({ "userData", { { "email", signedOutEmail }, { "orva_id", "o" } } });
    client.getPreset (5, true);
    EXPECT_EQ (takeTraffic(), "POST presets/get_preset/ preset_id=5&orva_id=o");
}

TEST_F (Endpoints, PurchasesReportTheirOutcome)
{
    EXPECT_FALSE (client.purchase_preset (1));
    client.purchaseAudioClip (1);
    EXPECT_THAT (messages.take(), ElementsAre ("Not Logged In!", "Not Logged In!"));
    EXPECT_EQ (takeTraffic(), "");

    API_Adaptor::setUserData (user);

    const struct
    {
        const char* path;
        bool (API_Adaptor::*buy) (int);
        const char* reply;
        bool succeeds;
        std::vector<std::string> shown;
    } cases[] { { endpoint::purchasePreset, &API_Adaptor::purchase_preset, R"({"balance":4.5})", true, { "Purchase Complete!" } },
                { endpoint::purchasePreset, &API_Adaptor::purchase_preset, R"({"error_message":"Already Owned"})", true, {} },
                { endpoint::purchaseAudioPack, &API_Adaptor::purchaseAudioPack, R"({"error_message":"Already Owned"})", true, {} },
                { endpoint::purchasePresetPack,
                  &API_Adaptor::purchasePresetPack,
                  R"({"error_message":"Already Owned"})",
                  false,
                  { "Already Owned" } },
                { endpoint::purchasePreset, &API_Adaptor::purchase_preset, "", false, { "Purchase Failed!" } } };

    for (const auto& c : cases)
    {
        service.answerWith (c.path, c.reply);
        EXPECT_EQ ((client.*c.buy) (1), c.succeeds) << c.reply;
        EXPECT_EQ (messages.take(), c.shown);
        EXPECT_EQ ((double) user["balance"], 4.5);
    }
}

TEST_F (Endpoints, AProfilePictureIsReportedAsUpdatedOnlyWhenItWas)
{
    const auto picture = writeFile (juce::File ("~/me.jpg"), "jpg");
    const std::string upload = "POST registration/upload_profile_image/ user_email=none&profile_image=<me.jpg, image/jpeg>";
    const std::string report = "\nPOST send_error_email/ subject=ERROR&message=connection error ";

    const std::tuple<const char*, const char*, std::string> cases[] {
        { "{}", "Profile Updated", upload },
        { R"({"errorMessage":"Too big"})", "Too big", upload + report + "Too big" },
        { R"({"error_message":"No"})", "No", upload + report + "No" },
        { "", "connection error", upload + report + "trying to upload preset" }
    };
    for (const auto& [reply, shown, traffic] : cases)
    {
        service.answerWith (endpoint::uploadProfileImage, reply);
        client.uploadProfileImage (picture);
        EXPECT_THAT (messages.take(), ElementsAre (shown));
        EXPECT_EQ (takeTraffic(), traffic);
    }
}

TEST_F (Endpoints, ASearchPagesUntilTheLastPage)
{
    client.refreshSearch ({ .artistId = 3, .page = 2, .pages = 3, .searchKind = SearchType::presetsAndPresetPacks }, true);
    EXPECT_THAT (takeTraffic(), testing::MatchesRegex ("POST presets/get_presets/ .*page=2\nPOST presets/search_packs/ .*page=2"));
    EXPECT_EQ (client.getSearchParameters().artistId, -1);

    client.nextPageOfSearchResults();
    EXPECT_THAT (takeTraffic(), testing::MatchesRegex (".*page=3\n.*page=3"));

    client.nextPageOfSearchResults();
    client.refreshSearch ({ .searchKind = SearchType (4) }, false);
    EXPECT_EQ (takeTraffic(), "");

    // Asked for twice while the first is still waiting for the service, a search goes out once.
    service.stall (endpoint::getPresets);

    for (int i = 0; i < 2; ++i)
        client.refreshSearch ({ .search = "warm", .searchKind = SearchType::presetsAndPresetPacks }, true);

    service.behaveNormally (endpoint::getPresets);
    EXPECT_THAT (takeTraffic(),
                 testing::MatchesRegex ("POST presets/get_presets/ [^\n]*search=warm\nPOST presets/search_packs/ search=warm[^\n]*"));

    // The same once the first has reached the service, which the queue's reset for the second does not take back.
    service.stall (endpoint::getPresets);
    client.refreshSearch ({ .search = "cold", .searchKind = SearchType::presetsAndPresetPacks }, true);
    ASSERT_TRUE (waitUntil ([this] { return service.countRequestsTo (endpoint::getPresets) > 0; }));
    client.refreshSearch ({ .search = "cold", .searchKind = SearchType::presetsAndPresetPacks }, true);
    service.behaveNormally (endpoint::getPresets);
    EXPECT_THAT (takeTraffic(),
                 testing::MatchesRegex ("POST presets/get_presets/ [^\n]*search=cold\nPOST presets/search_packs/ search=cold[^\n]*"));

    client.viewPack (4, 2);
    EXPECT_THAT (takeTraffic(), testing::HasSubstr ("page=2"));
    EXPECT_EQ (client.getSearchParameters().page, 0) << "the pack's page is not the search's";
}

TEST_F (Endpoints, LinksInRepliesAreFollowed)
{
    const auto full = service.addFile ("full.wav", "a"), preview = service.addFile ("short.mp3", "b");

    service.answerWith (endpoint::getAudioInfo, R"({"download_link":")" + full + R"(","preview_link":")" + preview + "\"}");
    client.downloadAudio (1, "", false);
    takeTraffic();
    EXPECT_THAT (listFiles (downloadDirectory()), ElementsAre ("full.wav"));

    service.answerWith (endpoint::getAudioInfo, R"({"preview_link":")" + preview + "\"}");
    client.downloadAudio ("short", "");
    service.answerWith (endpoint::getPluginAd, R"({"image_url":")" + service.addFile ("ad.png", "c") + "\"}");
    client.get_PluginAPI_Ad();
    takeTraffic();
    EXPECT_THAT (listFiles (downloadDirectory()), ElementsAre ("ad.png", "full.wav", "short.mp3"));

    client.get_PluginAPI_Ad();
    EXPECT_EQ (takeTraffic(), "POST marketing/get_plugin_ad/");
}
} // namespace
} // namespace tessarel::test
