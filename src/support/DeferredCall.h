#pragma once

#include <juce_events/juce_events.h>

namespace tessarel
{
/** Lets the audio thread ask for a call on the message thread: it sets a flag, and one shared timer turns flags into calls.

    It may be made and destroyed on any other thread. The destructor waits for a call under way, so declare it after what the call uses.
*/
class DeferredCall
{
public:
    explicit DeferredCall (std::function<void()> callback);
    ~DeferredCall();

    /** Any thread. The call follows within a display frame, once for all the requests made until then. After a second in
        which no call was asked for, the timer rests, and the first request waits up to a tenth of a second.
    */
    void request() noexcept;

private:
    struct State;
    class Dispatcher;

    juce::SharedResourcePointer<Dispatcher> dispatcher;
    const std::shared_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE (DeferredCall)
};
} // namespace tessarel
