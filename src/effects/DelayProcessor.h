#pragma once

#include "dsp/HeldGain.h"
#include "effects/DelayLine.h"

namespace tessarel
{
/** "Delay": two tempo-synced echo lines, each with its own level, pan and filter, and an LFO on that filter.

    It passes on its filters' change messages.
*/
class DelayProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 4;
    static constexpr int numLines = 2;

    enum Param
    {
        enabled,
        wet,
        dry
    };

    enum class LineParam
    {
        level,
        feedback,
        time,
        offset,
        pan,
        freq,
        res,
        filterGain,
        shape
    };

    static constexpr int paramsPerLine = int (LineParam::shape) + 1;
    static constexpr int paramIndex (int line, LineParam which) { return dry + 1 + paramsPerLine * line + int (which); }

    DelayProcessor();

    const juce::String getName() const override { return "Delay"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    double getTailLengthSeconds() const override { return DelayLine::lengthSeconds; }
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    FlowFilterProcessor& getFilter (int line) noexcept { return lines[size_t (line)].filter; }

    /** Milliseconds. After a pause of half a second between blocks the old echoes are dropped, unless the host renders offline. The
        counter as the host's block found it, which the analysers of the block read too.
    */
    std::function<juce::uint32()> clock = getBlockTime;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    MidiParam& lineParam (int line, LineParam which) const noexcept { return param (paramIndex (line, which)); }

    void addLine (int line);
    void migrateLevels (const juce::ValueTree&);
    void loadLine (int line, const juce::ValueTree&);

    /** The two sides' gains of a pan, worked out again only when it moves. */
    class HeldPan
    {
    public:
        const std::array<float, 2>& fromPercent (float panPercent) noexcept;

    private:
        float heldPercent = std::numeric_limits<float>::quiet_NaN();
        std::array<float, 2> gains {};
    };

    /** What the times of a block are measured against. */
    struct Timebase
    {
        double measureSeconds, sampleRate;

        double toSamples (const MidiParam& duration) const noexcept;
    };

    bool hasHostPaused() noexcept;
    /** Nothing for a line too quiet to be heard, which then stands still. */
    std::optional<DelayLine::Settings> getSettings (int line, float wetGain, const Timebase&) noexcept;
    void addEchoes (juce::AudioBuffer<float>&, juce::MidiBuffer&) noexcept;

    std::array<DelayLine, numLines> lines;
    std::optional<juce::uint32> lastBlockTime;
    float previousDryGain = 0;
    HeldGain dryLevel, wetLevel;
    std::array<HeldGain, numLines> lineLevels;
    std::array<HeldPan, numLines> linePans;
};
} // namespace tessarel
