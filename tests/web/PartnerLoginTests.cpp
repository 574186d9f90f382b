#include "support/Links.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/Waiting.h"
#include "web/PartnerLoginManager.h"
#include "web/ServiceSettings.h"

#include <gmock/gmock.h>

namespace tessarel::test
{
namespace
{
struct PartnerLoginThreads : testing::Test
{
    PartnerLoginThreads()
    {
        setServiceSettings ({ .googleClientId = "client" });
        setLinkOpener (
            [this] (const juce::String& address)
            {
                opened.add (address);
                return true;
            });

        // Tests run side by side, so each finds six ports of its own and holds them.
        for (juce::Random random; taken.size() < 6;)
        {
            if (taken.empty())
                firstPort = 10000 + random.nextInt (20000);

            if (const auto port = firstPort + (int) taken.size(); ! taken.emplace_back().createListener (port, "127.0.0.1"))
                taken.clear();
        }
    }

    juce::String state() const { return opened[opened.size() - 1].fromLastOccurrenceOf ("&state=", false, false); }

    /** Sends a request a piece at a time, and returns all that comes back. */
    juce::String send (const juce::StringArray& pieces)
    {
        juce::StreamingSocket browser;
        EXPECT_TRUE (browser.connect ("127.0.0.1", manager.getPort(), 30'000));

        for (const auto& piece : pieces)
        {
            juce::Thread::sleep (piece == pieces[0] ? 0 : 150);
            browser.write (piece.toRawUTF8(), piece.length());
        }

        std::array<char, 1024> reply {};
        browser.read (reply.data(), (int) reply.size() - 1, true);
        return reply.data();
    }

    int firstPort = 0;
    std::deque<juce::StreamingSocket> taken;
    juce::StringArray opened;
    PartnerLoginManager manager;
};

TEST_F (PartnerLoginThreads, TakesTheCodeOnlyFromItsOwnRedirect)
{
    taken[1].close();
    ChangeCounter changes (manager);
    ASSERT_TRUE (manager.loginWithGoogle (firstPort));

    EXPECT_THAT (opened[0].toStdString(),
                 testing::EndsWith (("/o/oauth2/v2/auth?client_id=client&redirect_uri=http://127.0.0.1:" + juce::String (firstPort + 1)
                                     + "&response_type=code&scope=email profile&state=" + state())
                                        .toStdString()));
    EXPECT_EQ (state().length(), 32);
    EXPECT_FALSE (juce::StreamingSocket().connect ("127.0.0.2", firstPort + 1)) << "It listens on one address only";

    for (const auto& ignored :
         juce::StringArray { "/?code=a HTTP/1.1", "/?state=wrong&code=a HTTP/1.1", "/?state=" + state() + "&error_code=a HTTP/1.1",
                             "/?error=access_denied&state=" + state() + " HTTP/1.1",
                             "/?state=" + state() + " HTTP/1.1\r\nCookie: x&code=a" })
        EXPECT_EQ (send ({ "GET " + ignored + "\r\n\r\n" }), "") << ignored;

    EXPECT_TRUE (send ({ "GET /?state=" + state() + "&code=4%2F", "ab&scope=x HTTP/1.1\r\n\r\n" }).contains ("Login Successful!"));
    ASSERT_TRUE (waitUntil ([&] { return changes.count == 1 && ! manager.isThreadRunning(); }));
    EXPECT_EQ (manager.getCode(), "4/ab");
    EXPECT_FALSE (juce::StreamingSocket().connect ("127.0.0.1", firstPort + 1));
}

TEST_F (PartnerLoginThreads, ANewSignInEndsTheOldOne)
{
    taken[0].close();
    ASSERT_TRUE (manager.loginWithGoogle (firstPort));
    const auto oldState = state();
    ASSERT_TRUE (manager.loginWithGoogle (firstPort));

    EXPECT_EQ (send ({ "GET /?code=old&state=" + oldState + " HTTP/1.1\r\n\r\n" }), "");
    send ({ "GET /?state=" + state() + "&code=new HTTP/1.1\r\n\r\n" });
    EXPECT_EQ (manager.getCode(), "new");
}

TEST_F (PartnerLoginThreads, OpensNoBrowserWithoutAPortOrAClientId)
{
    EXPECT_FALSE (manager.loginWithGoogle (firstPort));

    taken.clear();
    setServiceSettings ({});
    EXPECT_FALSE (manager.loginWithGoogle (firstPort));
    EXPECT_TRUE (opened.isEmpty());
}
} // namespace
} // namespace tessarel::test
