#include "core/StateLoader.h"

#include "core/EffectChain.h"
#include "core/InternalPlugin.h"
#include "core/ProcessingFrame.h"
#include "support/ThreadStops.h"

namespace tessarel
{
namespace
{
constexpr auto nodesType = "audioNodes";

template <typename Condition>
bool waitFor (int timeoutMs, Condition&& isMet)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! isMet())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

bool isMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}
} // namespace

StateLoader::StateLoader (InternalPlugin& owner) : Thread ("Plug Load-Save Thread"), processor (owner), loading (owner.loadingState) {}

void StateLoader::stop()
{
    // The thread waits for the fade in short turns and for the message thread's lock only until told to stop; what may take
    // long is applying a state, which it finishes. Past this the stop is reported.
    constexpr int stopTimeoutMs = 6000;
    stopThreadWithin (*this, stopTimeoutMs);
}

//==============================================================================
void StateLoader::request (const juce::ValueTree& node, bool forSession)
{
    post (node, forSession);

    if (forSession)
        applyParams (node);

    // An offline render must start with the right sound, and a fade would only be heard in it.
    const auto isSilent = ! processor.frame->hasRendered() || processor.isNonRealtime();

    if (isSilent && isMessageThread() && tryToApplyRequest())
    {
        if (processor.chain != nullptr)
            processor.chain->completeRequests();

        announce();
        return;
    }

    startLoadThread();

    if (isSilent && ! juce::MessageManager::existsAndIsLockedByCurrentThread())
        waitForLoad();
}

void StateLoader::loadNow (const juce::ValueTree& node)
{
    post (node, false);

    {
        const std::unique_lock lock (loadLock);
        applyRequest();
    }

    announce();
}

void StateLoader::post (const juce::ValueTree& node, bool paramsAreLoaded)
{
    const std::scoped_lock lock (requestLock);
    pending = { node.createCopy(), paramsAreLoaded, pending.serial + 1 };
    loading = true;
}

StateLoader::Request StateLoader::getRequest() const
{
    // A copy, since a scene may add to the node that it reads.
    const std::scoped_lock lock (requestLock);
    return { pending.node.createCopy(), pending.paramsAreLoaded, pending.serial };
}

void StateLoader::waitForLoad() const
{
    // The host's message thread may itself be waiting for our caller, so patience is short until that thread has shown life.
    constexpr auto startTimeoutMs = 1000, buildTimeoutMs = 10'000;

    if (waitFor (startTimeoutMs, [this] { return ! loading; }))
        waitFor (buildTimeoutMs, [this] { return ! processor.isLoading(); });
}

//==============================================================================
void StateLoader::startLoadThread()
{
    const std::scoped_lock lock (requestLock);

    if (std::exchange (threadIsWanted, true))
        return;

    waitForThreadToExit (-1);
    startThread();
}

bool StateLoader::keepThreadRunning()
{
    const std::scoped_lock lock (requestLock);
    threadIsWanted = loading && ! threadShouldExit();
    return threadIsWanted;
}

void StateLoader::run()
{
    while (keepThreadRunning())
    {
        waitForFade();

        if (const juce::MessageManagerLock messageLock (this); messageLock.lockWasGained() && tryToApplyRequest())
            announce();
    }
}

void StateLoader::waitForFade()
{
    const auto& frame = *processor.frame;
    const auto blockMs = 1000 * frame.processingBlockSize / std::max (1.0, frame.processingRate.load());
    const auto stalledMs = 100 + 2 * (int) blockMs;
    const auto isDone = [&] { return frame.isFadedOut() || ! frame.hasRendered() || ! loading || threadShouldExit(); };

    // The fade moves only while blocks come, and the host may have stopped calling.
    for (auto numBlocks = frame.getNumBlocks(); ! isDone(); numBlocks = frame.getNumBlocks())
        if (! waitFor (stalledMs, [&] { return isDone() || frame.getNumBlocks() != numBlocks; }))
            return;
}

//==============================================================================
/** A thread that is capturing the state or preparing the chain may need the message thread, so whoever has that must not wait for them. */
bool StateLoader::tryToApplyRequest()
{
    const std::unique_lock noCapture (loadLock, std::try_to_lock);
    const AudioGuard::ScopedTryLockType noBlocks (processor.frame->renderLock);

    if (! noCapture.owns_lock() || ! noBlocks.isLocked())
        return false;

    applyRequest();
    return true;
}

void StateLoader::applyRequest()
{
    const auto request = getRequest();

    if (! request.node.isValid())
        return;

    {
        const MasterPluginScope scope (processor.isMasterProcessor() ? &processor : processor.masterProcessor.get());
        const AudioGuard::ScopedLockType noBlocks (processor.frame->renderLock);

        processor.modulators.load (request.node);

        // Loading them a second time would undo what the host has automated since.
        if (! request.paramsAreLoaded)
            applyParams (request.node);

        processor.inputNode.loadNode (request.node.getChildWithName (nodesType));
        processor.outputNode.loadNode (request.node.getChildWithName (nodesType));
        processor.loadScene (request.node);
    }

    const std::scoped_lock lock (requestLock);

    if (pending.serial == request.serial)
    {
        pending.node = {};
        loading = false;
    }
}

void StateLoader::applyParams (const juce::ValueTree& node)
{
    processor.builtInParams.loadParams (node.getChildWithName (builtInNodeType));
    processor.loadOwnParams (node);
}

void StateLoader::announce()
{
    processor.modulators.resolveSlotLinks();
    processor.sendChangeMessage();
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true).withProgramChanged (true));
}

//==============================================================================
juce::ValueTree StateLoader::capture (bool forSession)
{
    for (;; juce::Thread::yield())
    {
        const auto request = getRequest();

        if (request.node.isValid())
            return captureRequest (request, forSession);

        // Either test fails only when a load has come in meanwhile.
        if (const std::shared_lock lock (loadLock, std::try_to_lock); lock.owns_lock())
            if (const auto node = captureProcessor (forSession); getRequest().serial == request.serial)
                return node;
    }
}

juce::ValueTree StateLoader::captureProcessor (bool forSession) const
{
    juce::ValueTree node (processor.getPlugID());
    processor.builtInParams.saveParams (node.getOrCreateChildWithName (builtInNodeType, nullptr), forSession);
    processor.saveParams (node, forSession);
    processor.inputNode.saveNode (node.getOrCreateChildWithName (nodesType, nullptr));
    processor.outputNode.saveNode (node.getOrCreateChildWithName (nodesType, nullptr));
    processor.modulators.save (node, forSession);
    processor.saveScene (node);
    return node;
}

juce::ValueTree StateLoader::captureSettings (const InternalPlugin& processor)
{
    juce::ValueTree node (processor.getPlugID());
    processor.savePresetParams (node);
    processor.builtInParams.saveParams (node.getOrCreateChildWithName (builtInNodeType, nullptr), false);
    processor.inputNode.saveNode (node.getOrCreateChildWithName (nodesType, nullptr));
    processor.outputNode.saveNode (node.getOrCreateChildWithName (nodesType, nullptr));
    return node;
}

juce::ValueTree StateLoader::captureRequest (const Request& request, bool forSession) const
{
    // An older file's node may be of another type, and a preset lacks the parameters that belong to the session.
    juce::ValueTree node (processor.getPlugID());
    node.copyPropertiesAndChildrenFrom (request.node, nullptr);

    for (const auto* param : processor.getParams())
    {
        if (param->saveKind != SaveKind::session)
            continue;

        if (const auto stored = node.getChildWithName (param->getIdentifier()); ! forSession)
            node.removeChild (stored, nullptr);
        else if (! stored.isValid())
            param->saveScene (node);
    }

    return node;
}
} // namespace tessarel
