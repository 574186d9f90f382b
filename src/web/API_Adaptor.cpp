// The request queue, the stored replies and the downloads. The endpoints are in the API_Adaptor_*.cpp files.

#include "web/API_Adaptor.h"

#include "support/ThreadStops.h"
#include "web/CurrentUser.h"
#include "web/DownloadPool.h"
#include "web/HttpTransport.h"
#include "web/JsonToJuce.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr int queuedTimeoutMs = 3000;
constexpr int blockingTimeoutMs = 5000;
constexpr int uploadTimeoutMs = 150000;
constexpr int replyLifetimeMs = 5000;

// A reply replaces the last one from its path, so the message thread gets a turn to read it before the next request.
constexpr int requestSpacingMs = 100;

API_Adaptor::Response makeResponse (const juce::URL& url, const juce::String& text)
{
    API_Adaptor::Response response { .text = text, .time = juce::Time::getMillisecondCounter(), .url = url };
    response.answered = JsonToJuceReader().ReadJsonSynchronous (text, response.tree);
    return response;
}

/** The name under which a download is filed. */
juce::File withoutUnderscores (const juce::File& target)
{
    const auto name = target.getFileName();
    return name.containsChar ('_') ? target.getSiblingFile (name.replaceCharacter ('_', ' ')) : target;
}

auto isDownloadInto (const juce::File& target)
{
    return [target] (const API_Adaptor::API_Request& request)
    { return request.type == API_Adaptor::DOWNLOAD && (target == juce::File() || withoutUnderscores (request.file) == target); };
}
} // namespace

API_Adaptor::API_Adaptor() : juce::Thread ("API connection")
{
    const auto announce = [this] (const juce::File& target, bool success)
    {
        if (success)
            store ({ .text = target.getFullPathName(), .time = juce::Time::getMillisecondCounter(), .url = juce::URL (target) });

        downloadProgress = 0;
    };

    downloads = std::make_unique<DownloadPool> (DownloadPool::Callbacks {
        .progress = [this] (int percent) { downloadProgress = percent; }, .finished = announce, .ended = [this] { sendChangeMessage(); } });
    sendCrashLog();
}

API_Adaptor::~API_Adaptor()
{
    if (lifeline != nullptr)
    {
        const juce::ScopedLock lock (lifeline->lock);
        lifeline->client = nullptr;
    }

    stopTimer();
    stopThreadWithin (*this, clientStopTimeoutMs);
    downloads.reset();
}

void API_Adaptor::setUserData (juce::ValueTree userData)
{
    currentUser::referTo (std::move (userData));
}

juce::CriticalSection& API_Adaptor::getUserDataLock()
{
    return currentUser::getLock();
}

//==============================================================================
API_Adaptor::Response API_Adaptor::makeAPICall (const http::Request& request, bool now)
{
    if (! now)
    {
        addRequest (request, API_CALL);
        return {};
    }

    auto response = saveResponse (request.url, http::post (request, blockingTimeoutMs));
    sendChangeMessage();
    return response;
}

API_Adaptor::Response API_Adaptor::staticAPICall (const juce::URL& url)
{
    return makeResponse (url, http::post (url, blockingTimeoutMs));
}

juce::ValueTree API_Adaptor::askForTree (const juce::URL& url, bool now, int timeoutMs, const juce::Identifier& type)
{
    if (now)
        return treeFromJson (http::post (url, timeoutMs), type);

    addRequest (url, API_CALL);
    return {};
}

void API_Adaptor::addRequest (const http::Request& request, RequestType type, const juce::File& file)
{
    const juce::ScopedLock lock (requestLock);
    const auto& url = request.url;

    const auto isSame = [&url] (const juce::URL& other)
    {
        return other.toString (false) == url.toString (false) && other.getParameterValues() == url.getParameterValues()
               && other.getParameterNames() == url.getParameterNames();
    };

    // A post that is on its way is answered as a queued one is, a reset of the queue meanwhile or not.
    if (std::ranges::any_of (requests, isSame, &API_Request::url) || (postBeingSent.has_value() && isSame (*postBeingSent)))
        return;

    requests.push_back ({ .url = url, .type = type, .file = file, .uploads = request.uploads });

    if (requests.size() == 1 && ! isThreadRunning())
        startThread();

    if (! isTimerRunning())
        startTimer (requestSpacingMs);
}

int API_Adaptor::getNumRequests() const
{
    const juce::ScopedLock lock (requestLock);
    return (int) requests.size();
}

bool API_Adaptor::isBusy() const
{
    const juce::ScopedLock lock (requestLock);
    return ! requests.empty() || isThreadRunning();
}

void API_Adaptor::reset()
{
    clearAllResponses();

    const juce::ScopedLock lock (requestLock);
    requests.clear();
}

//==============================================================================
void API_Adaptor::run()
{
    const auto request = takeNextPost();
    const juce::ScopeGuard sent { [this]
                                  {
                                      const juce::ScopedLock lock (requestLock);
                                      postBeingSent.reset();
                                  } };

    if (request && isEndpoint (request->url, endpoint::reportCrash))
    {
        uploadCrashLog (*request);
    }
    else if (request)
    {
        uploading = request->type == UPLOAD;
        const auto text = http::post ({ request->url, request->uploads }, uploading ? uploadTimeoutMs : queuedTimeoutMs);
        uploading = false;

        if (threadShouldExit())
            return;

        saveResponse (request->url, text);
    }

    sendChangeMessage();
}

/** Starts the downloads that stand before it in the queue; they run on by themselves. */
std::optional<API_Adaptor::API_Request> API_Adaptor::takeNextPost()
{
    const juce::ScopedLock lock (requestLock);

    while (! requests.empty() && ! threadShouldExit())
    {
        auto request = std::move (requests.front());
        requests.pop_front();

        if (request.type != DOWNLOAD)
        {
            postBeingSent = request.url;
            return request;
        }

        downloads->start (request.url, withoutUnderscores (request.file));
    }

    return {};
}

void API_Adaptor::timerCallback()
{
    if (! isThreadRunning())
        threadComplete();
}

void API_Adaptor::threadComplete()
{
    removeOldResponses();

    const juce::ScopedLock lock (requestLock);

    if (isThreadRunning())
        return;

    if (requests.empty())
        stopTimer();
    else
        startThread();
}

void API_Adaptor_Deleting::threadComplete()
{
    if (getNumRequests() > 0)
        API_Adaptor::threadComplete();
    else if (! isDownloading())
        delete this;
}

//==============================================================================
API_Adaptor::Response API_Adaptor::saveResponse (const juce::URL& url, const juce::String& text)
{
    auto response = makeResponse (url, text);

    if (! text.startsWith ("file"))
        store (response);

    return response;
}

void API_Adaptor::store (const Response& response)
{
    const auto path = response.url.toString (false);

    const juce::ScopedLock lock (responseLock);
    std::erase_if (responses, [&path] (const Response& stored) { return stored.url.toString (false) == path; });
    responses.push_back (response);
}

std::vector<API_Adaptor::Response> API_Adaptor::getResponses() const
{
    const juce::ScopedLock lock (responseLock);
    return responses;
}

int API_Adaptor::getNumResponses() const
{
    const juce::ScopedLock lock (responseLock);
    return (int) responses.size();
}

API_Adaptor::Response API_Adaptor::getMostRecentResponseOfType (const juce::URL& url) const
{
    const juce::ScopedLock lock (responseLock);

    for (const auto& stored : responses)
        if (stored.url.toString (false) == url.toString (false))
            return stored;

    return {};
}

juce::ValueTree API_Adaptor::getLastTree()
{
    const juce::ScopedLock lock (responseLock);
    removeOldResponses();
    return responses.empty() ? juce::ValueTree() : responses.back().tree;
}

void API_Adaptor::removeResponse (const Response& response)
{
    const auto address = response.url.toString (true);

    const juce::ScopedLock lock (responseLock);
    std::erase_if (responses, [&address] (const Response& stored) { return stored.url.toString (true).equalsIgnoreCase (address); });
}

void API_Adaptor::removeOldResponses (juce::uint32 nowMs)
{
    // The difference is signed because another thread may have stored a reply since `nowMs` was read.
    const auto isOld = [nowMs] (const Response& stored) { return (juce::int32) (nowMs - stored.time) > replyLifetimeMs; };

    const juce::ScopedLock lock (responseLock);
    std::erase_if (responses, isOld);
}

void API_Adaptor::clearAllResponses()
{
    const juce::ScopedLock lock (responseLock);
    responses.clear();
}

//==============================================================================
void API_Adaptor::download (const juce::URL& url)
{
    addDownload (url, getLocalFileForDownload (url));
}

void API_Adaptor::addDownload (const juce::URL& url, const juce::File& target)
{
    if (http::mayDownload (url, target) && ! isDownloading (target))
        addRequest (url, DOWNLOAD, target);
}

void API_Adaptor::getImage (const juce::URL& url)
{
    if (! check_image_downloaded (url))
        download (url);
}

void API_Adaptor::getImageAtUrl (const juce::String& url)
{
    signalThreadShouldExit();
    download (juce::URL (url));
}

bool API_Adaptor::check_image_downloaded (const juce::URL& url)
{
    return juce::URL::isProbablyAWebsiteURL (url.toString (true)) && getLocalFileForDownload (url).existsAsFile();
}

bool API_Adaptor::isDownloading (const juce::File& target) const
{
    const auto file = withoutUnderscores (target);

    const juce::ScopedLock lock (requestLock);
    return std::ranges::any_of (requests, isDownloadInto (file)) || downloads->isDownloading (file);
}

int API_Adaptor::getNumDownloads() const
{
    const juce::ScopedLock lock (requestLock);
    return (int) std::ranges::count_if (requests, isDownloadInto ({})) + downloads->getNumDownloads();
}

void API_Adaptor::cancelDownload (const juce::File& target)
{
    const auto file = withoutUnderscores (target);

    {
        const juce::ScopedLock lock (requestLock);
        std::erase_if (requests, isDownloadInto (file));
    }

    downloads->cancel (file);
}
} // namespace tessarel
