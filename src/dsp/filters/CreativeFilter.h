#pragma once

#include "dsp/filters/FilterTopology.h"

#include <juce_graphics/juce_graphics.h>
#include <mutex>

namespace tessarel
{
class StageChain;

/** A stereo filter that runs any of the models, ramps their four parameters and crossfades when the model changes.

    The setters only record a wish, which the audio thread takes up at the start of its next block, so any thread
    may call them. Models are built and freed by setTopology() and prepare(), never while processing. The queries
    are answered by a model of their own, and so describe what has been asked for whether or not audio is running.
*/
class CreativeFilter
{
public:
    CreativeFilter();
    ~CreativeFilter();

    /** A number that names no model gives a CleanSVF. */
    static std::unique_ptr<FilterTopology> createTopology (FilterTopologyType);

    /** Not while processing. Ends ramps and fades at their targets. */
    void prepare (const juce::dsp::ProcessSpec&);

    //==============================================================================
    /** Not on the audio thread. Numbers above the last model are ignored. */
    void setTopology (FilterTopologyType);

    /** A new filter reports a peak, but is a low-pass until its type or its model is first set. */
    void setFilterType (FilterType) noexcept;

    void setCutoff (float cutoffHz) noexcept { setTarget (cutoff, clampCutoff (cutoffHz)); }
    void setResonance (float value) noexcept { setTarget (resonance, value); }
    void setDrive (float value) noexcept { setTarget (drive, value); }
    void setOrder (float value) noexcept { setTarget (order, value); }

    /** Cutoff, resonance, drive and order. */
    using Values = std::array<float, FilterTopology::numParams>;

    /** Where the controls that an owner sets the four targets from count their changes (MidiParam::countChangesIn()). */
    std::atomic<std::uint32_t>* getControlCounter() noexcept { return &controlChanges; }

    /** Audio thread. Sets the four targets to `readControls()`, as the setters do. A call that finds the controls' count of changes
        where the last call found it, and the targets as that call set them, has nothing to set, and leaves the controls unread.
    */
    template <typename ReadControls>
    void followControls (ReadControls&& readControls) noexcept
    {
        // Setting the targets again would change nothing while no control and no target has moved since they were set.
        const Followed seen { controlChanges.load (std::memory_order_acquire), targetChanges.load (std::memory_order_acquire) };

        if (hasFollowed && seen.controlChanges == followed.controlChanges && seen.targetChanges == followed.targetChanges)
            return;

        const Values values = readControls();
        const auto numWritten = setTarget (cutoff, clampCutoff (values[cutoff])) + setTarget (resonance, values[resonance])
                                + setTarget (drive, values[drive]) + setTarget (order, values[order]);

        // A target that another thread wrote meanwhile counts too, and so is set again in the next block.
        followed = { seen.controlChanges, seen.targetChanges + std::uint32_t (numWritten) };
        hasFollowed = true;
    }

    /** The next block starts from silence. */
    void reset() noexcept { resetPending = true; }

    /** The model last asked for, which may still be waiting for the audio thread. */
    FilterTopologyType getTopology() const noexcept { return topology; }
    FilterType getFilterType() const noexcept { return filterType; }
    float getOrder() const noexcept { return targets[order]; }

    //==============================================================================
    /** Audio thread. Filters the first two channels in place. */
    void process (const juce::dsp::ProcessContextReplacing<float>&) noexcept;

    /** Audio thread. Filters one channel, of any length, with the left model. */
    void processMono (float* samples, int count) noexcept;

    /** Audio thread. Starts a stereo block as process() does and, when the models would then run the whole of it at rest (no
        crossfade, no ramp), queues them on the chain to filter it together with the filters around them. When it returns false
        the block is for process(), as ever.
    */
    bool joinChain (StageChain&) noexcept;

    /** Audio thread. As process() on each filter with its block, but two filters that are both settled on the same clean
        cascade share one pass over the samples.
    */
    static void processInStep (CreativeFilter& first, const juce::dsp::AudioBlock<float>& firstBlock, CreativeFilter& second,
                               const juce::dsp::AudioBlock<float>& secondBlock) noexcept;

    /** Audio thread. Whether a parameter is still on its way to its target. */
    bool isRamping() const noexcept { return countMovingRamps() > 0; }

    //==============================================================================
    /** Not on the audio thread. */
    float getMagnitudeForFrequency (float frequencyHz, float sampleRate) const;
    FilterTopology::ParamMeta getParamMeta (int index) const;
    juce::String getParamName (int index) const { return getParamMeta (index).name; }
    bool supportsMorphTypes() const;

    //==============================================================================
    /** Set whenever a setter changes something; cleared by whoever redraws the response. */
    std::atomic<bool> responseDirty { true };

    /** The extremes found between points index - 1 and index of a response. */
    struct ResponsePeak
    {
        int index;
        float minMagnitude, maxMagnitude, minFrequency, maxFrequency;
    };

    /** The owner's drawing of the response. Message thread. */
    juce::Array<double> response;
    juce::Array<ResponsePeak> responsePeaks;
    juce::Path responsePath;
    juce::Colour colour = juce::Colours::orange;

    /** For an owner that uses the filter as a band of an equaliser. The filter itself reads none of them. They open the line that
        a settled block reads.
    */
    alignas (64) std::atomic<bool> set { false };
    std::atomic<bool> enabled { false }, use_L { true }, use_R { true };

private:
    enum Param : size_t
    {
        cutoff,
        resonance,
        drive,
        order
    };

    struct StereoModel;

    /** The model that answers queries, and what it was last told. */
    struct QueryModel
    {
        std::unique_ptr<FilterTopology> model;
        FilterTopologyType topology {};
        std::optional<std::tuple<float, FilterType, Values>> settings;
    };

    static float clampCutoff (float cutoffHz) noexcept { return std::clamp (cutoffHz, 20.0f, 20000.0f); }

    /** Most blocks ask for what they asked for before, which costs only the look. Returns whether the target was written. */
    bool setTarget (Param param, float value) noexcept
    {
        return ! juce::exactlyEqual (targets[param].load(), value) && setNewTarget (param, value);
    }

    bool setNewTarget (Param, float) noexcept;
    Values getTargets() const noexcept;
    FilterTopology& getQueryModel() const;
    void freeRetiredModels();

    void takeRequests() noexcept;
    void swapTo (std::unique_ptr<StereoModel>) noexcept;
    void retire (std::unique_ptr<StereoModel>) noexcept;
    int countMovingRamps() const noexcept;
    void stepRamps() noexcept;
    void settleModels() noexcept;

    /** Neither crossfading nor ramping. */
    bool isSettled() const noexcept { return outgoing == nullptr && ! isRamping(); }

    // Once takeRequests() has run.
    void processTaken (const juce::dsp::AudioBlock<float>&) noexcept;
    void processMonoTaken (float* samples, int count) noexcept;

    template <size_t numChannels>
    void processChannels (std::array<float*, numChannels>, size_t numSamples) noexcept;

    // What a settled block reads, after the owner's flags: 56 bytes, so that the ramps' countdowns fill the next line.
    std::atomic<bool> typePending { false }, resetPending { false };
    std::atomic<bool> targetsPending { true }; ///< Set after a target is written, so that the ramps follow it.
    bool hasFollowed = false;                  ///< The audio thread's, as `followed` is.
    std::atomic<std::uint32_t> controlChanges { 0 };
    std::atomic<std::uint32_t> targetChanges { 0 }; ///< Counts every write of a target, after it.

    /** The counts as they stood once followControls() had set the targets, its own writes included. */
    struct Followed
    {
        std::uint32_t controlChanges = 0, targetChanges = 0;
    };

    Followed followed;
    std::atomic<StereoModel*> pending { nullptr }; ///< A model on its way to the audio thread, which owns it.

    // The audio thread's.
    std::unique_ptr<StereoModel> outgoing;
    std::array<CleanSVF*, 2> cascades {}; // of the current model
    std::array<juce::SmoothedValue<float>, FilterTopology::numParams> ramps;
    std::unique_ptr<StereoModel> current;
    Values lastPushed {};
    float fadeProgress = 1, fadeStep = 1;

    // What has been asked for.
    std::atomic<FilterTopologyType> topology { defaultFilterTopology };
    std::atomic<FilterType> filterType { FilterType::peak };
    std::array<std::atomic<float>, FilterTopology::numParams> targets { 1000.0f, 0.707f, 1.0f, 1.0f };

    std::atomic<StereoModel*> retired { nullptr }; ///< Models on their way back, in a list.

    // Every other thread's.
    mutable std::mutex controlLock;
    juce::dsp::ProcessSpec spec { 44100, 512, 2 };
    mutable QueryModel query;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreativeFilter)
};

} // namespace tessarel
