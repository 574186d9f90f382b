#include "tests/support/StandInService.h"

#include "web/API_Adaptor.h"
#include "web/JsonToJuce.h"

#include <httplib.h>

namespace tessarel::test
{
namespace
{
ServiceRequestRecord recordOf (const httplib::Request& request)
{
    ServiceRequestRecord record { .method = request.method, .path = juce::String (request.path).substring (1), .target = request.target };

    for (const auto& [name, part] : request.files)
    {
        if (part.filename.empty())
            record.fields.emplace_back (name, part.content);
        else
            record.files[name] = { part.filename, part.content_type, part.content };
    }

    if (request.is_multipart_form_data())
        return record;

    const auto form = record.method == "GET" ? record.target.fromFirstOccurrenceOf ("?", false, false) : juce::String (request.body);

    for (const auto& field : juce::StringArray::fromTokens (form, "&", {}))
        record.fields.emplace_back (juce::URL::removeEscapeChars (field.upToFirstOccurrenceOf ("=", false, false)),
                                    juce::URL::removeEscapeChars (field.fromFirstOccurrenceOf ("=", false, false)));

    return record;
}

void setBaseUrl (const juce::String& url)
{
    auto settings = getServiceSettings();
    settings.baseUrl = url;
    setServiceSettings (settings);
}
} // namespace

StandInService::StandInService (int port) : server (std::make_unique<httplib::Server>())
{
    const auto handler = [this] (const httplib::Request& request, httplib::Response& response) { handle (request, response); };
    server->Get (".*", handler).Post (".*", handler).set_keep_alive_max_count (1);

    // Enough to keep a client's full set of downloads stalled.
    server->new_task_queue = [] { return new httplib::ThreadPool (40); };

    if (port == 0)
        port = server->bind_to_any_port ("127.0.0.1");
    else if (! server->bind_to_port ("127.0.0.1", port))
        port = -1;

    if (port < 0)
        throw std::runtime_error ("The stand-in service cannot open its port");

    baseUrl = "http://127.0.0.1:" + juce::String (port) + "/";
    previousBaseUrl = getServiceSettings().baseUrl;
    setBaseUrl (baseUrl);
    listener = std::thread ([this] { server->listen_after_bind(); });

    // A server that has not begun to run cannot be stopped.
    while (! server->is_running())
        std::this_thread::yield();
}

StandInService::~StandInService()
{
    setBaseUrl (previousBaseUrl);

    {
        const std::scoped_lock lock (mutex);
        stopping = true;
    }

    behaviourChanged.notify_all();
    server->stop();
    listener.join();
}

std::vector<ServiceRequestRecord> StandInService::getRequests() const
{
    const std::scoped_lock lock (mutex);
    return requests;
}

std::vector<ServiceRequestRecord> StandInService::getRequestsTo (const juce::String& path) const
{
    auto found = getRequests();
    std::erase_if (found, [&] (const auto& request) { return request.path != path; });
    return found;
}

void StandInService::forgetRequests()
{
    const std::scoped_lock lock (mutex);
    requests.clear();
}

void StandInService::answerWith (const juce::String& path, const juce::String& body, int status)
{
    setBehaviour (path, { .body = body.toStdString(), .status = status });
}

void StandInService::redirect (const juce::String& path, const juce::String& location)
{
    setBehaviour (path, { .location = location.toStdString() });
}

void StandInService::cutOff (const juce::String& path)
{
    setBehaviour (path, { .cutsOff = true });
}

void StandInService::stall (const juce::String& path)
{
    setBehaviour (path, { .stalls = true });
}

void StandInService::behaveNormally (const juce::String& path)
{
    setBehaviour (path, {});
}

void StandInService::signIn (const juce::var& account)
{
    API_Adaptor::setUserData (treeFromJson (juce::JSON::toString (account), "userData"));
}

void StandInService::setBehaviour (const juce::String& path, Behaviour behaviour)
{
    const std::scoped_lock lock (mutex);
    behaviours[path] = std::move (behaviour);
    behaviourChanged.notify_all();
}

void StandInService::handle (const httplib::Request& request, httplib::Response& response)
{
    const auto record = recordOf (request);

    std::unique_lock lock (mutex);
    requests.push_back (record);
    behaviourChanged.wait (lock, [&] { return stopping || ! behaviours[record.path].stalls; });
    const auto behaviour = behaviours[record.path];
    lock.unlock();

    if (! behaviour.location.empty())
        return response.set_redirect (behaviour.location);

    const auto body = behaviour.body ? behaviour.body : replyTo (record);
    response.status = body ? behaviour.status : 404;

    if (! body || ! behaviour.cutsOff)
        return response.set_content (body.value_or ("<html lang='en'><body>Not Found</body></html>"), "application/octet-stream");

    response.set_content_provider (body->size(), "application/octet-stream",
                                   [bytes = *body] (size_t, size_t, httplib::DataSink& sink)
                                   {
                                       sink.write (bytes.data(), bytes.size() / 2);
                                       return false;
                                   });
}
} // namespace tessarel::test
