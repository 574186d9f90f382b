#pragma once

#include <juce_core/juce_core.h>

/** The only code that touches the network on behalf of the client, and so the one place that decides what may be sent.

    Every call blocks. On a juce::Thread it is cancelled when that thread is asked to exit: within a few tens of
    milliseconds, or, for a request that uploads files, within a second.
*/
namespace tessarel::http
{
/** Posts the URL's parameters and files to the service. Returns the whole reply, or nothing when it did not arrive. */
juce::String post (const juce::URL&, int timeoutMs);

/** Whether a link, which may come from a reply or a preset, may be fetched into the target. */
bool mayDownload (const juce::URL&, const juce::File& target);

using ProgressCallback = std::function<void (juce::int64 bytesDone, juce::int64 bytesInAll)>;

/** Copies what the link holds for `target` into a stream. True only for a whole body with a 2xx status. */
bool get (juce::URL, const juce::File& target, juce::OutputStream&, const ProgressCallback&);
} // namespace tessarel::http
