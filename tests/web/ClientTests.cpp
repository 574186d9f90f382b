#include "support/Folders.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/Files.h"
#include "tests/support/StandInService.h"
#include "tests/support/Waiting.h"
#include "web/API_Adaptor.h"

#include <gmock/gmock.h>

namespace tessarel::test
{
namespace
{
struct WebClientThreads : testing::Test
{
    bool becomesIdle()
    {
        return waitUntil ([this] { return ! client.isBusy(); });
    }

    bool arrives (const char* path)
    {
        return waitUntil ([&] { return service.countRequestsTo (path) > 0; });
    }

    StandInService service;
    API_Adaptor client;
};

TEST_F (WebClientThreads, QueuesARequestOnceAndKeepsOneReplyPerPath)
{
    service.addPack ("Tessarel", "One");
    service.addPack ("Tessarel", "Two");
    EXPECT_FALSE (client.isThreadRunning());

    service.stall (endpoint::getCurrentVersions);
    client.getAllCurrentVersions();

    for (int id : { 1, 1, 2 })
        client.getPresetPackInfo (id);

    service.behaveNormally (endpoint::getCurrentVersions);
    ASSERT_TRUE (becomesIdle());

    EXPECT_EQ (service.countRequestsTo (endpoint::getPresetPack), 2);
    EXPECT_EQ (std::ranges::count_if (client.getResponses(), [] (auto& r) { return r.isFrom (endpoint::getPresetPack); }), 1);
    EXPECT_EQ (client.getMostRecentResponseOfType (serviceUrl (endpoint::getPresetPack)).tree["name"].toString(), "Two");
}

TEST_F (WebClientThreads, TheOwnerSeesEveryReplyOfAPath)
{
    struct Owner final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            ids.insert (static_cast<API_Adaptor*> (source)->getLastTree()["id"]);
        }

        std::set<int> ids;
    } owner;

    client.addChangeListener (&owner);

    for (int i = 0; i < 4; ++i)
        client.getPresetPackInfo (service.addPack ("Tessarel", juce::String (i))["id"]);

    EXPECT_TRUE (waitUntil ([&] { return owner.ids.size() == 4; }));
    client.removeChangeListener (&owner);
}

TEST_F (WebClientThreads, RepliesAgeOutAfterFiveSeconds)
{
    EXPECT_FALSE (client.getLastTree().isValid());
    const auto storedAt = client.saveResponse (serviceUrl ("a/"), "{}").time;

    for (const auto now : { storedAt - 1, storedAt + 5000 })
        client.removeOldResponses (now);

    EXPECT_EQ (client.getNumResponses(), 1);
    client.removeOldResponses (storedAt + 5001);
    EXPECT_EQ (client.getNumResponses(), 0);
}

TEST_F (WebClientThreads, ABlockingCallReturnsItsOwnReply)
{
    client.saveResponse (serviceUrl ("other/"), R"({"id":1})");
    service.answerWith ("unstored/", "file not found");
    EXPECT_EQ (client.makeAPICall (serviceUrl ("unstored/"), true).text, "file not found");
    EXPECT_EQ (client.getNumResponses(), 1);

    service.answerWith ("refused/", R"({"error_message":"No"})", 400);
    EXPECT_EQ (client.makeAPICall (serviceUrl ("refused/"), true).tree["error_message"].toString(), "No");

    service.cutOff ("cut/");
    EXPECT_EQ (client.makeAPICall (serviceUrl ("cut/"), true).text, "");
}

TEST_F (WebClientThreads, NoConnectionStoresAnEmptyReplyAndBroadcasts)
{
    // The second is a failed TLS handshake.
    for (const auto& baseUrl : { juce::String ("http://127.0.0.1:1/"), service.getBaseUrl().replace ("http:", "https:"), juce::String() })
    {
        setServiceSettings ({ .baseUrl = baseUrl });
        client.reset();
        ChangeCounter changes (client);
        client.getAllCurrentVersions();

        ASSERT_TRUE (waitUntil ([&] { return changes.count > 0; }));
        ASSERT_EQ (client.getNumResponses(), 1);
        EXPECT_TRUE (client.getResponses()[0].isFrom (endpoint::getCurrentVersions));
        EXPECT_FALSE (client.getResponses()[0].answered);
    }
}

TEST_F (WebClientThreads, DestructionCancelsAStalledUpload)
{
    service.stall (endpoint::setAudioThumbnail);
    auto uploader = std::make_unique<API_Adaptor>();
    uploader->uploadAudioThumb (1, writeFile (juce::File ("~/a.png"), "png"), false);

    ASSERT_TRUE (arrives (endpoint::setAudioThumbnail));
    EXPECT_TRUE (uploader->uploading);

    const auto start = juce::Time::getMillisecondCounter();
    uploader.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 30'000u) << "The upload's own time-out is 150 s";
}

TEST_F (WebClientThreads, ASelfDeletingClientFinishesItsWorkFirst)
{
    struct Probe final : juce::Thread::Listener
    {
        void exitSignalSent() override { destroyed = true; }
        bool destroyed = false;
    } probe;

    auto* temporary = new API_Adaptor_Deleting();
    temporary->addListener (&probe);
    temporary->getPresetPackInfo (1);
    temporary->getPresetPackInfo (2);

    ASSERT_TRUE (waitUntil ([&] { return probe.destroyed; }));
    EXPECT_EQ (service.countRequestsTo (endpoint::getPresetPack), 2);
}

TEST_F (WebClientThreads, WithoutAServiceNothingIsSentAndTheCrashLogStays)
{
    const auto link = service.addFile ("a.png", "png");
    writeFile (crashLogFile(), "stack");
    setServiceSettings ({});

    API_Adaptor offline;
    offline.pingUsageStats ("Tessarel", 9.33f);
    offline.download (juce::URL (link));
    offline.makeAPICall (juce::URL (service.getBaseUrl() + endpoint::login), true);
    EXPECT_EQ (offline.customer_Login ("a", "b").getNumProperties(), 0);
    deliverMessages();

    EXPECT_FALSE (offline.isBusy());
    EXPECT_TRUE (service.getRequests().empty());
    EXPECT_THAT (listFiles (appDir()), testing::ElementsAre ("crashLog"));
}

TEST_F (WebClientThreads, TheCrashLogAndThePingGoOncePerProcess)
{
    writeFile (crashLogFile(), "stack");
    API_Adaptor first, second;
    ASSERT_TRUE (waitUntil ([] { return ! crashLogFile().exists(); }));

    first.pingUsageStats ("Tessarel", 10.0f);
    second.pingUsageStats ("Other", 1.0f);
    ASSERT_TRUE (waitUntil ([&] { return ! first.isBusy() && ! second.isBusy(); }));

    auto requests = service.getRequests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].path, "crashlogs/report_crash/");
    EXPECT_EQ (requests[0].describeFields(), juce::String ("OS=Linux (64)&product_name=API&user_email=") + signedOutEmail
                                                 + "&version=1&crash_file=<crashLog, text/plain>");
    EXPECT_EQ (requests[0].files["crash_file"].content, "stack");
    EXPECT_EQ (requests[1].path, "usage/start_session/");
    EXPECT_THAT (requests[1].describeFields().toStdString(),
                 testing::StartsWith ("user_email=&product_name=Tessarel&version=10.00&OS=Linux (64)&region="));
}

TEST (ServiceSettings, TheBaseUrlMustKeepPasswordsPrivate)
{
    const std::pair<const char*, const char*> cases[] { { "https://example.com/api", "https://example.com/api/" },
                                                        { "http://127.0.0.1:8765/", "http://127.0.0.1:8765/" },
                                                        { "http://example.com/", "" },
                                                        { "http://127.0.0.1.example.com/", "" },
                                                        { "http://127.0.0.1:1@example.com/", "" },
                                                        { "example.com/", "" } };
    for (const auto& [given, stored] : cases)
    {
        setServiceSettings ({ .baseUrl = given });
        EXPECT_EQ (getServiceSettings().baseUrl, stored);
    }
}
} // namespace
} // namespace tessarel::test
