#pragma once

#include "web/HttpTransport.h"

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
/** Builds a request, one form field after another, in the order in which they are sent; files go after all fields. */
class ServiceRequest
{
public:
    explicit ServiceRequest (juce::StringRef path);

    ServiceRequest& with (const juce::String& name, const juce::var& value);
    ServiceRequest& withIf (bool condition, const juce::String& name, const juce::var& value);
    ServiceRequest& withUnlessEmpty (const juce::String& name, const juce::String& value);
    ServiceRequest& withFile (const juce::String& name, const juce::File&, const juce::String& mimeType);

    /** The file as it is now: a request that waits in a queue sends these bytes, whatever happens to the file meanwhile. */
    ServiceRequest& withCopyOfFile (const juce::String& name, const juce::File&, const juce::String& mimeType);

    /** One field for each property that is not empty, less the names left out, in any letter case. */
    ServiceRequest& withProperties (const juce::ValueTree&, const juce::StringArray& leftOut = {});

    /** The user's e-mail address or, for a user who is not signed in with one, the partner hub's id. */
    ServiceRequest& withIdentity();

    operator http::Request() const { return { url, uploads }; }

    /** The address and fields alone: only for a request without files, which would be lost. */
    operator juce::URL() const
    {
        jassert (uploads.empty());
        return url;
    }

private:
    ServiceRequest& withUpload (http::Upload);

    juce::URL url;
    std::vector<http::Upload> uploads;
};
} // namespace tessarel
