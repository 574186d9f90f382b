#include "core/ProcessingFrame.h"

#include "core/EffectChain.h"
#include "core/InternalPlugin.h"
#include "core/PresetTriggers.h"
#include "core/StateLoader.h"
#include "support/CircularBuffer.h"

namespace tessarel
{
namespace
{
constexpr auto fadeSeconds = 0.05;
constexpr auto mixRampSeconds = 0.005;
constexpr auto oversampleBelowHz = 96000.0;
constexpr auto minSamplesForCpuLoad = 65;

// Below any level that a meter, a scope or a spectrum shows.
constexpr auto inaudibleGain = 1.0e-6f;

// After the sound has stopped, a compressor still releases and a meter or a spectrum still falls for as long as this.
constexpr auto dieAwaySeconds = 6.0;

// How many frames this thread is inside. A library's thread-local is otherwise set up, with a heap block, the first time each thread
// touches it; this one lives in the block that every thread starts with.
[[gnu::tls_model ("initial-exec")]] thread_local int framesEntered = 0;

// The millisecond counter as it was first asked for in the host's block that this thread is in, if it has been.
[[gnu::tls_model ("initial-exec")]] thread_local std::optional<juce::uint32> blockTime;

struct FrameEntered
{
    FrameEntered() noexcept { ++framesEntered; }
    ~FrameEntered() { --framesEntered; }
    JUCE_DECLARE_NON_COPYABLE (FrameEntered)
};

/** Silences what is not a number or is far beyond any level, since one such sample would stay in every filter it meets. */
void removeWildSamples (juce::AudioBuffer<float>& buffer)
{
    constexpr auto wildLevel = 1e6f;
    const auto numSamples = (size_t) buffer.getNumSamples();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto& sample : std::span (buffer.getWritePointer (channel), numSamples))
            sample = std::abs (sample) < wildLevel ? sample : 0.0f;
}
} // namespace

ProcessingFrame::ProcessingFrame (InternalPlugin& owner) : processor (owner)
{
    limiter.setThreshold (0);
    processor.keyboardState.addListener (&keyboardListener);
}

ProcessingFrame::~ProcessingFrame()
{
    processor.keyboardState.removeListener (&keyboardListener);
}

void ProcessingFrame::prepare (double hostRate, int hostBlockSize)
{
    if (! (hostRate > 0))
        return;

    const AudioGuard::ScopedLockType lock (renderLock);
    maxPieceSamples = std::max (1, hostBlockSize);
    processor.setRateAndBufferSizeDetails (hostRate, maxPieceSamples);

    if (processor.isMasterProcessor())
        prepareMaster (hostRate);

    const auto rate = hostRate * getOversampling();
    const auto blockSize = maxPieceSamples * getOversampling();
    processingRate = processor.sharedData->sampleRate = rate;
    processingBlockSize = processor.sharedData->blockSize = blockSize;

    dry.reserve (maxBlockChannels, blockSize);
    pieceMidi.reserve();
    mix.setLength ((int) (rate * mixRampSeconds));
    fade.setLength ((int) (rate * fadeSeconds));
    fade.jumpTo (1);
    fadedOut = false;
    numBlocks = 0;
    // Nothing has sounded since, so nothing is dying away: silence from the first block on is no news to a view.
    dieAwaySamples = (juce::int64) (hostRate * dieAwaySeconds);
    samplesSinceSound = dieAwaySamples + 1;

    if (processor.chain != nullptr)
        processor.chain->prepareToPlay (rate, blockSize);

    processor.prepareToPlay_internal (rate, blockSize);
}

void ProcessingFrame::prepareMaster (double hostRate)
{
    oversamples = hostRate < oversampleBelowHz;

    if (oversamples)
        oversampler.prepare (maxPieceSamples);

    const auto latency = oversamples ? oversampler.getLatencySamples() : 0;
    processor.setLatencySamples (latency);

    // Room for the delay and one piece, so that a piece is written in before the delayed one is read out.
    bypassDelaySamples = latency;
    bypassWriteIndex = 0;
    bypassRing.setSize (maxBlockChannels, latency > 0 ? latency + std::max (1, maxPieceSamples) : 0);
    bypassRing.clear();
}

void ProcessingFrame::delayForBypass (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>* output)
{
    if (bypassDelaySamples == 0)
        return;

    const AudioGuard::ScopedAudioTry lock (renderLock);
    const auto delaySamples = bypassDelaySamples.load();

    if (! lock.isLocked() || delaySamples == 0)
        return;

    const auto ringLength = bypassRing.getNumSamples();
    const auto numChannels = std::min (input.getNumChannels(), maxBlockChannels);

    // In stretches that wrap neither where they are written nor where they are read.
    for (int start = 0; start < input.getNumSamples();)
    {
        const auto readIndex = (bypassWriteIndex + ringLength - delaySamples) % ringLength;
        const auto length =
            std::min ({ input.getNumSamples() - start, ringLength - delaySamples, ringLength - bypassWriteIndex, ringLength - readIndex });

        for (int channel = 0; channel < numChannels; ++channel)
        {
            bypassRing.copyFrom (channel, bypassWriteIndex, input, channel, start, length);

            if (output != nullptr)
                output->copyFrom (channel, start, bypassRing, channel, readIndex, length);
        }

        bypassWriteIndex = (bypassWriteIndex + length) % ringLength;
        start += length;
    }

    // Where the next block writes and reads.
    PrefetchCircularBuffer (bypassRing, bypassWriteIndex, input.getNumSamples());
    PrefetchCircularBuffer (bypassRing, (bypassWriteIndex + ringLength - delaySamples) % ringLength, input.getNumSamples());
}

void ProcessingFrame::processBypassed (juce::AudioBuffer<float>& buffer)
{
    if (processingRate != 0)
        delayForBypass (buffer, &buffer);
}

//==============================================================================
void ProcessingFrame::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (processor.sharedData->noAudioProcessing)
        return buffer.clear();

    if (processingRate == 0 || buffer.getNumSamples() == 0 || buffer.getNumChannels() == 0)
        return;

    // Setting the status register stalls the processor, and reading it takes time too: a frame inside another finds denormals off
    // already.
    std::optional<juce::ScopedNoDenormals> noDenormals;

    if (framesEntered == 0 && ! juce::FloatVectorOperations::areDenormalsDisabled())
        noDenormals.emplace();

    if (framesEntered == 0)
        blockTime.reset();

    const FrameEntered entered;
    const auto isTimed = processor.isMasterProcessor() && buffer.getNumSamples() >= minSamplesForCpuLoad;
    const auto startTicks = isTimed ? juce::Time::getHighResolutionTicks() : 0;

    if (processor.wantsDefaultPreset())
        processor.presetTriggers->blockStarted();
    delayForBypass (buffer, nullptr);
    processPieces (buffer, midi);

    if (isTimed)
    {
        const auto seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
        cpuLoad = (float) (seconds * processor.getSampleRate() / buffer.getNumSamples());
    }
}

juce::uint32 ProcessingFrame::getBlockTime() noexcept
{
    if (framesEntered == 0)
        return juce::Time::getMillisecondCounter();

    if (! blockTime)
        blockTime = juce::Time::getMillisecondCounter();

    return *blockTime;
}

void ProcessingFrame::processPieces (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    auto& transport = processor.sharedData->playHead;
    const auto isMaster = processor.isMasterProcessor();
    const auto followsHost = isMaster && followHost();
    const auto runsTransport = isMaster && ! followsHost && transport.takeTurn (lastSeenTransportMove);
    const auto numChannels = std::min (buffer.getNumChannels(), maxBlockChannels);

    for (int start = 0; start < buffer.getNumSamples(); start += maxPieceSamples)
    {
        const auto length = std::min (maxPieceSamples, buffer.getNumSamples() - start);
        const auto isLastPiece = start + length == buffer.getNumSamples();

        // Referring to a block's channels takes time, which a block that is one piece is spared.
        std::optional<juce::AudioBuffer<float>> stretch;
        auto& piece = length == buffer.getNumSamples() && numChannels == buffer.getNumChannels()
                          ? buffer
                          : stretch.emplace (buffer.getArrayOfWritePointers(), numChannels, start, length);
        auto& events = pieceMidi.copyFrom (midi, start, length, getOversampling());
        addKeyboardNotes();
        const auto isInputAudible = piece.getMagnitude (0, length) >= inaudibleGain;

        if (isMaster)
        {
            processAsMaster (piece, events);
        }
        else
        {
            processor.inputNode.processAudio (piece);
            processWorkingBlock (piece, events);
        }

        if (runsTransport || (followsHost && ! isLastPiece))
            transport.moveMarkers (length * getOversampling(), processingRate);

        countBlock (length, isInputAudible || piece.getMagnitude (0, length) >= inaudibleGain);
    }
}

void ProcessingFrame::countBlock (int numSamples, bool isAudible)
{
    // Only the audio thread counts: a plain store spares it a locked instruction.
    const auto countOne = [] (std::atomic<juce::uint64>& count)
    { count.store (count.load (std::memory_order_relaxed) + 1, std::memory_order_release); };

    countOne (numBlocks);

    // Two audio threads may lose one of each other's counts here; a reader looks only for a change, and sees the next block.
    countOne (numBlocksAnywhere);
    samplesSinceSound = isAudible ? 0 : std::min (samplesSinceSound + numSamples, dieAwaySamples + 1);

    if (samplesSinceSound > dieAwaySamples)
        return;

    countOne (numAudibleBlocks);
    countOne (numAudibleBlocksAnywhere);
}

void ProcessingFrame::processAsMaster (juce::AudioBuffer<float>& piece, juce::MidiBuffer& midi)
{
    const auto processAndLimit = [&] (juce::AudioBuffer<float>& working)
    {
        processWorkingBlock (working, midi);
        removeWildSamples (working);
        limiter.process (working);
    };

    removeWildSamples (piece);
    processor.inputNode.processAudio (piece);
    handleMidi (midi);

    if (! oversamples)
        return processAndLimit (piece);

    processAndLimit (oversampler.processUp (piece));
    oversampler.processDown (piece);
}

void ProcessingFrame::processWorkingBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    // Only a master has a chain.
    const auto isMaster = processor.isMasterProcessor();
    const auto isLoading = processor.loadingState || (isMaster && processor.chain != nullptr && processor.chain->isRestoring());

    // The dry copy is for a fade under way and for the dry/wet stage, the processor's own or, after the block, its owner's. A chain
    // slot blends in the dry signal itself, and so do most owners of embedded processors.
    const auto isHeardWhole = ! isLoading && fade.isSettledAt (1);
    hasDryOfBlock = ! isHeardWhole || isMaster || processor.appliesOwnMix || processor.isMixedByOwner;
    const auto& dryBlock = hasDryOfBlock ? dry.copyFrom (block) : block;

    if (const AudioGuard::ScopedAudioTry lock (renderLock); lock.isLocked() && ! (isLoading && fade.getCurrent() == 0))
    {
        render (block, midi);
        fade.blend (block, block, dryBlock, isLoading ? 0 : 1);
    }
    else
    {
        fade.jumpTo (0);
    }

    fadedOut.store (fade.getCurrent() == 0, std::memory_order_release);
    processor.outputNode.processAudio (block);
}

void ProcessingFrame::render (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    if (! midi.isEmpty())
    {
        processor.builtInParams.processLearntMidi (midi);
        processor.processLearntMidi (midi);
    }

    if (processor.isMasterProcessor() || processor.isChainChild)
        if (processor.hasWorkingMods.load (std::memory_order_relaxed))
            processor.modulators.processWorkingMods (block, midi);

    processor.processBlock_internal (block, midi);

    if (processor.isMasterProcessor() || processor.appliesOwnMix)
        mixWithDry (block);

    if (processor.isMasterProcessor() && processor.chain != nullptr)
    {
        processor.chain->processMidi (midi);
        processor.chain->applyEffects (block, midi);
    }
}

void ProcessingFrame::mixWithDry (juce::AudioBuffer<float>& block)
{
    if (! hasDryOfBlock || dry.get().getNumSamples() != block.getNumSamples())
        return;

    const auto target = processor.enabledParam.getParamValue() != 0 ? processor.mixParam.getParamValue() / 100 : 0.0f;

    if (! hasRendered())
        mix.jumpTo (target);

    mix.blend (block, block, dry.get(), std::clamp (target, 0.0f, 1.0f));
}

//==============================================================================
bool ProcessingFrame::followHost()
{
    auto& transport = processor.sharedData->playHead;
    const auto* host = processor.getPlayHead();

    if (processor.syncToHost && host != nullptr && host != &transport
        && processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
    {
        if (const auto position = host->getPosition())
        {
            transport.updateFromDAW (*position, getOversampling());

            // A host without a transport still gives a position, as JUCE's do without a play head, but no place in the music.
            // The transport then runs by itself, at the tempo and metre that the host told, if any.
            if (transport.hasPosition())
                return true;
        }
    }

    transport.runFree();
    return false;
}

void ProcessingFrame::handleMidi (const juce::MidiBuffer& midi)
{
    constexpr auto sixteenthsPerQuarter = 4.0;

    for (const auto event : midi)
    {
        // Making a message of anything longer would allocate.
        if (event.numBytes > 3)
            continue;

        processor.sharedData->recentMidi.add (event.data, event.numBytes);

        if (const auto message = event.getMessage(); message.isSongPositionPointer())
            processor.sharedData->playHead.setPpqPosition (message.getSongPositionPointerMidiBeat() / sixteenthsPerQuarter);
        else if (message.isProgramChange())
            processor.presetTriggers->programChanged (message.getProgramChangeNumber());
    }
}

//==============================================================================
// MidiKeyboardState's own way into a block takes a lock. A note's three bytes fit exactly into a float, and so into a queue.
void ProcessingFrame::queueKeyboardNote (const juce::MidiMessage& note)
{
    const auto* bytes = note.getRawData();
    keyboardNotes.write ((float) (bytes[0] << 16 | bytes[1] << 8 | bytes[2]));
    ++numQueuedNotes;
}

void ProcessingFrame::addKeyboardNotes()
{
    // A note that the queue dropped is counted until the queue is next read.
    if (numQueuedNotes == 0)
        return;

    numQueuedNotes = 0;

    for (auto value = 0.0f; keyboardNotes.readFrom (&value, 1) == 1;)
    {
        const auto packed = (int) value;
        const std::array bytes { (juce::uint8) (packed >> 16), (juce::uint8) (packed >> 8), (juce::uint8) packed };
        pieceMidi.add (bytes.data(), (int) bytes.size(), 0);
    }
}

void ProcessingFrame::KeyboardListener::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    frame.queueKeyboardNote (juce::MidiMessage::noteOn (channel, note, velocity));
}

void ProcessingFrame::KeyboardListener::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    frame.queueKeyboardNote (juce::MidiMessage::noteOff (channel, note, velocity));
}
} // namespace tessarel
