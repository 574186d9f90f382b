#include "account/UserInfoRequest.h"

namespace tessarel
{
void UserInfoRequest::ask (int id)
{
    userId = id;
    client.getUserInfo (id, false);
}

void UserInfoRequest::changeListenerCallback (juce::ChangeBroadcaster*)
{
    for (const auto& reply : client.getResponses())
    {
        client.removeResponse (reply);

        if (parameterOf (reply.url, "user_id") == juce::String (userId) && reply.tree.getNumProperties() > 0
            && ! reply.tree.hasProperty ("error_message"))
            onRecord (reply.tree);
    }
}
} // namespace tessarel
