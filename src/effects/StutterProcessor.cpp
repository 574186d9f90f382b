#include "effects/StutterProcessor.h"

#include "dsp/StereoBlocks.h"
#include "support/ExactWraps.h"
#include "support/GainRamps.h"

namespace tessarel
{
namespace
{
constexpr double pitchGlideSeconds = 0.01, levelGlideSeconds = 0.05;
constexpr float maxLevelGain = 8;

/** Half of each of the first two channels. */
float levelOf (const juce::AudioBuffer<float>& block) noexcept
{
    auto level = 0.0f;

    for (int channel = 0; channel < std::min (2, block.getNumChannels()); ++channel)
        level += block.getRMSLevel (channel, 0, block.getNumSamples()) / 2;

    return level;
}
} // namespace

StutterProcessor::StutterProcessor() : GrainSampler (type)
{
    addPitchParam ("Grain Freq", "Freq", MusicalScales::semis);
    addParam ({ .name = "Grain Move",
                .displayName = "Move",
                .range = { -4, 4 },
                .units = "%",
                .beatRange = { { -4, 4, 0, 0.25f, true } },
                .beat = BeatQuantizations::common,
                .initial = 0,
                .reset = 0 });
    addPositionAndFade();
    addLink (thruNode.volumeParam, "Thru");
    addLink (stutterNode.volumeParam, "Stutters");
    initParams();
}

void StutterProcessor::loadScene (juce::ValueTree node)
{
    GrainSampler::loadScene (node);

    const auto widest = param (grainMove).getMaxRange();
    param (grainMove).setRange (widest.getStart(), widest.getEnd());
}

void StutterProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    GrainSampler::prepareToPlay_internal (sampleRate, blockSize);
    resampler.prepareToPlay();

    pitchRatio.reset (sampleRate, pitchGlideSeconds);
    pitchRatio.setCurrentAndTargetValue (getPitchRatio());
    levelGain.reset (sampleRate, levelGlideSeconds);

    speeds.assign (size_t (blockSize), 1);
    sourceBlock.setSize (2, int (maxPitchRatio + 1) * (blockSize + 1));
    wetBuffer.setSize (2, blockSize);
    wetBuffer.clear();
    wetCopy.reserve (2, blockSize);
}

void StutterProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto ratio = getBlockPitchRatio();
    pitchRatio.setTargetValue (ratio);
    makeRoomForMeasure();

    if (takeRequests() || grainBuffer.getNumSamples() != getWantedGrainSamples (ratio))
        rebuildGrain();

    const auto inputLevel = dynamicsEnabled ? std::optional (levelOf (buffer)) : std::nullopt;
    followMeasureLength();
    recInput (buffer);
    thruNode.processAudio (buffer);

    auto rendered = shapedLike (buffer, wetBuffer);

    if (isTriggered())
        renderGrains (rendered);

    auto& grains = wetCopy.copyFrom (rendered);
    skipFader.processFades (grains);

    if (inputLevel)
        matchLevel (grains, *inputLevel);

    stutterNode.processAudio (grains);
    mixInto (buffer, 1, grains, 1);
}

void StutterProcessor::followMeasureLength() noexcept
{
    const auto measure = getMeasureSamples();

    if (measure == captureBuffer.getNumSamples())
        return;

    clearRecordings (measure);

    // Half a measure, as after a prepare: unless the grain wants just that length, the next block cuts it again.
    setGrainLength (measure / 2);
    grainBuffer.clear();
}

void StutterProcessor::rebuildGrain() noexcept
{
    if (! isTriggered())
        return;

    const auto intoGrain = writePosition - grainStart;
    const auto isBeingOverwritten = intoGrain >= 0 && intoGrain <= getWantedGrainSamples();
    cutGrain (isBeingOverwritten ? getSnapshot() : captureBuffer, speeds.back());
}

void StutterProcessor::triggerGrainMove() noexcept
{
    if (value (grainMove) == 0)
        return;

    // "Grain Length" counts as measures even when it is in milliseconds.
    if (param (grainMove).hasUnits ("meas"))
    {
        const double measure = captureBuffer.getNumSamples();
        const auto moved = std::floor (grainStart + double (value (grainMove)) * value (grainLength) * measure);
        grainStart = juce::negativeAwareModulo (int (std::fmod (moved, measure)), int (measure));
    }

    rebuildGrain();
}

void StutterProcessor::fillSourceBlock (int numSamples) noexcept
{
    sourceBlock.setSize (2, numSamples, false, false, true);

    for (int filled = 0, index = int (readPosition) % grainBuffer.getNumSamples(); filled < numSamples; index = 0)
    {
        const auto count = std::min (grainBuffer.getNumSamples() - index, numSamples - filled);

        for (int channel = 0; channel < 2; ++channel)
            sourceBlock.copyFrom (channel, filled, grainBuffer.getReadPointer (channel, index), count);

        filled += count;

        if (index + count == grainBuffer.getNumSamples())
            triggerGrainMove();
    }
}

double takeSpeeds (juce::SmoothedValue<float>& ratio, std::span<float> speeds) noexcept
{
    if (ratio.isSmoothing() || speeds.empty())
    {
        std::ranges::generate (speeds, [&] { return ratio.getNextValue(); });
        return std::reduce (speeds.begin(), speeds.end(), 0.0);
    }

    // Any sum of a float with itself, up to 2^29 of them, is exact in double precision, and so is this product. The count goes
    // through an int: the baseline processor has no conversion of a size_t to a double, and the constants that stand in for it are
    // cache lines that a short block finds cold.
    std::ranges::fill (speeds, ratio.getTargetValue());
    return double (int (speeds.size())) * double (ratio.getTargetValue());
}

void StutterProcessor::renderGrains (juce::AudioBuffer<float>& output) noexcept
{
    speeds.resize (size_t (output.getNumSamples()));
    const auto distance = takeSpeeds (pitchRatio, speeds);
    const auto fraction = exactFraction (readPosition);
    fillSourceBlock (int (std::ceil (fraction + distance)) + 1);

    output.clear();
    resampler.resample_Using_Freq_Array (sourceBlock, output, speeds, fraction);

    // After a move this counts from 0, wherever in the block the move came.
    readPosition = float (exactWrap (readPosition + distance, grainBuffer.getNumSamples()));
}

void StutterProcessor::matchLevel (juce::AudioBuffer<float>& grains, float inputLevel) noexcept
{
    if (const auto wanted = inputLevel / levelOf (grains); ! std::isnan (wanted))
        levelGain.setTargetValue (std::clamp (wanted, 1 / maxLevelGain, maxLevelGain));

    const auto from = levelGain.getCurrentValue();
    applyGainRamp (grains, 0, grains.getNumSamples(), from, levelGain.skip (grains.getNumSamples()));
}
} // namespace tessarel
