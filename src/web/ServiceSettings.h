#pragma once

#include <juce_core/juce_core.h>

namespace tessarel
{
/** Where the maker's web service is. The values start as the build gave them, which by default is all empty.
    Everything here may be called from any thread. */
struct ServiceSettings
{
    juce::String baseUrl;   ///< https, or http on 127.0.0.1. While it is empty nothing is ever sent.
    juce::String makerSite; ///< The maker's home page, for links in menus and panels.
    juce::String googleClientId;
    juce::StringArray administrators; ///< E-mail addresses.
};

ServiceSettings getServiceSettings();

/** A base URL gains its closing "/". One that would carry passwords in the clear is stored as empty. */
void setServiceSettings (ServiceSettings);

bool hasService();

/** The URL of a request path, such as endpoint::login. */
juce::URL serviceUrl (juce::StringRef path);

/** True when the URL, without its parameters, is that of the request path. */
bool isEndpoint (const juce::URL&, juce::StringRef path);

/** Empty when the URL has no such parameter. */
juce::String parameterOf (const juce::URL&, juce::StringRef name);

/** Stands for the e-mail address of a user who is not signed in. */
inline constexpr auto signedOutEmail = "not-signed-in@tessarel.invalid";
} // namespace tessarel
