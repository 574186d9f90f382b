#include "web/HttpTransport.h"

#include "support/ForeignText.h"
#include "web/ServiceSettings.h"

#include <curl/curl.h>

namespace tessarel::http
{
namespace
{
constexpr int downloadTimeoutMs = 30000;
constexpr int maxRedirects = 5;
constexpr juce::int64 maxReplyBytes = 64 << 20;

/** One exchange with a server on libcurl, cancelled within one short wait once the calling thread is asked to exit.

    JUCE's own stream on Linux notices a cancellation only when its wait for the socket ends, which can take a second;
    this one waits in slices of `waitSliceMs` and checks the exit signal between them. It asks libcurl for the same
    request that JUCE's stream makes: the same agent, time-outs, headers and body.
*/
class Transfer final
{
public:
    using BodySink = std::function<bool (const char*, size_t)>;

    Transfer (const juce::String& address, int timeoutMs, int redirectsToFollow)
    {
        static const auto initialised = curl_global_init (CURL_GLOBAL_DEFAULT);
        std::ignore = initialised;

        easy = curl_easy_init();

        if (easy == nullptr)
            return;

        const auto* version = curl_version_info (CURLVERSION_NOW);
        const auto timeoutSeconds = ((long) timeoutMs + 999) / 1000;

        userAgent = juce::String ("curl/") + version->version;
        url = address;

        curl_easy_setopt (easy, CURLOPT_URL, url.toRawUTF8());
        curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt (easy, CURLOPT_USERAGENT, userAgent.toRawUTF8());
        curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, redirectsToFollow > 0 ? 1L : 0L);
        curl_easy_setopt (easy, CURLOPT_MAXREDIRS, (long) redirectsToFollow);
        curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt (easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt (easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt (easy, CURLOPT_HEADERDATA, this);

        if (timeoutMs > 0)
        {
            curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
            curl_easy_setopt (easy, CURLOPT_LOW_SPEED_LIMIT, 100L);
            curl_easy_setopt (easy, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
        }
    }

    ~Transfer()
    {
        if (easy != nullptr)
            curl_easy_cleanup (easy);

        if (headerList != nullptr)
            curl_slist_free_all (headerList);
    }

    /** Sends the body with the headers that describe it, one "Name: value" a line. */
    void withBody (juce::MemoryBlock content, const juce::String& headers)
    {
        body = std::move (content);

        for (const auto& line : juce::StringArray::fromLines (headers))
            if (line.isNotEmpty())
                headerList = curl_slist_append (headerList, line.toRawUTF8());

        curl_easy_setopt (easy, CURLOPT_POST, 1L);
        curl_easy_setopt (easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t) body.getSize());
        curl_easy_setopt (easy, CURLOPT_READFUNCTION, &Transfer::onUpload);
        curl_easy_setopt (easy, CURLOPT_READDATA, this);
        curl_easy_setopt (easy, CURLOPT_HTTPHEADER, headerList);
    }

    /** Runs the exchange to its end, handing each piece of the body to the sink; false when the sink refuses one. */
    bool run (BodySink sinkToUse)
    {
        sink = std::move (sinkToUse);

        if (easy == nullptr || isCancelled())
            return false;

        const auto multi = std::unique_ptr<CURLM, decltype (&curl_multi_cleanup)> (curl_multi_init(), &curl_multi_cleanup);

        if (multi == nullptr || curl_multi_add_handle (multi.get(), easy) != CURLM_OK)
            return false;

        auto result = CURLE_ABORTED_BY_CALLBACK;

        for (int running = 1; running > 0 && ! isCancelled();)
        {
            if (curl_multi_perform (multi.get(), &running) != CURLM_OK
                || (running > 0 && curl_multi_poll (multi.get(), nullptr, 0, waitSliceMs, nullptr) != CURLM_OK))
                break;

            int messagesLeft = 0;

            while (const auto* message = curl_multi_info_read (multi.get(), &messagesLeft))
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
        }

        curl_multi_remove_handle (multi.get(), easy);
        return result == CURLE_OK && ! isCancelled();
    }

    /** The status of the last response, once its headers have come. */
    int getStatusCode() const
    {
        long status = 0;
        curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &status);
        return (int) status;
    }

    /** The length that the response announces, or -1. */
    juce::int64 getAnnouncedLength() const
    {
        curl_off_t length = -1;
        curl_easy_getinfo (easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return (juce::int64) length;
    }

    juce::StringPairArray responseHeaders;

private:
    /** Short enough that a stop is seen at once, long enough that a waiting transfer costs nothing. */
    static constexpr int waitSliceMs = 20;

    bool isCancelled() const { return thread != nullptr && thread->threadShouldExit(); }

    static size_t onBody (char* data, size_t size, size_t count, void* self)
    {
        const auto bytes = size * count;
        auto& transfer = *static_cast<Transfer*> (self);
        return transfer.sink == nullptr || transfer.sink (data, bytes) ? bytes : 0;
    }

    static size_t onUpload (char* destination, size_t size, size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*> (self);
        const auto bytes = std::min (size * count, transfer.body.getSize() - transfer.bodyBytesSent);
        std::memcpy (destination, juce::addBytesToPointer (transfer.body.getData(), transfer.bodyBytesSent), bytes);
        transfer.bodyBytesSent += bytes;
        return bytes;
    }

    static size_t onHeader (char* data, size_t size, size_t count, void* self)
    {
        const auto bytes = size * count;
        auto& headers = static_cast<Transfer*> (self)->responseHeaders;
        const auto line = juce::String::fromUTF8 (data, (int) bytes);

        // Each response of a redirect or an interim "100 Continue" starts afresh.
        if (! line.containsChar (':') && line.startsWithIgnoreCase ("HTTP/"))
            headers.clear();
        else if (line.containsChar (':'))
            headers.set (line.upToFirstOccurrenceOf (":", false, false).trim(), line.fromFirstOccurrenceOf (":", false, false).trim());

        return bytes;
    }

    juce::Thread* const thread = juce::Thread::getCurrentThread();
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    juce::String url, userAgent;
    juce::MemoryBlock body;
    size_t bodyBytesSent = 0;
    BodySink sink;

    JUCE_DECLARE_NON_COPYABLE (Transfer)
};

/** The parameters as JUCE writes them into a form: escaped, joined with '&'. */
juce::String formOf (const juce::URL& url)
{
    return url.getQueryString().fromFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
}

/** The form of a request with files, as the service has always received it: one part for each parameter, in order,
    then one for each file, each closed by the boundary.
*/
juce::MemoryBlock multipartFormOf (const Request& request, const juce::String& boundary)
{
    juce::MemoryBlock body;
    juce::MemoryOutputStream out (body, false);
    const auto& names = request.url.getParameterNames();
    const auto& values = request.url.getParameterValues();

    out << "--" << boundary;

    for (int i = 0; i < names.size(); ++i)
        out << "\r\nContent-Disposition: form-data; name=\"" << names[i] << "\"\r\n\r\n" << values[i] << "\r\n--" << boundary;

    for (const auto& upload : request.uploads)
    {
        out << "\r\nContent-Disposition: form-data; name=\"" << upload.name << "\"; filename=\"" << upload.fileName << "\"\r\n";

        if (upload.mimeType.isNotEmpty())
            out << "Content-Type: " << upload.mimeType << "\r\n";

        out << "Content-Transfer-Encoding: binary\r\n\r\n";

        if (upload.bytes.has_value())
            out << *upload.bytes;
        else
            out << upload.file;

        out << "\r\n--" << boundary;
    }

    out << "--\r\n";
    out.flush();
    return body;
}

/** "scheme://host:port/" */
juce::String originOf (const juce::String& url)
{
    const auto endOfHost = url.indexOfChar (url.indexOf ("://") + 3, '/');
    return (endOfHost < 0 ? url : url.substring (0, endOfHost)) + "/";
}

juce::URL redirectTarget (const juce::URL& from, const juce::String& location)
{
    const auto address = from.toString (false);

    // Left unparsed, because a signed link must go out exactly as it came.
    if (location.startsWith ("//"))
        return juce::URL::createWithoutParsing (from.getScheme() + ":" + location);

    if (location.startsWithChar ('/'))
        return juce::URL::createWithoutParsing (originOf (address) + location.substring (1));

    if (location.upToFirstOccurrenceOf ("/", false, false).endsWithChar (':'))
        return juce::URL::createWithoutParsing (location);

    return juce::URL::createWithoutParsing (address.upToLastOccurrenceOf ("/", true, false) + location);
}
} // namespace

juce::String post (const Request& request, int timeoutMs)
{
    const auto baseUrl = getServiceSettings().baseUrl;
    const auto& url = request.url;

    if (baseUrl.isEmpty() || ! url.toString (false).startsWith (baseUrl))
        return {};

    Transfer transfer (url.toString (false), timeoutMs, maxRedirects);

    if (request.uploads.empty())
    {
        const auto form = formOf (url);
        transfer.withBody (juce::MemoryBlock (form.toRawUTF8(), form.getNumBytesAsUTF8()),
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-length: "
                               + juce::String ((int) form.getNumBytesAsUTF8()));
    }
    else
    {
        const auto boundary = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
        transfer.withBody (multipartFormOf (request, boundary), "Content-Type: multipart/form-data; boundary=" + boundary);
    }

    juce::MemoryOutputStream reply;
    const auto received =
        transfer.run ([&] (const char* data, size_t size)
                      { return (juce::int64) (reply.getDataSize() + size) <= maxReplyBytes && reply.write (data, size); });

    return received ? textFromBytes (reply.getData(), reply.getDataSize()) : juce::String();
}

bool mayDownload (const juce::URL& url, const juce::File& target)
{
    const auto baseUrl = getServiceSettings().baseUrl;
    const auto link = url.toString (false);

    if (baseUrl.isEmpty() || target == juce::File())
        return false;

    if (link.startsWithIgnoreCase ("https://"))
        return true;

    // An archive gets unpacked, so it must not be open to tampering on its way.
    return link.startsWithIgnoreCase (target.hasFileExtension ("zip") ? originOf (baseUrl) : juce::String ("http://"));
}

bool get (juce::URL url, const juce::File& target, juce::OutputStream& output, const ProgressCallback& progress)
{
    // Redirects are followed here, so that each one is held to the same rules as the link itself.
    for (int hop = 0; hop <= maxRedirects && mayDownload (url, target); ++hop)
    {
        Transfer transfer (url.toString (true), downloadTimeoutMs, 0);
        juce::int64 bytesDone = 0;
        bool wrote = true;

        // Only a 2xx body is kept; anything else is cut off once its headers have come.
        const auto received = transfer.run (
            [&] (const char* data, size_t size)
            {
                if (transfer.getStatusCode() / 100 != 2)
                    return false;

                bytesDone += (juce::int64) size;
                wrote = output.write (data, size);

                if (wrote && progress != nullptr)
                    progress (bytesDone, transfer.getAnnouncedLength());

                return wrote;
            });

        const auto statusClass = transfer.getStatusCode() / 100;

        if (statusClass == 2)
            return received;

        if (statusClass != 3 || ! wrote)
            return false;

        url = redirectTarget (url, transfer.responseHeaders["Location"].trim());
    }

    return false;
}
} // namespace tessarel::http
