#pragma once

#include "web/API_Adaptor.h"

namespace tessarel
{
/** Asks the service for a user's record, and hands over only a real answer to the last question. Message thread. */
class UserInfoRequest final : private juce::ChangeListener
{
public:
    using Callback = std::function<void (const juce::ValueTree& record)>;

    explicit UserInfoRequest (Callback onRecordReceived) : onRecord (std::move (onRecordReceived)) { client.addChangeListener (this); }

    /** An id below 1 asks nothing, and only withdraws the last question. */
    void ask (int id);
    int getUserId() const noexcept { return userId; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    const Callback onRecord;
    API_Adaptor client;
    int userId = -1;
};
} // namespace tessarel
