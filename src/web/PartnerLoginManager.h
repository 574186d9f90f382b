#pragma once

#include <juce_events/juce_events.h>

namespace tessarel
{
/** The browser's half of signing in with Google.

    It opens the authorisation page with a redirect to a port on this machine, waits there on its own thread for the
    browser to bring the code, and then sends a change message. The listener hands getCode() and getRedirectUri() to
    API_Adaptor::loginWithGoogle(). Call it on the message thread.
*/
class PartnerLoginManager final : public juce::Thread,
                                  public juce::ChangeBroadcaster
{
public:
    PartnerLoginManager();
    ~PartnerLoginManager() override;

    /** Ends any earlier attempt and starts a new one. False, with no browser opened, without a client id or a free port. */
    bool loginWithGoogle (int firstPort = defaultPort);

    /** Listens on the first free port of six, and returns it; 0 when all are taken. */
    int startListener (int firstPort);

    /** Empty until a code has come. A refusal brings none, and the listener waits on. */
    juce::String getCode() const;
    int getPort() const { return port; }
    juce::String getRedirectUri() const;

    static constexpr int defaultPort = 8080;

private:
    void run() override;
    void stopListener();
    juce::String readRequestLine (juce::StreamingSocket&) const;
    /** Empty unless the request is the redirect that answers our own, carrying a code. */
    juce::String findCode (const juce::String& requestLine) const;

    int port = defaultPort;
    juce::String state; // Proves that a redirect answers our own request. Changed only while the thread is stopped.
    std::unique_ptr<juce::StreamingSocket> socket;

    juce::CriticalSection codeLock;
    juce::String code;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PartnerLoginManager)
};
} // namespace tessarel
