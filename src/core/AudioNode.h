#pragma once

#include "params/MidiParam.h"
#include "support/LockFreeQueue.h"

namespace tessarel
{
/** A gain stage with meters: a processor's input or output, or a chain slot's meter.

    processAudio() belongs to the audio thread. The levels may be read on any.
*/
class AudioNode
{
    // What a resting node looks at in each block, in sixteen bytes that never straddle two cache lines; made before the parameters
    // that count their changes here, so that it outlives them.
    alignas (16) std::atomic<std::uint32_t> settingsChanges { 0 }; ///< Of volume, pan and mute.
    std::uint32_t restingChanges = 0;                              ///< The count when the node came to rest...
    std::atomic<std::int16_t> numDisplayReaders { 0 }, numMeterReaders { 0 };
    bool restsUnwatched = false; ///< ...at unity with nobody watching, since the last block.
    bool isMetering = false;     ///< Audio thread.

public:
    explicit AudioNode (const juce::String& name);

    const juce::String nodeName;
    MidiParam volumeParam, panParam, muteParam, soloParam;

    /** The samples of the left channel (of the only one, in mono), for a display, while one holds a DisplayReader. */
    const LockFreeQueue::Ptr displayQueue { new LockFreeQueue() };

    /** Held by a display for as long as it reads displayQueue. A node that nobody watches leaves its queue alone, so a
        display that comes along later starts from what the node passes then, not from what filled the queue long before.
    */
    class DisplayReader
    {
    public:
        explicit DisplayReader (AudioNode&) noexcept;
        ~DisplayReader();

    private:
        AudioNode& node;
        JUCE_DECLARE_NON_COPYABLE (DisplayReader)
    };

    /** Held by a view for as long as it shows the levels: a node that nobody watches spares itself the metering, and starts
        its meters afresh when a view comes along. Message thread.
    */
    class MeterReader
    {
    public:
        explicit MeterReader (AudioNode&) noexcept;
        ~MeterReader();

    private:
        AudioNode& node;
        const juce::WeakReference<MidiParam> nodeIsThere; ///< A view may outlive the node that it showed.
        JUCE_DECLARE_NON_COPYABLE (MeterReader)
    };

    /** Applies volume, pan and mute, ramped over the block, and feeds the meters and displays that are watched. */
    void processAudio (juce::AudioBuffer<float>& buffer)
    {
        // Most nodes rest at unity with nobody watching, which leaves nothing to do but to see that they still do: from a count of
        // their settings' changes, which spares the three parameters a look.
        if (! (restsUnwatched && settingsChanges.load (std::memory_order_acquire) == restingChanges && ! isWatched()))
            process (buffer);
    }

    /** Audio thread. Whether processAudio() would now leave every sample as it is, which only meters it. */
    bool passesUnchanged() noexcept;

    /** Whether a view shows the meters or the display. */
    bool isWatched() const noexcept
    {
        return numMeterReaders.load (std::memory_order_relaxed) > 0 || numDisplayReaders.load (std::memory_order_relaxed) > 0;
    }

    /** Audio thread. In place of processAudio(), for a node that only meters, while it is not watched. */
    void skipUnwatched() noexcept { followMeterReaders (false); }

    /** Linear, for channel 0 or 1, or their mean for -1. Any other channel gives 0, and so does every channel while no
        MeterReader is held.
    */
    float getOutputLevel (int channel) const noexcept;
    float getPeakLevel (int channel) const noexcept;

    /** Offers a key to the four parameters. Returns whether one of them took it. */
    bool handleLearntKey (const juce::KeyPress&, bool isDown);

    /** In a child of `node` named after this node. */
    void saveNode (juce::ValueTree node) const;
    void loadNode (const juce::ValueTree& node);

private:
    /** Publishes the RMS and the peak of one stretch of samples after another. */
    struct Meter
    {
        /** Independent lanes let the compiler vectorise, and are summed only once a window is full. */
        static constexpr size_t numLanes = 8;

        /** After a pass has added a stretch of `count` samples to the lanes. */
        void finishStretch (int count) noexcept;

        /** Drops the window under way and shows silence. */
        void restart() noexcept;

        std::array<float, numLanes> sumsOfSquares {}, peaks {};
        int numSummed = 0;
        std::atomic<float> rms { 0 }, peak { 0 };
    };

    /** Left, right, and any further channel. */
    using Gains = std::array<float, 3>;

    struct Settings
    {
        float volumeDb = 0, pan = 0, mute = 0;
        bool operator== (const Settings&) const = default;
    };

    /** What was summed before a view came along would stand for audio that it never showed. */
    void followMeterReaders (bool isWatched) noexcept;

    void process (juce::AudioBuffer<float>&);

    /** Works the gains out again only when a parameter has moved. */
    Gains calculateCurrentVolume() noexcept;
    float readMeters (std::atomic<float> Meter::*, int channel) const noexcept;

    /** A steady gain, a plain multiply even at 1, as JUCE's gain stages do: with denormals off that turns a denormal into 0. */
    static void scale (float* samples, int count, float gain) noexcept;

    /** In one pass: scales the samples by a steady gain, and meters what results. */
    static void scaleAndMeter (float* samples, int count, float gain, Meter&) noexcept;
    static void meterSamples (const float* samples, int count, Meter&) noexcept;

    std::optional<Settings> lastSettings;
    Gains lastGains {};
    std::optional<Gains> previousGains;
    std::array<Meter, 2> meters;
};
} // namespace tessarel
