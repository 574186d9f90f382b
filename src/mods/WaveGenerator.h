#pragma once

#include "mods/WaveShape.h"
#include "support/RealtimeChangeBroadcaster.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <span>

namespace tessarel
{
inline juce::String degreeSign()
{
    return juce::String::charToString (0xb0);
}

/** The waveform source of LFOs and carriers, shared between its owner and the views of it.

    The settings may be read and written on any thread, and take effect by themselves. Only render() and resetPhase() belong to the audio
    thread.
*/
class WaveGenerator final : public RealtimeChangeBroadcaster
{
public:
    std::atomic<int> waveType { sineWave };
    std::atomic<float> skew { 0.0f };             ///< -1..1
    std::atomic<float> toneOffset { 0.0f };       ///< Semitones from the wave up to its second partial.
    std::atomic<float> overtoneDepth { 0.0f };    ///< The second partial's level relative to the wave's, 0..1.
    std::atomic<float> phaseAngleTarget { 0.0f }; ///< Radians. render() glides to it.
    std::atomic<bool> hardSync { false };         ///< The second partial starts again with each cycle.
    std::atomic<bool> bandLimited { false };      ///< At audible frequencies it is band-limited in any case.

    /** The owner's to apply; the generator only keeps them with its state. */
    std::atomic<float> volume { 1.0f }, pan { 0.0f };
    std::atomic<bool> stereo { false };

    WaveShape getShape() const noexcept { return { toWaveType (waveType), skew }; }
    float getToneRatio() const noexcept { return std::exp2 (toneOffset / 12); }
    bool isMute() const noexcept { return volume <= 0.0f; }

    /** The present cycle at a phase angle, -1..1: with skew and second partial, without volume. Changes nothing. */
    float getValueAt (float angle, float unused = 1.0f) const noexcept;

    /** Radians, as of the last block. */
    float getCurrentPhase() const noexcept;
    float getPhaseIncrement() const noexcept { return phaseIncrement; }

    /** For an owner that keeps the time itself. */
    void publishPhase (double cycles, double cyclesPerSample) noexcept;

    /** Fills `output` with the next samples, without volume. */
    void render (std::span<float> output, double frequencyHz, double sampleRate) noexcept;
    void resetPhase() noexcept;

    /** A picture: one and a half cycles of `type`, from a quarter cycle before the start, in one channel of `numSamples`. It is all zeros
        until the WavetableManager has that wave's grid. Any thread but the audio thread.
    */
    void renderSnapshot (juce::AudioBuffer<float>&, int numSamples, WaveType type) const;

    /** Tells the views, and has the wave's grid loaded if anything is using the WavetableManager. Not for the audio thread. */
    void triggerRefresh();

    void saveScene (juce::ValueTree node) const;
    void loadScene (const juce::ValueTree& node);

private:
    float getBlockToneRatio() noexcept;
    double getBlockGlide (double sampleRate) noexcept;

    std::atomic<double> publishedCycles { 0.0 };
    std::atomic<float> phaseIncrement { 0.0f };

    // The audio thread's.
    double cycles = 0, toneCycles = 0;
    std::optional<double> phaseShiftCycles;
    float blockToneOffset = std::numeric_limits<float>::quiet_NaN(), blockToneRatio = 1;
    double blockGlideRate = 0, blockGlide = 1;
};
} // namespace tessarel
