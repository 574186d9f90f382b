#pragma once

#include <juce_core/juce_core.h>

/** The only code that touches the network on behalf of the client, and so the one place that decides what may be sent.

    Every call blocks. On a juce::Thread it is cancelled within a few tens of milliseconds when that thread is asked
    to exit.
*/
namespace tessarel::http
{
/** A file sent with a request, as one part of its form. */
struct Upload
{
    juce::String name, fileName, mimeType;
    juce::File file;                        ///< Read when the request is sent, unless its bytes were taken already.
    std::optional<juce::MemoryBlock> bytes; ///< What is sent in place of the file, when there is something.
};

/** What a post sends: the URL's parameters, then the uploads, in their order. */
struct Request
{
    Request (juce::URL address, std::vector<Upload> files = {}) : url (std::move (address)), uploads (std::move (files)) {}

    juce::URL url;
    std::vector<Upload> uploads;
};

/** Posts the parameters and files to the service. Returns the whole reply, or nothing when it did not arrive. */
juce::String post (const Request&, int timeoutMs);

/** Whether a link, which may come from a reply or a preset, may be fetched into the target. */
bool mayDownload (const juce::URL&, const juce::File& target);

using ProgressCallback = std::function<void (juce::int64 bytesDone, juce::int64 bytesInAll)>;

/** Copies what the link holds for `target` into a stream. True only for a whole body with a 2xx status. */
bool get (juce::URL, const juce::File& target, juce::OutputStream&, const ProgressCallback&);
} // namespace tessarel::http
