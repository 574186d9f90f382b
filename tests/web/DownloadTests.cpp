#include "support/Folders.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/Files.h"
#include "tests/support/StandInService.h"
#include "tests/support/Waiting.h"
#include "web/API_Adaptor.h"
#include "web/HttpTransport.h"
#include "web/LocalFiles.h"
#include "web/ServiceRequest.h"

#include <gmock/gmock.h>

namespace tessarel::test
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

struct DownloadThreads : testing::Test
{
    bool downloadsEnd()
    {
        return waitUntil ([this] { return ! client.isDownloading(); });
    }

    StandInService service;
    API_Adaptor client;
};

TEST (LocalFiles, ProperNames)
{
    const std::pair<const char*, const char*> cases[] { { "myPreset", "My Preset" },    { "my_cool preset", "My Cool Preset" },
                                                        { "ab__Cd", "Ab Cd" },          { "_abc", " Abc" },
                                                        { "ABC 2b_", "ABC 2b" },        { "", "" },
                                                        { "DJ mix", "DJ Mix" },         { "aBC", "ABC" },
                                                        { "lofi  drums", "Lofi Drums" } };
    for (const auto& [text, name] : cases)
        EXPECT_EQ (toProperName (text), name);

    EXPECT_EQ (cleanFilePath ("C:\\Users\\x\\a.wav"), "/Users/x/a.wav");
    EXPECT_EQ (cleanFilePath ("C:/a.wav"), "C:/a.wav");
}

TEST_F (DownloadThreads, LinksMapToTheirLocalFiles)
{
    const juce::URL picture (service.getBaseUrl() + "media/5462/packs/My_Pack+1/cover%20art.png?size=2");
    const auto local = downloadDirectory().getChildFile ("media/1/packs/My Pack 1/cover art.png");

    EXPECT_EQ (getLocalFileForDownload (picture), local);
    EXPECT_FALSE (client.check_image_downloaded (picture));
    writeFile (local, "png");
    EXPECT_TRUE (client.check_image_downloaded (picture));

    EXPECT_EQ (getLocalFileForDownload (
                   serviceUrl (endpoint::downloadPreset).withParameter ("product_name", "T").withParameter ("preset_name", "Warm Pad")),
               presetDir().getChildFile ("T/Warm Pad.fx"));

    service.addFile (endpoint::getPackImage, "png");
    client.getPackImage (1);
    client.getPackImage (2);
    ASSERT_TRUE (downloadsEnd());
    EXPECT_THAT (listFiles (downloadDirectory().getChildFile ("presets")), ElementsAre ("get pack image/1", "get pack image/2"));
}

TEST_F (DownloadThreads, HostileLinksAndNamesCreateNothing)
{
    const auto secret = writeFile (juce::File ("~/secret.wav"), "secret");
    const auto before = listFiles (juce::File ("~"), juce::File::findFilesAndDirectories);

    for (const auto* path : { "../x", "a/../../x", "%2e%2e%2fx", "a\\..\\..\\x", "a%5c..%5c..%5cx", "/x", "~/x", "" })
        client.download (juce::URL (service.getBaseUrl() + path));

    for (const auto& link : { juce::URL (secret), juce::URL ("ftp://127.0.0.1/a.wav"), juce::URL ("127.0.0.1/a.wav"), juce::URL() })
        client.download (link);

    for (const auto* name : { "../..", "/x", "~", "a\\b" })
    {
        client.downloadPreset ("Pad", "Tessarel", name);
        client.downloadPreset ("Pad", name, "Core");
        client.downloadPreset (name, "Tessarel", "Core");
        client.download (serviceUrl (endpoint::downloadPreset).withParameter ("product_name", name).withParameter ("preset_name", "Pad"));
    }

    ASSERT_TRUE (downloadsEnd());
    EXPECT_TRUE (service.getRequests().empty());
    EXPECT_EQ (listFiles (juce::File ("~"), juce::File::findFilesAndDirectories), before);
}

TEST_F (DownloadThreads, AnArchiveComesOnlyOverHttpsOrFromTheService)
{
    const auto archive = downloadDirectory().getChildFile ("a.ZIP");
    EXPECT_TRUE (http::mayDownload (juce::URL ("https://example.com/a.ZIP"), archive));
    EXPECT_FALSE (http::mayDownload (juce::URL ("http://example.com/a.ZIP"), archive));

    // The same server under another name is another origin.
    const auto elsewhere = service.addFile ("real", "bytes").replace ("127.0.0.1", "localhost");
    service.redirect ("away.zip", elsewhere);
    service.redirect ("away.wav", elsewhere);
    service.redirect ("here.zip", "/real");

    for (const auto* path : { "away.zip", "away.wav", "here.zip" })
        client.download (serviceUrl (path));

    ASSERT_TRUE (downloadsEnd());
    EXPECT_THAT (listFiles (downloadDirectory()), ElementsAre ("away.wav", "here.zip"));
}

/** Runs one transfer, and notes when it has returned. */
struct TransferThread final : juce::Thread
{
    explicit TransferThread (std::function<bool()> transferToRun) : juce::Thread ("transfer"), transfer (std::move (transferToRun)) {}

    void run() override
    {
        succeeded = transfer();
        endedAt = juce::Time::getMillisecondCounterHiRes();
    }

    const std::function<bool()> transfer;
    std::atomic<bool> succeeded { true };
    std::atomic<double> endedAt { 0.0 };
};

TEST (Transfers, AHangingRequestOrDownloadEndsAtOnceWhenItsThreadIsAskedToStop)
{
#if TESSAREL_SANITIZED
    constexpr auto maxStoppingMs = 400.0;
#else
    constexpr auto maxStoppingMs = 100.0;
#endif

    StandInService service;
    const auto link = service.addFile ("slow.wav", "bytes");
    service.stall ("slow.wav");
    service.stall (endpoint::getPreset);
    service.stall (endpoint::uploadPreset);
    const auto preset = writeFile (downloadDirectory().getChildFile ("Pad.fx"), "<Preset name='Pad'/>");

    const std::pair<juce::String, std::function<bool()>> transfers[] {
        { endpoint::getPreset, [] { return http::post (serviceUrl (endpoint::getPreset), 10000).isNotEmpty(); } },
        { endpoint::uploadPreset,
          [&]
          {
              return http::post (ServiceRequest (endpoint::uploadPreset).with ("name", "Pad").withFile ("preset_file", preset, "txt"),
                                 10000)
                  .isNotEmpty();
          } },
        { "slow.wav",
          [&]
          {
              juce::MemoryOutputStream output;
              return http::get (juce::URL (link), downloadDirectory().getChildFile ("slow.wav"), output, {});
          } },
    };

    for (const auto& [path, transfer] : transfers)
    {
        TransferThread thread (transfer);
        thread.startThread();
        ASSERT_TRUE (waitUntil ([&] { return service.countRequestsTo (path) > 0; })) << path;

        const auto askedAt = juce::Time::getMillisecondCounterHiRes();
        thread.signalThreadShouldExit();
        ASSERT_TRUE (thread.waitForThreadToExit (5000)) << path;

        EXPECT_LT (thread.endedAt - askedAt, maxStoppingMs) << path;
        EXPECT_FALSE (thread.succeeded) << path;
    }
}

TEST_F (DownloadThreads, OnlyAWholePresetReplacesTheOldOne)
{
    const auto file = writeFile (presetDir().getChildFile ("T/Core/Pad.fx"), "old");
    const juce::String fresh = "<Preset name='Pad'/>                              ";
    service.addPreset ("T", "Core", "Pad", fresh);

    const std::function<void()> failures[] { [&] { service.answerWith (endpoint::downloadPreset, fresh, 404); },
                                             [&] { service.answerWith (endpoint::downloadPreset, R"({"error_message":"No"})"); },
                                             [&] { service.answerWith (endpoint::downloadPreset, "<html lang='en'/>"); },
                                             [&] { service.cutOff (endpoint::downloadPreset); } };
    for (const auto& misbehave : failures)
    {
        misbehave();
        client.downloadPreset ("Pad", "T", "Core");
        ASSERT_TRUE (downloadsEnd());

        EXPECT_EQ (file.loadFileAsString(), "old");
        EXPECT_THAT (listFiles (presetDir()), ElementsAre ("T/Core/Pad.fx"));
        EXPECT_EQ (client.getNumResponses(), 0);
    }

    service.behaveNormally (endpoint::downloadPreset);
    ChangeCounter changes (client);
    client.downloadPreset ("Pad", "T", "Core");

    ASSERT_TRUE (waitUntil ([&] { return changes.count > 0 && client.getNumResponses() == 1; }));
    EXPECT_EQ (client.getResponses()[0].getDownloadedFile(), file);
    EXPECT_EQ (file.loadFileAsString(), fresh);
}

TEST_F (DownloadThreads, ACancelledDownloadLeavesNothingAndCanBeRepeated)
{
    const juce::URL link (service.addFile ("a_b.wav", "audio"));
    const auto target = getLocalFileForDownload (link);

    service.stall ("a_b.wav");
    client.download (link);
    ASSERT_TRUE (waitUntil ([&] { return service.countRequestsTo ("a_b.wav") == 1; }));
    client.download (link);

    EXPECT_TRUE (client.isDownloading (target));
    EXPECT_FALSE (client.isDownloading (target.getSiblingFile ("other.wav")));
    EXPECT_FALSE (target.exists());

    client.cancelDownload (target);
    EXPECT_FALSE (client.isDownloading());
    EXPECT_THAT (listFiles (downloadDirectory()), IsEmpty());

    service.behaveNormally ("a_b.wav");

    for (int i = 0; i < 2; ++i)
    {
        client.download (link);
        ASSERT_TRUE (downloadsEnd());
    }

    EXPECT_EQ (target.loadFileAsString(), "audio");
    EXPECT_EQ (service.countRequestsTo ("a_b.wav"), 2) << "Audio that is there is not fetched again";
}

TEST_F (DownloadThreads, MoreThanThirtyTwoWaitTheirTurn)
{
    const juce::URL link (service.addFile ("clip", "audio"));
    service.stall ("clip");

    for (int i = 0; i < 40; ++i)
        client.addDownload (link.withParameter ("n", juce::String (i)), downloadDirectory().getChildFile (juce::String (i) + ".wav"));

    ASSERT_TRUE (waitUntil ([&] { return service.countRequestsTo ("clip") >= 32 && ! client.isBusy(); }));
    EXPECT_EQ (service.countRequestsTo ("clip"), 32);

    service.behaveNormally ("clip");
    ASSERT_TRUE (downloadsEnd());
    EXPECT_THAT (listFiles (downloadDirectory()), testing::AllOf (testing::SizeIs (40), testing::Each (testing::EndsWith (".wav"))));
}
} // namespace
} // namespace tessarel::test
