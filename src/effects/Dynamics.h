#pragma once

#include "dsp/HeldGain.h"
#include "support/LockFreeQueue.h"
#include "support/RunningRMS.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>

/*  What the compressor and Kurvalis share. Apart from preparation, all of it is for the audio thread. */

namespace tessarel
{
/** The lowest level that their curves and histories cover. */
inline constexpr float dynamicsFloorDb = -60;

/** Level conversions by way of base 2, which is the quickest. A level is at least -100 dB. */
inline float fastGainToDb (float gain) noexcept
{
    return 6.0205999f * std::log2 (std::max (gain, 1e-5f));
}

/** fastGainToDb for many levels at once, side by side in lanes with no library call. Within four steps of the last bit of it, and
    the same for a level that is not finite.
*/
void fastGainsToDb (std::span<const float> gains, std::span<float> levelsDb) noexcept;

inline float fastDbToGain (float levelDb) noexcept
{
    return std::exp2 (0.16609640f * levelDb);
}

/** fastDbToGain for many levels at once, in place. A loop of it needs no library call, so it runs several samples side by side. The
    result is within a step of the last bit of std::exp2's.
*/
void fastDbToGains (std::span<float> levelsDb) noexcept;

/** How much of its distance to a target a one-pole follower keeps with each sample. A time of 0 follows at once. */
double getFollowerCoefficient (double timeMs, double sampleRate) noexcept;

/** A release that lengthens with the crest factor: 20 ms for a steady level. The RMS must be above 0. */
double getAutoReleaseCoefficient (float peak, float rms, double sampleRate) noexcept;

/** getFollowerCoefficient(), worked out again only when the time or the rate moves: the exponential costs more than the rest of
    a short block, and a time seldom moves. One thread.
*/
class HeldCoefficient
{
public:
    double get (double timeMs, double sampleRate) noexcept
    {
        if (! juce::exactlyEqual (timeMs, heldMs) || ! juce::exactlyEqual (sampleRate, heldRate))
        {
            heldMs = timeMs;
            heldRate = sampleRate;
            coefficient = getFollowerCoefficient (timeMs, sampleRate);
        }

        return coefficient;
    }

private:
    double heldMs = std::numeric_limits<double>::quiet_NaN(), heldRate = 0, coefficient = 0;
};

//==============================================================================
/** A gain that starts at 0 and takes 200 ms to reach each new target. */
class GlidingGain
{
public:
    void prepare (double sampleRate) noexcept { gain.reset (sampleRate, 0.2); }

    void setTargetDb (float gainDb) noexcept { gain.setTargetValue (targetGain.fromDb (gainDb)); }

    /** Aims to restore half, in dB, of a change in level. Keeps its target while the output is silent. */
    void makeUpFor (float inputRMS, float outputRMS) noexcept;

    void applyTo (juce::AudioBuffer<float>&) noexcept;

private:
    juce::SmoothedValue<float> gain;
    HeldGain targetGain;
};

//==============================================================================
/** The streams from which an editor draws a dynamics effect's history. They flow only while the transport plays. */
class DynamicsHistory
{
public:
    static constexpr juce::Range<float> historyRateRange { 20, 2000 };

    /** Gain values per second, which the editor's zoom sets. */
    std::atomic<float> historyRate;

    /** Levels in dB, -60 to 20. The output is taken before the makeup or post gain. */
    const LockFreeQueue::Ptr inputMeterQueue { new LockFreeQueue() }, outputMeterQueue { new LockFreeQueue() };

    /** The first channel's gain in dB, -60 to 60. */
    const LockFreeQueue::Ptr gainDbQueue { new LockFreeQueue() };

protected:
    /** The levels come at one value for every `gainsPerLevel` of the gain's. */
    DynamicsHistory (float initialRate, int gainsPerLevel) : historyRate (initialRate), levelPeriods (gainsPerLevel) {}
    ~DynamicsHistory() = default;

    void prepareHistory (double sampleRate);

    /** The length of one period of historyRate, at least a sample. */
    float getHistoryPeriodSamples() const noexcept;

    void recordLevels (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output) noexcept;
    void recordGain (float gain) noexcept;

private:
    const int levelPeriods;
    double rate = 44100;
    RunningRMS inputMeter, outputMeter;
    int meterSampleCounter = 0;
};
} // namespace tessarel
