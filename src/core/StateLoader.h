#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <shared_mutex>

namespace tessarel
{
class InternalPlugin;

/** Turns a processor's state into a tree and back, without a click and without making the audio thread wait.

    While audio runs, a load is only requested. The frame fades to the dry signal; the load thread, which exists just for
    that long, then applies the latest request with the message thread locked, so that no editor sees half a state and the
    processor cannot be deleted meanwhile. When nothing is sounding there is no fade to wait for.

    Any thread but the audio thread may call it; isLoading() is for that one too.
*/
class StateLoader final : private juce::Thread
{
public:
    static constexpr auto builtInNodeType = "builtInParams";

    explicit StateLoader (InternalPlugin&);

    /** A host's state (`forSession`) shows in the parameters at once. */
    void request (const juce::ValueTree& node, bool forSession);

    /** Applies a state on the calling thread, in place of any that was requested. */
    void loadNow (const juce::ValueTree& node);

    /** The state that is waiting to be loaded, if there is one, or else the present one. */
    juce::ValueTree capture (bool forSession);

    /** The parameters' part of the present state as a preset keeps it: the processor's own, the built-in ones and the nodes'. */
    static juce::ValueTree captureSettings (const InternalPlugin&);

    bool isLoading() const noexcept { return loading; }

    /** Abandons what is requested, and ends the thread. */
    void stop();

private:
    struct Request
    {
        juce::ValueTree node;
        bool paramsAreLoaded = false;
        unsigned serial = 0;
    };

    void run() override;

    void post (const juce::ValueTree& node, bool paramsAreLoaded);
    Request getRequest() const;
    void startLoadThread();
    bool keepThreadRunning();
    void waitForFade();
    void waitForLoad() const;

    bool tryToApplyRequest();
    void applyRequest();
    void applyParams (const juce::ValueTree& node);
    void announce();

    juce::ValueTree captureProcessor (bool forSession) const;
    juce::ValueTree captureRequest (const Request&, bool forSession) const;

    InternalPlugin& processor;

    /** Held alone to apply a state and shared to capture one. The message thread only tries it, unless it is loading an inner processor. */
    std::shared_mutex loadLock;

    mutable std::mutex requestLock;
    Request pending; ///< Its node stays valid until it has been applied.
    bool threadIsWanted = false;
    std::atomic<bool>& loading; ///< The processor's own, which lies beside what every block reads.
};
} // namespace tessarel
