#include "web/PartnerLoginManager.h"

#include "support/ForeignText.h"
#include "support/Links.h"
#include "web/ServiceSettings.h"

#include <sys/random.h>

namespace tessarel
{
namespace
{
constexpr auto loopback = "127.0.0.1";
constexpr int numPortsToTry = 6;
constexpr size_t maxRequestBytes = 4095;
constexpr juce::uint32 requestTimeoutMs = 2000;
constexpr int pollMs = 50;

// The browser is told this before the service has seen the code.
constexpr std::string_view replyPage =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n"
    "<style> body {background-color: #223; color:#ccb; font-family:Inter;} </style><html><body><center><br/><br/>"
    "<h1 style='color:#ff9;'>Login Successful!</h1><p>You can close this window and return to the application.</p></center></body></html>";

/** 128 bits that nobody can guess; empty if the system has none to give. */
juce::String makeState()
{
    std::array<char, 16> bytes;
    return getentropy (bytes.data(), bytes.size()) == 0 ? juce::String::toHexString (bytes.data(), (int) bytes.size(), 0) : juce::String();
}

/** Closing a socket with unread bytes resets the connection, and the browser would lose the page. */
void discardRestOfRequest (juce::StreamingSocket& connection)
{
    std::array<char, 65536> unread;

    if (connection.waitUntilReady (true, pollMs) == 1)
        connection.read (unread.data(), (int) unread.size(), false);
}
} // namespace

PartnerLoginManager::PartnerLoginManager() : juce::Thread ("Partner Login Listener") {}

PartnerLoginManager::~PartnerLoginManager()
{
    stopListener();
}

bool PartnerLoginManager::loginWithGoogle (int firstPort)
{
    const auto clientId = getServiceSettings().googleClientId;

    if (clientId.isEmpty() || startListener (firstPort) == 0)
        return false;

    return openLink ("https://accounts.google.com/o/oauth2/v2/auth?client_id=" + clientId + "&redirect_uri=" + getRedirectUri()
                     + "&response_type=code&scope=email profile&state=" + state);
}

int PartnerLoginManager::startListener (int firstPort)
{
    stopListener();
    state = makeState();

    for (int candidate = firstPort; candidate < firstPort + numPortsToTry && state.isNotEmpty(); ++candidate)
    {
        if (auto listener = std::make_unique<juce::StreamingSocket>(); listener->createListener (candidate, loopback))
        {
            socket = std::move (listener);
            port = candidate;
            startThread();
            return port;
        }
    }

    return 0;
}

void PartnerLoginManager::stopListener()
{
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

juce::String PartnerLoginManager::getCode() const
{
    const juce::ScopedLock lock (codeLock);
    return code;
}

juce::String PartnerLoginManager::getRedirectUri() const
{
    return "http://" + juce::String (loopback) + ":" + juce::String (port);
}

void PartnerLoginManager::run()
{
    // The port is open for as long as this thread runs, and no longer.
    const auto listener = std::move (socket);

    while (! threadShouldExit())
    {
        if (listener->waitUntilReady (true, pollMs) != 1)
            continue;

        const std::unique_ptr<juce::StreamingSocket> connection (listener->waitForNextConnection());
        const auto received = connection != nullptr ? findCode (readRequestLine (*connection)) : juce::String();

        if (received.isEmpty())
            continue;

        {
            const juce::ScopedLock lock (codeLock);
            code = received;
        }

        connection->write (replyPage.data(), (int) replyPage.size());
        discardRestOfRequest (*connection);
        sendChangeMessage();
        return;
    }
}

juce::String PartnerLoginManager::readRequestLine (juce::StreamingSocket& connection) const
{
    const auto startMs = juce::Time::getMillisecondCounter();
    std::array<char, maxRequestBytes> request;
    int size = 0;

    while (size < (int) request.size() && ! threadShouldExit() && juce::Time::getMillisecondCounter() - startMs < requestTimeoutMs)
    {
        if (connection.waitUntilReady (true, pollMs) == 0)
            continue;

        const auto numRead = connection.read (request.data() + size, (int) request.size() - size, false);

        if (numRead <= 0)
            break;

        size += numRead;

        if (const auto end = std::string_view (request.data(), (size_t) size).find ('\n'); end != std::string_view::npos)
            return textFromBytes (request.data(), end);
    }

    return {};
}

juce::String PartnerLoginManager::findCode (const juce::String& requestLine) const
{
    const juce::URL target (juce::StringArray::fromTokens (requestLine, " ", {})[1]);
    const auto received = parameterOf (target, "code");

    // A refusal carries an error in place of the code: the user may still sign in from the same page.
    return parameterOf (target, "state") == state ? received : juce::String();
}
} // namespace tessarel
