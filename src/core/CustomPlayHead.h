#pragma once

#include "mods/ModContext.h"

namespace tessarel
{
/** The transport that every processor and display of the process reads: the host's, or a free-running one.

    Only master processors move it, each from its own audio thread; any thread may read it. Nobody waits, so a reader
    may see fields of two successive blocks together.
*/
class CustomPlayHead final : public juce::AudioPlayHead
{
public:
    static constexpr double defaultBpm = 120;

    /** Has the tempo, the time signature and the position only when they are known. */
    PositionInfo getPositionInfo() const noexcept;
    juce::Optional<PositionInfo> getPosition() const override { return getPositionInfo(); }

    /** The last tempo that was known. */
    double getBpm() const noexcept { return bpm; }

    /** What the host said of the tempo, even when it is out of reason; none when it said nothing. */
    std::optional<double> getReportedBpm() const noexcept;
    bool isPlaying() const noexcept { return playing; }

    /** Whether it knows where in the music it is, in quarter notes. */
    bool hasPosition() const noexcept { return hasPpq; }

    /** What getPositionInfo() would give of the tempo and the time signature's numerator, without making all of it. */
    std::optional<double> getKnownBpm() const noexcept { return hasBpm ? std::optional (bpm.load()) : std::nullopt; }
    std::optional<int> getKnownNumerator() const noexcept { return hasTimeSignature ? std::optional (numerator.load()) : std::nullopt; }

    /** The time signature's numerator, or 4 without one. */
    int getBeatsPerMeasure() const noexcept;

    /** The beat within the measure, from 1. Without a position or a time signature it is 1. */
    int getCurrentBeat() const noexcept;

    ModTransport getModTransport() const noexcept { return { bpm, (double) getBeatsPerMeasure(), ppq, playing && hasPpq }; }

    void setBpm (double) noexcept;
    void setPpqPosition (double quarterNotes) noexcept;

    /** Takes the host's position. Its samples are `oversampling` of ours each. What is out of reason counts as unknown. */
    void updateFromDAW (const PositionInfo&, int oversampling = 1) noexcept;

    /** Plays on from where it is, at its own tempo. */
    void runFree() noexcept;

    /** Advances while playing. */
    void moveMarkers (int numSamples, double sampleRate) noexcept;

    /** Lets several masters share a free-running transport without it going several times as fast: true for the caller,
        which keeps `lastSeenMove`, only if nobody else has had a turn since it last asked.
    */
    bool takeTurn (unsigned& lastSeenMove) noexcept;

private:
    std::atomic<double> bpm { defaultBpm }, ppq { 0 }, reportedBpm { std::numeric_limits<double>::quiet_NaN() };
    std::atomic<juce::int64> timeInSamples { 0 };
    std::atomic<int> numerator { 4 }, denominator { 4 };
    std::atomic<bool> hasBpm { false }, hasPpq { false }, hasTime { false }, hasTimeSignature { false }, playing { false };
    std::atomic<unsigned> numMoves { 0 };
};
} // namespace tessarel
