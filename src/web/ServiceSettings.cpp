#include "web/ServiceSettings.h"

#include <ServiceBuildSettings.h>

namespace tessarel
{
namespace
{
bool isSafeBaseUrl (const juce::String& url)
{
    if (url.startsWith ("https://"))
        return true;

    const auto authority = url.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    const auto host = authority.upToFirstOccurrenceOf (":", false, false);
    const auto port = authority.fromFirstOccurrenceOf (":", false, false);

    return url.startsWith ("http://") && host == "127.0.0.1" && port.containsOnly ("0123456789");
}

ServiceSettings tidied (ServiceSettings settings)
{
    if (! isSafeBaseUrl (settings.baseUrl))
        settings.baseUrl.clear();
    else if (! settings.baseUrl.endsWithChar ('/'))
        settings.baseUrl += '/';

    settings.administrators.trim();
    settings.administrators.removeEmptyStrings();
    return settings;
}

struct CurrentSettings
{
    juce::CriticalSection lock;
    ServiceSettings values = tidied ({ .baseUrl = TESSAREL_SERVICE_URL,
                                       .makerSite = TESSAREL_MAKER_SITE,
                                       .googleClientId = TESSAREL_GOOGLE_CLIENT_ID,
                                       .administrators = juce::StringArray::fromTokens (TESSAREL_ADMINISTRATORS, ", ", {}) });
};

CurrentSettings& current()
{
    static CurrentSettings settings;
    return settings;
}
} // namespace

ServiceSettings getServiceSettings()
{
    const juce::ScopedLock lock (current().lock);
    return current().values;
}

void setServiceSettings (ServiceSettings settings)
{
    const juce::ScopedLock lock (current().lock);
    current().values = tidied (std::move (settings));
}

bool hasService()
{
    return getServiceSettings().baseUrl.isNotEmpty();
}

juce::URL serviceUrl (juce::StringRef path)
{
    return juce::URL::createWithoutParsing (getServiceSettings().baseUrl + path);
}

bool isEndpoint (const juce::URL& url, juce::StringRef path)
{
    return url.toString (false) == getServiceSettings().baseUrl + path;
}

juce::String parameterOf (const juce::URL& url, juce::StringRef name)
{
    return url.getParameterValues()[url.getParameterNames().indexOf (name)];
}
} // namespace tessarel
