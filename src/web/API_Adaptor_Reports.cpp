// What is sent without the user asking: the crash log, the usage ping, and the questions for offers and updates.

#include "support/Folders.h"
#include "web/API_Adaptor.h"
#include "web/CurrentUser.h"
#include "web/HttpTransport.h"
#include "web/ServiceRequest.h"

namespace tessarel
{
namespace
{
std::atomic<bool> uploadingCrash { false }, pinged { false };

juce::String describeOperatingSystem()
{
    return juce::SystemStats::getOperatingSystemName() + (juce::SystemStats::isOperatingSystem64Bit() ? " (64)" : " (32)");
}

http::Request crashReport (const juce::File& log)
{
    return ServiceRequest (endpoint::reportCrash)
        .with ("product_name", "API")
        .with ("version", "1")
        .with ("OS", describeOperatingSystem())
        .with ("user_email", currentUser::get ("email", signedOutEmail))
        .withFile ("crash_file", log, "text/plain");
}
} // namespace

void API_Adaptor::sendCrashLog()
{
    if (! hasService() || uploadingCrash)
        return;

    const auto log = crashLogFile();

    if (! log.existsAsFile() || uploadingCrash.exchange (true))
        return;

    lifeline = std::make_shared<Lifeline>();
    lifeline->client = this;

    // Put off, because the first client is made before the user's record has been read.
    juce::MessageManager::callAsync (
        [line = lifeline, log]
        {
            const juce::ScopedLock lock (line->lock);

            if (line->client != nullptr)
                line->client->addRequest (crashReport (log), API_CALL, log);
        });
}

void API_Adaptor::uploadCrashLog (const API_Request& request)
{
    http::post ({ request.url, request.uploads }, 4000);

    // One attempt is all that a crash gets, but being interrupted is not an attempt.
    if (! threadShouldExit())
        request.file.deleteFile();
}

void API_Adaptor::pingUsageStats (const juce::String& productName, float version)
{
    if (! hasService() || pinged.exchange (true))
        return;

    addRequest (ServiceRequest (endpoint::startSession)
                    .with ("user_email", currentUser::email())
                    .with ("product_name", productName)
                    .with ("version", juce::String (version, 2))
                    .with ("OS", describeOperatingSystem())
                    .with ("region", juce::SystemStats::getUserRegion() + " " + juce::SystemStats::getDisplayLanguage()),
                API_CALL);
}

juce::ValueTree API_Adaptor::get_PluginAPI_Ad()
{
    auto offer = askForTree (serviceUrl (endpoint::getPluginAd), true, 4000, "response");

    if (offer.hasProperty ("image_url"))
        getImage (juce::URL (offer["image_url"].toString()));

    return offer;
}

void API_Adaptor::getAllCurrentVersions()
{
    // The service files every platform's versions under this name.
    addRequest (ServiceRequest (endpoint::getCurrentVersions).with ("OS", "OSX"), API_CALL);
}
} // namespace tessarel
