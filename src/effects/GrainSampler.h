#pragma once

#include "core/InternalPlugin.h"
#include "dsp/CaptureRing.h"
#include "dsp/SkipFader.h"

namespace tessarel
{
/** What the stutter and the grain effect share: a recording of the last measure, aligned to the host's bar lines, and a grain that is
    placed on a grid and cut out of it.

    A grain may be placed on any thread, and is cut on the audio thread. The public members are for any thread; positions and lengths
    are in samples of the capture.
*/
class GrainSampler : public InternalPlugin
{
public:
    enum Param
    {
        enabled,
        mix,
        grainLength,
        grainWindow,
        grainPitch,
        grainMove,
        grainPosition,
        fadeLength
    };

    static constexpr int atWritePosition = -1;

    ~GrainSampler() override { retireParams(); }

    /** How long one repetition lasts, and how much of the capture it takes in at its pitch. */
    float getRelGrainLength() const noexcept { return toSamples (param (grainLength)); }
    float getAbsGrainLength() const noexcept { return getRelGrainLength() * getPitchRatio(); }

    /** The spacing of the grid. */
    float getWinLength() const noexcept { return toSamples (param (grainWindow)); }

    bool isTriggered() const noexcept { return isOn (enabled); }

    /** Moves the grain to the grid line of a position, unless that lies inside the present grain or the grain is very short. */
    void startGrain (int position) noexcept;

    /** While it is on, starting a grain closes the gate. */
    void setGateEnabled (bool) noexcept;
    bool isGateEnabled() const noexcept { return gateEnabled; }

    void loadScene (juce::ValueTree) override { isPlacementPending = true; }
    void parameterValueChanged (int index, float normalised) override;

    CaptureRing captureBuffer;
    std::atomic<int> writePosition { 0 }, grainStart { 0 };

    /** Within the grain. */
    std::atomic<float> readPosition { 0 };

    /** The grains follow the level of the input. Like the gate, it is not saved. */
    std::atomic<bool> dynamicsEnabled { false };

    static constexpr bool showGrid = true;

protected:
    static constexpr float maxPitchRatio = 4;

    /** Adds the parameters up to "Grain Window". */
    explicit GrainSampler (INTERNAL_PLUGIN_TYPE);

    void addPitchParam (const juce::String& name, const juce::String& displayName, MusicalScales::Scale);
    void addPositionAndFade();

    void prepareToPlay_internal (double sampleRate, int blockSize) override;

    float getPitchRatio() const noexcept;

    /** Audio thread. The same, worked out again only when the pitch has moved. */
    float getBlockPitchRatio() noexcept;

    // The rest is for the audio thread.

    /** First in every block: reads the tempo's measure for the block, asks for room for it, and takes in what was made since.
        Returns whether it did: then the recordings and the grain are silent, and the grain must be cut again.
    */
    bool makeRoomForMeasure() noexcept;

    /** The length that the capture should have in this block: the measure, halved until both recordings have room for it. */
    int getMeasureSamples() const noexcept;
    int getWantedGrainSamples() const noexcept { return getWantedGrainSamples (getPitchRatio()); }
    int getWantedGrainSamples (float pitchRatio) const noexcept;

    /** Acts on what the parameters have asked for since the last block. Returns whether the grain must be cut again. */
    bool takeRequests() noexcept;

    /** Writes the block at the host's place in the measure, and copies each half that this completes into the snapshot. */
    void recInput (const juce::AudioBuffer<float>&) noexcept;

    /** Cuts the grain afresh. What was left of the old one fades out at `fadeSpeed`. */
    void cutGrain (const CaptureRing& source, float fadeSpeed) noexcept;

    /** The measure before, for a grain that the write position is passing through. */
    const CaptureRing& getSnapshot() noexcept;

    /** Both recordings at a new length: the first keeps what fits, the second leaves them silent. */
    void resizeRecordings (int numSamples) noexcept;
    void clearRecordings (int numSamples) noexcept;

    /** Refers to `grainStorage`. */
    juce::AudioBuffer<float> grainBuffer;
    SkipFader skipFader;

    std::atomic<bool> isGateOpen { true };

    /** Within what is reserved. */
    void setGrainLength (int numSamples) noexcept;

private:
    float toSamples (const MidiParam&) const noexcept;
    double getMeasurePhase() const noexcept;
    void startGrainAtPositionParam() noexcept;

    /** Copies on into the snapshot, at most `numSamples` of the half still to come, or all of it. */
    void copyIntoSnapshot (int numSamples) noexcept;
    void finishSnapshot() noexcept { copyIntoSnapshot (snapshotDue.getLength()); }

    /** Half a measure at the highest pitch, and the sample after it. */
    static int getLongestGrain (int measureSamples) noexcept;

    CaptureRing snapshotBuffer;

    /** What of the half that the capture completed last is still to be copied into the snapshot. A half is copied a piece with every
        block, well before the write position comes back to it, and not all in the block that completed it.
    */
    juce::Range<int> snapshotDue;

    GrowingStorage grainStorage;

    /** The host's measure in samples, as the block began. */
    int blockMeasure = 1;

    struct HeldPitch
    {
        float value = std::numeric_limits<float>::quiet_NaN();
        bool isInSemitones = false;
        float ratio = 1;
    } heldPitch;

    std::atomic<bool> gateEnabled { false };
    std::atomic<bool> rebuildPending { false }, restartPending { false }, isPlacementPending { false };
};
} // namespace tessarel
