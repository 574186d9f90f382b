#include "effects/GrainProcessor.h"

#include "support/GainRamps.h"

namespace tessarel
{
namespace
{
constexpr double gateSeconds = 0.01;
}

GrainProcessor::GrainProcessor() : GrainSampler (type)
{
    addPitchParam ("Grain Pitch", "Pitch", MusicalScales::semis);
    addPitchParam ("Grain Tempo", "Tempo", MusicalScales::none);
    addPositionAndFade();
    initParams();
}

void GrainProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    GrainSampler::prepareToPlay_internal (sampleRate, blockSize);
    gateGain.reset (sampleRate, gateSeconds);
}

void GrainProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto isRoomNew = makeRoomForMeasure();

    if (takeRequests() || isRoomNew)
        rebuildGrain();

    if (const auto measure = getMeasureSamples(); measure != captureBuffer.getNumSamples())
        resizeRecordings (measure);

    recInput (buffer);

    gateGain.setTargetValue (isGateOpen ? 1 : 0);
    const auto from = gateGain.getCurrentValue();
    applyGainRamp (buffer, 0, buffer.getNumSamples(), from, gateGain.skip (buffer.getNumSamples()));

    if (isGateEnabled())
        buffer.clear();
}

void GrainProcessor::rebuildGrain() noexcept
{
    if (isTriggered())
        cutGrain (captureBuffer, 1);
}

void GrainProcessor::triggerGrainMove() noexcept
{
    const auto measure = captureBuffer.getNumSamples();

    if (measure == 0)
        return;

    if (param (grainTempo).hasUnits ("meas") || param (grainTempo).hasUnits ("%"))
        grainStart = juce::negativeAwareModulo (grainStart + int (std::fmod (double (value (grainTempo)), 1.0) * measure), measure);

    readPosition = 0;
    rebuildGrain();
}
} // namespace tessarel
