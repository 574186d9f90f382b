#pragma once

#include "core/Blocks.h"
#include "core/SimpleLimiter.h"
#include "dsp/FFTProcessor.h"
#include "dsp/FilterBand.h"
#include "effects/Dynamics.h"

namespace tessarel
{
/** "Kurvalis": dynamics by a drawn transfer curve, on the band between two crossovers. "Morph" blends two such curves, A and B.

    The editor works on the curves' nodes, under each bank's lock, and then samples them into the response tables. The audio thread
    reads only those tables.
*/
class KurvalisAP final : public InternalPlugin,
                         public DynamicsHistory
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 19;
    static constexpr int numBanks = 2;
    static constexpr int responseResolution = 1000;
    static constexpr float floorDb = dynamicsFloorDb;

    enum Param
    {
        enabled,
        mix,
        preGain,
        loCrossover,
        hiCrossover,
        morph,
        drive,
        attack,
        release,
        smooth,
        postGain,
        autoMakeup,
        autoRelease,
        usePeak
    };

    /** A point of a curve, and the shape of the segment that starts there. */
    struct ControlNode
    {
        enum CurveType
        {
            straight,
            bent
        };

        explicit ControlNode (float inputDb = floorDb, float outputDb = floorDb);

        void saveScene (juce::ValueTree) const;
        void loadScene (const juce::ValueTree&);

        MidiParam in_dB, out_dB;

        /** The bend's handle, in the segment's unit square. Only its height shapes the curve; at 0.5 that is a straight line. */
        float curve_x = 0.5f, curve_y = 0.5f;
        int curveType = bent;

        /** Only stored. */
        bool active = false;
    };

    KurvalisAP();

    const juce::String getName() const override { return "Kurvalis"; }
    void setPlayHead (juce::AudioPlayHead*) override;

    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;
    void parameterValueChanged (int index, float) override;

    //==============================================================================
    /** getValueAt() needs each in ascending order of input. */
    std::array<juce::OwnedArray<ControlNode, juce::CriticalSection>, numBanks> nodeBanks;
    void sortControlNodes();

    /** A bank's curve, with 0 for -60 dB and 1 for 0 dB on both axes. Without nodes it is the diagonal. */
    float getValueAt (float x, int bank) const;

    /** Entry 0 is for an input of -60 dB and the last for 0 dB. An entry that does not exist is ignored. */
    void setGainResponse (int bank, int index, float outputDb) noexcept;

    /** The attenuation in dB that an entry holds; 0 for one that does not exist. */
    float getGainResponse (int bank, int index) const noexcept;

    /** Samples both banks' curves into their tables. */
    void rebuildGainResponses();

    /** Any thread. The gain in dB for a linear level; `morphAmount` goes from bank A at 0 to bank B at 1. */
    float getGainTargetFor (float level, float morphAmount) const noexcept;

    /** While morphing is off, one bank is heard whole. Set both through these, which keep the preset properties "morphEnabled" and
        "bankB" and let the audio thread know.
    */
    void setMorphEnabled (bool);
    void setBankB (bool);

    //==============================================================================
    /** Leaves out what lies beyond the crossovers. */
    std::atomic<bool> bandOnly { false };

    SimpleLimiter limiter;

    /** Sees the input. */
    FFTProcessor analyser;

    /** The band's level after the gain, in dB, in step with gainDbQueue. */
    const LockFreeQueue::Ptr outputDbQueue { new LockFreeQueue() };

    /** The moving point on the curve: linear levels before and after the gain, one pair in 20 samples. */
    const LockFreeQueue::Ptr envelopeQueue { new LockFreeQueue() }, outputQueue { new LockFreeQueue() };

private:
    struct Follower
    {
        RunningRMS levelDetector;
        double envelope = 0, smoothedGain = 0;
    };

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void loadOwnParams (const juce::ValueTree& node) override
    {
        isRestoringParams = true;
        InternalPlugin::loadOwnParams (node);
    }

    void keepCrossoversApart (int movedIndex) noexcept;
    void followCrossovers() noexcept;
    void rebuildFilters() noexcept;
    void applyCurve (juce::AudioBuffer<float>& band) noexcept;
    void recordSample (const Follower&, int historyPeriod, bool isPlaying) noexcept;
    void loadBank (int bank, const juce::ValueTree& scene);

    /** The attenuation in dB, below full scale, of the output for each input level. */
    std::array<std::array<std::atomic<float>, responseResolution>, numBanks> gainResponse;
    std::atomic<bool> bankB { false }, isRestoringParams { false };

    /** Only stored. */
    std::atomic<int> midCompBy { 0 }, sideCompBy { 2 };
    std::atomic<bool> useMidSideMode { false };

    FilterBand lowBand, midBandLowPass, midBandHighPass, highBand;
    float builtLoHz = 0, builtHiHz = 0;

    BlockCopy dryCopy, lowCopy, highCopy;
    GlidingGain inputGain, driveGain, outputGain;
    std::array<Follower, 2> followers;
    int historyCounter = 0;
};
} // namespace tessarel
