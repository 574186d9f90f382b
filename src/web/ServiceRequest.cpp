#include "web/ServiceRequest.h"

#include "web/CurrentUser.h"
#include "web/ServiceSettings.h"

namespace tessarel
{
ServiceRequest::ServiceRequest (juce::StringRef path) : url (serviceUrl (path)) {}

ServiceRequest& ServiceRequest::with (const juce::String& name, const juce::var& value)
{
    url = url.withParameter (name, value.toString());
    return *this;
}

ServiceRequest& ServiceRequest::withIf (bool condition, const juce::String& name, const juce::var& value)
{
    return condition ? with (name, value) : *this;
}

ServiceRequest& ServiceRequest::withUnlessEmpty (const juce::String& name, const juce::String& value)
{
    return withIf (value.isNotEmpty(), name, value);
}

ServiceRequest& ServiceRequest::withFile (const juce::String& name, const juce::File& file, const juce::String& mimeType)
{
    return withUpload ({ .name = name, .fileName = file.getFileName(), .mimeType = mimeType, .file = file });
}

ServiceRequest& ServiceRequest::withCopyOfFile (const juce::String& name, const juce::File& file, const juce::String& mimeType)
{
    juce::MemoryBlock content;
    std::ignore = file.loadFileAsData (content);
    return withUpload ({ .name = name, .fileName = file.getFileName(), .mimeType = mimeType, .file = file, .bytes = std::move (content) });
}

/** A second file under the same name replaces the first, and goes last. */
ServiceRequest& ServiceRequest::withUpload (http::Upload upload)
{
    std::erase_if (uploads, [&] (const http::Upload& earlier) { return earlier.name == upload.name; });
    uploads.push_back (std::move (upload));
    return *this;
}

ServiceRequest& ServiceRequest::withProperties (const juce::ValueTree& tree, const juce::StringArray& leftOut)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! leftOut.contains (name, true))
            withUnlessEmpty (name.toString(), tree[name]);

    return *this;
}

ServiceRequest& ServiceRequest::withIdentity()
{
    if (const auto email = currentUser::email(); email.isNotEmpty() && email != signedOutEmail)
        return with ("user_email", email);

    return withUnlessEmpty ("orva_id", currentUser::get ("orva_id"));
}
} // namespace tessarel
