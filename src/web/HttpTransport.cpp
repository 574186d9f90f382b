#include "web/HttpTransport.h"

#include "support/ForeignText.h"
#include "web/ServiceSettings.h"

namespace tessarel::http
{
namespace
{
constexpr int downloadTimeoutMs = 30000;
constexpr int maxRedirects = 5;
constexpr juce::int64 maxReplyBytes = 64 << 20;

/** One request, which the exit signal of the calling thread cancels. */
class Transfer final : private juce::Thread::Listener
{
public:
    Transfer (const juce::URL& url, bool isPost, int timeoutMs) : stream (url, isPost)
    {
        stream.withConnectionTimeout (timeoutMs);

        if (thread != nullptr)
            thread->addListener (this);
    }

    ~Transfer() override
    {
        if (thread != nullptr)
            thread->removeListener (this);
    }

    bool connect() { return ! isCancelled() && stream.connect (nullptr) && ! isCancelled(); }

    bool copyBodyTo (juce::OutputStream& output, juce::int64 maxBytes, const ProgressCallback& progress = {})
    {
        const auto announcedBytes = stream.getTotalLength();
        std::array<char, 16384> buffer;
        juce::int64 bytesDone = 0;

        while (const auto numRead = stream.read (buffer.data(), (int) buffer.size()))
        {
            bytesDone += numRead;

            if (numRead < 0 || bytesDone > maxBytes || isCancelled() || ! output.write (buffer.data(), (size_t) numRead))
                return false;

            if (progress != nullptr)
                progress (bytesDone, announcedBytes);
        }

        return ! isCancelled() && bytesDone >= announcedBytes && ! hasFailed();
    }

    juce::WebInputStream stream;

private:
    bool isCancelled() const { return thread != nullptr && thread->threadShouldExit(); }

    bool hasFailed() const
    {
        const juce::ScopedLock lock (cancelLock);
        return stream.isError();
    }

    void exitSignalSent() override
    {
        const juce::ScopedLock lock (cancelLock);
        stream.cancel();
    }

    juce::Thread* const thread = juce::Thread::getCurrentThread();
    juce::CriticalSection cancelLock;
};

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

juce::String post (const juce::URL& url, int timeoutMs)
{
    const auto baseUrl = getServiceSettings().baseUrl;

    if (baseUrl.isEmpty() || ! url.toString (false).startsWith (baseUrl))
        return {};

    Transfer transfer (url, true, timeoutMs);
    juce::MemoryOutputStream reply;

    return transfer.connect() && transfer.copyBodyTo (reply, maxReplyBytes) ? textFromBytes (reply.getData(), reply.getDataSize())
                                                                            : juce::String();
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
        Transfer transfer (url, false, downloadTimeoutMs);
        transfer.stream.withNumRedirectsToFollow (0);

        if (! transfer.connect())
            return false;

        const auto statusClass = transfer.stream.getStatusCode() / 100;

        if (statusClass != 3)
            return statusClass == 2 && transfer.copyBodyTo (output, std::numeric_limits<juce::int64>::max(), progress);

        url = redirectTarget (url, transfer.stream.getResponseHeaders()["Location"].trim());
    }

    return false;
}
} // namespace tessarel::http
