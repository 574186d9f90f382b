#pragma once

#include "tests/support/StandInStore.h"

#include <condition_variable>
#include <thread>

namespace httplib
{
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace tessarel::test
{
/** A real HTTP server on a loopback port that plays the maker's web service.

    While it lives, it is the service of every client in the process. It records what it is sent, and can be told to
    misbehave on a path. Make it before the clients, so that it outlives them.
*/
class StandInService : public StandInStore
{
public:
    /** Port 0 takes any free one. */
    explicit StandInService (int port = 0);
    ~StandInService();

    std::vector<ServiceRequestRecord> getRequests() const;
    std::vector<ServiceRequestRecord> getRequestsTo (const juce::String& path) const;
    int countRequestsTo (const juce::String& path) const { return (int) getRequestsTo (path).size(); }
    void forgetRequests();

    /** Each of these holds for one path until behaveNormally() or another of them. */
    void answerWith (const juce::String& path, const juce::String& body, int status = 200);
    void redirect (const juce::String& path, const juce::String& location);

    /** Sends half of the body and hangs up. */
    void cutOff (const juce::String& path);

    /** Takes requests but does not answer them yet. */
    void stall (const juce::String& path);
    void behaveNormally (const juce::String& path);

    /** Makes this the signed-in user of every client, for tests that have no shared data to do so. */
    static void signIn (const juce::var& account);

private:
    struct Behaviour
    {
        std::optional<std::string> body;
        int status = 200;
        std::string location;
        bool cutsOff = false, stalls = false;
    };

    void setBehaviour (const juce::String& path, Behaviour);
    void handle (const httplib::Request&, httplib::Response&);

    mutable std::mutex mutex;
    std::condition_variable behaviourChanged;
    std::map<juce::String, Behaviour> behaviours;
    std::vector<ServiceRequestRecord> requests;
    bool stopping = false;
    juce::String previousBaseUrl;

    std::unique_ptr<httplib::Server> server;
    std::thread listener;
};
} // namespace tessarel::test
