#include "dsp/WaveGenProcessor.h"

#include "mods/Timing.h"

namespace tessarel
{
namespace
{
constexpr auto sceneType = "WaveGenProcessor";
constexpr auto ampRampSeconds = 0.01;
constexpr size_t samplesPerDisplayValue = 100;

/** Equal travel for equal ratios. Unlike a skew, this stays right when an effect narrows the range to its own needs. */
juce::NormalisableRange<float> logarithmicRange (float lowest, float highest)
{
    return { lowest, highest,
             [] (float start, float end, float position)
             { return start > 0 ? start * std::pow (end / start, position) : std::lerp (start, end, position); },
             [] (float start, float end, float value)
             { return std::min (1.0f, start > 0 ? std::log (value / start) / std::log (end / start) : (value - start) / (end - start)); } };
}
} // namespace

WaveGenProcessor::WaveGenProcessor() : playHead (sharedData->playHead)
{
    loadDefaultPreset = false;

    addParam ({ .name = "Freq",
                .range = logarithmicRange (0.01f, 20000),
                .units = "Hz",
                .beatRange = { { 1.0f / 64, 1 } },
                .initial = 0.25,
                .reset = 0.25 });

    addParam ({ .name = "Amp", .range = { 0, 100 }, .units = "%", .initial = 100, .resetPosition = 1 });
    addParam ({ .name = "Warp", .displayName = "Skew", .range = { -100, 100 }, .units = "%", .reset = 0 });
    addParam ({ .name = "Phase", .range = { -180, 180 }, .units = degreeSign(), .reset = 0 });
    addParam ({ .name = "Tone", .displayName = "Tear", .range = { 0, 24 } });
    addParam ({ .name = "Tone Depth", .displayName = "Tone", .range = { 0, 100 }, .units = "%" });
    addParam ({ .name = "Pitch Offset", .range = { -24, 24 }, .units = "semis", .reset = 0 });
    initParams();

    for (auto* p : getParams())
        p->countChangesIn (&paramChanges);
}

WaveGenProcessor::~WaveGenProcessor()
{
    retireParams();

    // The count goes before the parameters do.
    for (auto* p : getParams())
        p->countChangesIn (nullptr);
}

void WaveGenProcessor::setBWLimited (bool shouldBeLimited)
{
    generator->bandLimited = shouldBeLimited;
    generator->triggerRefresh();
}

void WaveGenProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    processingRate = sampleRate;
    output.resize ((size_t) blockSize);
    gain.reset (sampleRate, ampRampSeconds);
    generator->resetPhase();
    isFirstBlock = true;
}

void WaveGenProcessor::processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer&)
{
    const auto wave = renderBlock (block.getNumSamples());

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        block.copyFrom (channel, 0, wave.data(), (int) wave.size());
}

std::span<const float> WaveGenProcessor::renderBlock (int numSamples) noexcept
{
    jassert ((size_t) numSamples <= output.size());
    const auto wave = std::span (output).first (std::min ((size_t) numSamples, output.size()));

    if (wave.empty())
        return wave;

    const auto& now = getBlockSettings (playHead.getModTransport().getMeasureSeconds());
    publishShape (now.shape);
    generator->volume.store (now.volume, std::memory_order_relaxed);
    generator->stereo.store (false, std::memory_order_relaxed);

    generator->render (wave, now.pitchRatio / now.cycleSeconds, processingRate);
    feedDisplay (wave);

    if (std::exchange (isFirstBlock, false))
        gain.setCurrentAndTargetValue (now.volume);

    gain.setTargetValue (now.volume);

    // A steady 1 changes no sample: it could only flush a denormal, and the wave, rendered with denormals off, holds none.
    if (gain.isSmoothing() || ! juce::exactlyEqual (now.volume, 1.0f))
        gain.applyGain (wave.data(), (int) wave.size());

    return wave;
}

/** Seven parameters lie in as many places, and a chain runs several of these in every block, mostly with none of them moved. */
const WaveGenProcessor::Settings& WaveGenProcessor::getBlockSettings (double secondsPerMeasure) noexcept
{
    const auto changes = paramChanges.load (std::memory_order_acquire);

    if (std::exchange (paramChangesSeen, changes) != changes || ! juce::exactlyEqual (secondsPerMeasure, settings.measureSeconds))
        settings = { .measureSeconds = secondsPerMeasure,
                     .cycleSeconds = toSeconds (param (freq), secondsPerMeasure),
                     .pitchRatio = getBlockPitchRatio(),
                     .volume = getBlockVolume(),
                     .shape = readShape() };

    return settings;
}

void WaveGenProcessor::updateGenerator() noexcept
{
    generator->volume = getVolume();
    publishShape (readShape());
}

float WaveGenProcessor::getVolume() const noexcept
{
    return param (amp).hasUnits ("dB") ? juce::Decibels::decibelsToGain (value (amp)) : param (amp).getParamValueProp();
}

// Audio thread. The powers are worked out again only when their settings move, which they seldom do from one block to the next.
float WaveGenProcessor::getBlockVolume() noexcept
{
    if (! param (amp).hasUnits ("dB"))
        return param (amp).getParamValueProp();

    return blockLevel.fromDb (value (amp));
}

double WaveGenProcessor::getBlockPitchRatio() noexcept
{
    if (const auto semitones = value (pitchOffset); ! juce::exactlyEqual (semitones, blockPitchSemitones))
    {
        blockPitchSemitones = semitones;
        blockPitchRatio = std::exp2 (semitones / 12.0);
    }

    return blockPitchRatio;
}

WaveGenProcessor::Shape WaveGenProcessor::readShape() const noexcept
{
    return { .skew = value (warp) / 100,
             .phaseAngle = juce::degreesToRadians (value (phase)),
             .toneOffset = value (tone),
             .overtoneDepth = std::clamp (value (toneDepth) / 100, 0.0f, 1.0f) };
}

// Nothing else is published with these, so they need no ordering, which would make each store several times as dear.
void WaveGenProcessor::publishShape (const Shape& shape) noexcept
{
    constexpr auto order = std::memory_order_relaxed;

    generator->skew.store (shape.skew, order);
    generator->phaseAngleTarget.store (shape.phaseAngle, order);
    generator->toneOffset.store (shape.toneOffset, order);
    generator->overtoneDepth.store (shape.overtoneDepth, order);
}

void WaveGenProcessor::feedDisplay (std::span<const float> wave) noexcept
{
    for (; samplesUntilDisplay < wave.size(); samplesUntilDisplay += samplesPerDisplayValue)
        scopeQueue->write (wave[samplesUntilDisplay]);

    samplesUntilDisplay -= wave.size();
}

// So that pictures of the wave follow the knobs while no audio runs.
void WaveGenProcessor::parameterValueChanged (int, float)
{
    updateGenerator();
}

void WaveGenProcessor::saveScene (juce::ValueTree node)
{
    updateGenerator();
    generator->saveScene (node.getOrCreateChildWithName (sceneType, nullptr));
}

void WaveGenProcessor::loadScene (juce::ValueTree node)
{
    generator->loadScene (node.getChildWithName (sceneType));
    updateGenerator();
    sendChangeMessage();
}
} // namespace tessarel
