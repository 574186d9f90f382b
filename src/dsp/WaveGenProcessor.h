#pragma once

#include "core/InternalPlugin.h"
#include "dsp/HeldGain.h"
#include "mods/WaveGenerator.h"

namespace tessarel
{
/** The oscillator that effects embed, as an LFO or as an audio-rate carrier.

    A block that it processes is replaced by the wave times "Amp", the same in every channel. `scopeQueue` is its display queue, and
    gets every hundredth sample of the wave before "Amp".
*/
class WaveGenProcessor final : public InternalPlugin
{
public:
    enum Param
    {
        freq,
        amp,
        warp,
        phase,
        tone,
        toneDepth,
        pitchOffset
    };

    WaveGenProcessor();
    ~WaveGenProcessor() override;

    const std::shared_ptr<WaveGenerator> generator = std::make_shared<WaveGenerator>();

    /** Audio thread. The next samples, at most the prepared block size, without the cost of the processing frame. They are good until
        the next call.
    */
    std::span<const float> renderBlock (int numSamples) noexcept;

    void setBWLimited (bool);

    /** Message thread. Defined with the rack; the caller owns the graph. */
    juce::Component* getGraph();

    const juce::String getName() const override { return "LFO"; }
    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;
    void parameterValueChanged (int index, float normalised) override;

private:
    /** What a block needs of the parameters, in the generator's terms. */
    struct Shape
    {
        float skew = 0, phaseAngle = 0, toneOffset = 0, overtoneDepth = 0;
    };

    /** The audio thread's reading of the parameters, taken again only when they or the tempo move. */
    struct Settings
    {
        double measureSeconds = std::numeric_limits<double>::quiet_NaN();
        double cycleSeconds = 1, pitchRatio = 1;
        float volume = 0;
        Shape shape;
    };

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void updateGenerator() noexcept;
    void publishShape (const Shape&) noexcept;
    Shape readShape() const noexcept;
    float getVolume() const noexcept;
    const Settings& getBlockSettings (double secondsPerMeasure) noexcept;
    float getBlockVolume() noexcept;
    double getBlockPitchRatio() noexcept;
    void feedDisplay (std::span<const float> wave) noexcept;

    // The audio thread's, side by side, since a chain runs several of these in every block. An effect runs its own without the
    // frame, whose lines, and the processor's, would be more to read. The held values are NaN until the first block.
    const CustomPlayHead& playHead;
    double processingRate = 0; ///< As prepared.
    std::vector<float> output;
    std::atomic<juce::uint32> paramChanges { 0 }; ///< Of every parameter's value and scale.
    juce::uint32 paramChangesSeen = ~0u;
    Settings settings;
    juce::SmoothedValue<float> gain;
    bool isFirstBlock = true;
    size_t samplesUntilDisplay = 0;
    HeldGain blockLevel;
    float blockPitchSemitones = std::numeric_limits<float>::quiet_NaN();
    double blockPitchRatio = 1;
};
} // namespace tessarel
