#pragma once

#include "dsp/GrowingStorage.h"

namespace tessarel
{
/** A stereo recording of one or more measures, whose length follows the tempo without allocating.

    A slower tempo or a longer bar than there is room for has room made on the message thread; until it is taken in, the ring holds
    the measure halved until it fits. The samples belong to the audio thread. For displays it keeps an outline of their levels, which
    any thread may read at any time.
*/
class CaptureRing
{
public:
    /** Four beats at 20 a minute. */
    static constexpr double reservedMeasureSeconds = 12;

    /** Room is never made for more, four beats at 4 a minute or twenty at 20, so that what an instance holds stays bounded: at
        192 kHz such a measure is 92 MB, of which the glitch machine keeps two and the stutter four (its capture, its snapshot and a
        grain of up to two). A slower measure is held halved until it fits, and so still lies on the beat.
    */
    static constexpr double longestMeasureSeconds = 60;

    /** Leaves a silent ring of that many measures, with room for a measure of the reserved length or of this one. Not while
        processing.
    */
    void prepare (double sampleRate, int measureSamples, int numMeasures = 1);

    /** Audio thread. Asks for room for measures of this length, and takes in what was made since. Returns whether it did: the ring
        is silent then, of the same length.
    */
    bool makeRoomFor (int measureSamples) noexcept;

    /** A measure's length, halved until the ring has room for it, so that it still lies on the beat. */
    int fitMeasure (int measureSamples) const noexcept;
    int getLongestMeasure() const noexcept { return longestMeasure; }
    int getLongestMeasureEver() const noexcept { return ceilingMeasure; }

    /** Within what was reserved. The first silences the ring, and the second keeps what fits. */
    void clearAndResize (int numSamples) noexcept;
    void resize (int numSamples) noexcept;

    /** The first two channels, wrapping as often as they must. */
    void write (int index, const juce::AudioBuffer<float>& block) noexcept;

    /** Copies a stretch from a ring of the same length. The outline does not follow. */
    void copyFrom (const CaptureRing&, juce::Range<int>) noexcept;

    const juce::AudioBuffer<float>& getSamples() const noexcept { return ring; }

    //==============================================================================
    /** Any thread. 0 until prepared. */
    int getNumSamples() const noexcept { return length; }

    /** Any thread. From the outline, so the stretch is widened to whole columns of it. Outside the ring it is 0. */
    float getRMSLevel (int channel, int startSample, int numSamples) const noexcept;

private:
    static constexpr int numChannels = 2, numColumns = 4096;

    static int samplesPerColumn (int ringLength) noexcept { return ringLength / numColumns + 1; }

    /** Four running sums of squares, one for every fourth sample of a column: a column's sum is taken four lanes at a time. */
    struct Lanes
    {
        alignas (16) std::array<float, 4> sums {};
    };

    /** How far into a column the last write stopped, with each channel's lanes over the groups of four before that. The next write
        into the column goes on from there, so that a column is not summed again from its start at every short block: the lanes are
        those that a pass from the start would reach, so the figures are the same to the bit.
    */
    struct ColumnProgress
    {
        int column = -1, offset = 0;
        std::array<Lanes, numChannels> lanes;
    };

    void setLength (int numSamples) noexcept;
    void markUsed (juce::Range<int> stretch) noexcept { used = used.isEmpty() ? stretch : used.getUnionWith (stretch); }
    void forgetProgress() noexcept { progress = {}; }
    void updateOutline (juce::Range<int>) noexcept;
    static float sumSquares (const float* samples, int count, int from, int keptAt, Lanes& kept) noexcept;

    GrowingStorage storage;
    juce::AudioBuffer<float> ring;
    int numMeasures = 1, longestMeasure = 1, ceilingMeasure = 1;

    /** All else is silent. During a tempo ramp the ring is cleared in every block, and this keeps that cheap. */
    juce::Range<int> used;

    /** Only while the samples before its offset stay as they were summed: anything else that changes the ring forgets it. */
    ColumnProgress progress;

    std::atomic<int> length { 0 };
    /** Side by side for a column, which a write updates in both at once. */
    std::array<std::array<std::atomic<float>, numChannels>, numColumns> meanSquares {};
};
} // namespace tessarel
