#pragma once

#include "core/Blocks.h"
#include "core/Oversampler.h"
#include "core/SimpleLimiter.h"
#include "support/AudioGuard.h"
#include "support/LockFreeQueue.h"

#include <juce_dsp/juce_dsp.h>

namespace tessarel
{
class InternalPlugin;

/** Everything that happens to a block around a processor's own processing. Starred stages are the master's alone:

        input node, upsampling*, transport*, MIDI learn, modulators, the processor itself, dry/wet*, the chain*,
        the fade of a load, output node, limiter*, downsampling*

    A block longer than the prepared size is taken in pieces. process() and mixWithDry() belong to the audio thread.
*/
class alignas (64) ProcessingFrame final
{
public:
    explicit ProcessingFrame (InternalPlugin&);
    ~ProcessingFrame();

    void prepare (double hostRate, int hostBlockSize);
    void process (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void mixWithDry (juce::AudioBuffer<float>&);

    /** While the host bypasses the processor: its input, as late as the latency that the host was told of. */
    void processBypassed (juce::AudioBuffer<float>&);

    /** Any thread. juce::Time::getMillisecondCounter(), read once for every processor of the host's block that this thread is
        processing, which may be many: reading the clock costs more than a short block's work of some of them.
    */
    static juce::uint32 getBlockTime() noexcept;

    /** Since the last prepare. */
    juce::uint64 getNumBlocks() const noexcept { return numBlocks; }
    bool hasRendered() const noexcept { return numBlocks > 0; }

    /** Since the last prepare: the blocks in which the processor heard or played sound, and those of the seconds after, while
        what views show of that sound dies away. Blocks of silence beyond those are nothing new for a view to show.
    */
    juce::uint64 getNumAudibleBlocks() const noexcept { return numAudibleBlocks; }

    /** Any thread. Moves with every audible block that any processor plays; views at rest read it to know that nothing new came. */
    static juce::uint64 getNumAudibleBlocksAnywhere() noexcept { return numAudibleBlocksAnywhere.load (std::memory_order_acquire); }

    /** Any thread. Moves with every block that any processor plays, silent ones too; views that move with every block read it. */
    static juce::uint64 getNumBlocksAnywhere() noexcept { return numBlocksAnywhere.load (std::memory_order_acquire); }
    bool isFadedOut() const noexcept { return fadedOut; }

    // What every block reads comes first, with the private fields below, in two cache lines: with short blocks those are a large
    // part of a block's work.

    /** While another thread holds this, blocks pass dry: the audio thread only tries it. */
    AudioGuard renderLock;

    std::atomic<double> processingRate { 0 };

private:
    InternalPlugin& processor;
    int maxPieceSamples = 0;
    std::atomic<int> numQueuedNotes { 0 }; ///< Spares the queue a look while there are none.
    WetRamp fade { 1 };
    std::atomic<bool> fadedOut { false };
    bool oversamples = false, hasDryOfBlock = false; ///< The second: whether `dry` holds the input of the last block.
    std::atomic<int> bypassDelaySamples { 0 };       ///< Read without the lock, to spare the processors that have no ring a look.
    std::atomic<juce::uint64> numBlocks { 0 }, numAudibleBlocks { 0 };
    static inline std::atomic<juce::uint64> numAudibleBlocksAnywhere { 0 }, numBlocksAnywhere { 0 };
    juce::int64 samplesSinceSound = 0, dieAwaySamples = 0; ///< At the host's rate.
    MidiCopy pieceMidi;

public:
    std::atomic<int> processingBlockSize { 0 };
    std::atomic<float> cpuLoad { 0 };

private:
    /** Queues the notes played on the processor's keyboard for the next block. */
    struct KeyboardListener final : juce::MidiKeyboardState::Listener
    {
        explicit KeyboardListener (ProcessingFrame& owner) : frame (owner) {}
        void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
        void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

        ProcessingFrame& frame;
    };

    void prepareMaster (double hostRate);
    int getOversampling() const noexcept { return oversamples ? Oversampler::factor : 1; }

    void delayForBypass (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>* output);
    void processPieces (juce::AudioBuffer<float>&, const juce::MidiBuffer&);
    void countBlock (int numSamples, bool isAudible);
    void processAsMaster (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void processWorkingBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void render (juce::AudioBuffer<float>&, juce::MidiBuffer&);

    bool followHost();
    void handleMidi (const juce::MidiBuffer&);
    void addKeyboardNotes();
    void queueKeyboardNote (const juce::MidiMessage&);

    KeyboardListener keyboardListener { *this };

    BlockCopy dry;
    WetRamp mix { 1 };
    LockFreeQueue keyboardNotes { 256 };
    Oversampler oversampler;

    /** Always fed with the host's input, so that a bypass goes on from where processing stopped. Empty without latency. */
    juce::AudioBuffer<float> bypassRing;
    int bypassWriteIndex = 0;
    SimpleLimiter limiter;
    unsigned lastSeenTransportMove = 0;
};
} // namespace tessarel
