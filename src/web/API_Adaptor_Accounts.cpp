// Signing in and up, and the user's profile.

#include "style/MessageWindow.h"
#include "support/Folders.h"
#include "web/API_Adaptor.h"
#include "web/CurrentUser.h"
#include "web/HttpTransport.h"
#include "web/JsonToJuce.h"
#include "web/ServiceRequest.h"

namespace tessarel
{
juce::ValueTree API_Adaptor::customer_Login (const juce::String& email, const juce::String& password)
{
    return askForTree (ServiceRequest (endpoint::login).with ("email", email).with ("password", password), true, 8000, "response");
}

juce::ValueTree API_Adaptor::loginWithGoogle (const juce::String& code, const juce::String& redirectUri)
{
    return askForTree (ServiceRequest (endpoint::googleLogin).with ("code", code).with ("redirect_uri", redirectUri), true, 8000, "tree");
}

juce::ValueTree API_Adaptor::customerRegistration (const juce::String& email, const juce::String& userName, const juce::String& password)
{
    const juce::URL url =
        ServiceRequest (endpoint::registerCustomer).with ("email", email).with ("password", password).with ("user_name", userName);

    return askForTree (url, true, 6000, "response");
}

juce::ValueTree API_Adaptor::getUserInfo (int userId, bool now)
{
    if (userId < 1)
        return {};

    return askForTree (ServiceRequest (endpoint::getUserInfo).with ("user_id", userId), now, 5000, "userData");
}

juce::ValueTree API_Adaptor::getUserInfo (const juce::String& email, bool now)
{
    return askForTree (ServiceRequest (endpoint::getUserInfo).with ("user_email", email), now, 6000, "userData");
}

juce::ValueTree API_Adaptor::getUserInfo_FromOrva (const juce::String& orvaId, const juce::String& email, bool now)
{
    const juce::URL url = ServiceRequest (endpoint::getUserInfo).with ("orva_id", orvaId).withUnlessEmpty ("user_email", email);
    return askForTree (url, now, 6000, "userData");
}

void API_Adaptor::setUserInfo (const juce::ValueTree& info)
{
    http::post (ServiceRequest (endpoint::setUserInfo).with ("user_email", currentUser::email()).withProperties (info), 3000);
}

void API_Adaptor::getUserImage (int userId)
{
    addDownload (ServiceRequest (endpoint::getProfileImage).with ("user_id", userId),
                 downloadDirectory().getChildFile ("API/Users/" + juce::String (userId) + "/profile_image"));
}

void API_Adaptor::uploadProfileImage (const juce::File& image)
{
    const auto text = http::post (ServiceRequest (endpoint::uploadProfileImage)
                                      .withFile ("profile_image", image, "image/jpeg")
                                      .with ("user_email", currentUser::get ("email", "none")),
                                  10000);
    juce::ValueTree reply ("response");

    if (! JsonToJuceReader().ReadJsonSynchronous (text, reply))
    {
        displayMessageWindow ("connection error");
        sendEmail ("ERROR", "connection error trying to upload preset");
    }
    else if (reply.hasProperty ("errorMessage") || reply.hasProperty ("error_message"))
    {
        const auto error = reply.getProperty ("errorMessage", reply["error_message"]).toString();
        displayMessageWindow (error);
        sendEmail ("ERROR", "connection error " + error);
    }
    else
    {
        displayMessageWindow ("Profile Updated");
    }
}

void API_Adaptor::sendEmail (const juce::String& subject, const juce::String& message)
{
    http::post (ServiceRequest (endpoint::sendErrorEmail).with ("subject", subject).with ("message", message), 5000);
}
} // namespace tessarel
