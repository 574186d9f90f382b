#pragma once

#include "core/Blocks.h"
#include "dsp/HeldGain.h"
#include "effects/CompressorGainLaw.h"
#include "effects/Dynamics.h"
#include "effects/EvennaEQAP.h"

namespace tessarel
{
/** "Compressor": a feed-forward compressor and expander with an EQ in its detector, a lookahead, and a stereo link or mid/side
    routing. Other effects embed it, and link to its parameters by index.

    Channels 3 and 4 of a block are the sidechain. The atomics are for the editor to write, and take effect with the next block.
*/
class CompressorProcessor final : public InternalPlugin,
                                  public DynamicsHistory
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 40;
    static constexpr float maxLookaheadMs = 10;

    enum Param
    {
        enabled,
        mix,
        preGain,
        threshold,
        ratio,
        attack,
        release,
        knee,
        lookahead,
        postGain,
        autoMakeup,
        sidechain,
        midSideMode, // Does nothing, but holds its index.
        stereoLink,
        autoRelease,
        usePeak,
        softClip, // Nor do these three.
        saturation,
        tanhSaturation,
        enableEQ
    };

    /** Whose gain the mid or the side signal takes. Scenes store these numbers. */
    enum Detector
    {
        midDetector,
        sideDetector,
        noDetector
    };

    CompressorProcessor();

    const juce::String getName() const override { return "Compressor"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    /** Announces the change, and with it reports the latency again. */
    void parameterValueChanged (int, float) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** A view of the static curve and the live levels, which sets the threshold and the ratio. Message thread. */
    std::unique_ptr<juce::Component> createGraph();

    void setMode (CompressorMode mode) noexcept { compressorMode = mode; }

    /** Any thread. The change in dB that a steady linear level would get; positive attenuates. */
    float getGainTargetFor (float level) const noexcept { return getGainLaw().getGainChangeDb (fastGainToDb (level)); }

    /** Any thread. By how much the audio is delayed. */
    int getLookaheadSamples() const noexcept;

    std::atomic<CompressorMode> compressorMode { CompressorMode::CompressDown };
    std::atomic<bool> useMidSideMode { false };
    std::atomic<int> midCompBy { midDetector }, sideCompBy { noDetector };

    /** Puts out what the detector hears. It is not saved. */
    std::atomic<bool> auditionSidechain { false };

    EvennaEQAP sidechainEQ;

    /** The moving point on the transfer curve: linear levels before and after the gain, one pair in 20 samples. */
    const LockFreeQueue::Ptr levelQueue { new LockFreeQueue() }, outputQueue { new LockFreeQueue() };

private:
    /** The detector's level is read once in this many samples. */
    static constexpr int chunkSamples = 16;

    struct Follower
    {
        RunningRMS levelDetector;
        double envelope = 0;
    };

    struct FollowerSettings;

    /** A level detector's figures at the end of a chunk, and the release that the chunk's envelope takes. */
    struct ChunkLevel
    {
        float rms, peak;
        double releaseCoefficient = 0;

        float get (bool usesPeak) const noexcept { return usesPeak ? peak : rms; }
    };

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    CompressorGainLaw getGainLaw() const noexcept { return { compressorMode, value (threshold), value (ratio), value (knee) }; }

    void buildDetectorSignal (const float* left, const float* right, int numSamples, bool isMidSide) noexcept;
    void calculateGainArray (bool isMidSide, bool isPlaying) noexcept;
    void measureChunks (float link, bool needsPeaks) noexcept;
    void follow (FollowerSettings&) noexcept;
    void computeGains (int channel, int start, int length, const CompressorGainLaw&) noexcept;
    void recordChunk (float level, std::span<const float> envelopes, std::span<const float> gains, const FollowerSettings&) noexcept;
    enum class ToRing
    {
        write,
        read
    };

    void delayByLookahead (juce::AudioBuffer<float>&) noexcept;
    void copyAcrossRing (juce::AudioBuffer<float>& block, int ringIndex, ToRing) noexcept;
    void applyGains (juce::AudioBuffer<float>&, bool isMidSide) const noexcept;

    juce::AudioBuffer<float> detectorBuffer, envelopes, gainArrays, lookaheadBuffer;
    std::vector<std::array<ChunkLevel, 2>> chunkLevels;
    BlockCopy delayedInput;
    int lookaheadWritePos = 0;

    std::array<Follower, 2> followers;
    HeldCoefficient attackCoefficient, releaseCoefficient;
    GlidingGain outputGain;

    int historyCounter = 0;
    float historyLevel = 0, historyGain = 0;
    HeldGain preGainLevel;
};
} // namespace tessarel
