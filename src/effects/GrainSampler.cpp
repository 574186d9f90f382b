#include "effects/GrainSampler.h"

#include "support/CircularBuffer.h"
#include "support/ExactWraps.h"

namespace tessarel
{
namespace
{
constexpr int shortestDivision = 256;
constexpr float longestGrainMeasures = 0.5f;

/** Puts a sixteenth note at mid-travel. */
constexpr float divisionSkew = 0.3244863f;

/** A position further into a cell of the grid than this counts as early for the next. */
constexpr float snapForwardBeyond = 0.8f;

constexpr double skipFadeSeconds = 0.05, shortestEdgeSeconds = 0.001;

/** The snapshot takes twice as much as a block writes, so that a half is copied in half the time that the write position takes to
    come back to it, and every block of the copy costs the same share of its length.
*/
constexpr int snapshotSamplesPerWritten = 2;

ParamSpec lengthSpec (const juce::String& name, const juce::String& displayName, BeatQuantizations::Beat beat)
{
    return { .name = name,
             .displayName = displayName,
             .range = { 0.01f, 500 },
             .units = "ms",
             .midPoint = 50,
             .beatRange = { { 1.0f / shortestDivision, longestGrainMeasures, 0, divisionSkew } },
             .beat = beat,
             .initial = 0.125,
             .reset = 0.125 };
}
} // namespace

GrainSampler::GrainSampler (INTERNAL_PLUGIN_TYPE effectType) : InternalPlugin (effectType)
{
    addLink (enabledParam);
    addLink (mixParam);
    addParam (lengthSpec ("Grain Length", "Size", BeatQuantizations::common));
    addParam (lengthSpec ("Grain Window", "Window", BeatQuantizations::straight));
}

void GrainSampler::addPitchParam (const juce::String& name, const juce::String& displayName, MusicalScales::Scale scale)
{
    addParam ({ .name = name,
                .displayName = displayName,
                .range = { 50, 200 },
                .units = "%",
                .pitchRange = { { -24, 24 } },
                .pitch = scale,
                .initial = 0,
                .reset = 0 });
}

void GrainSampler::addPositionAndFade()
{
    addParam ({ .name = "Grain Position", .displayName = "Position", .range = { 0, 100 }, .units = "%" });
    addParam ({ .name = "Fade Length", .displayName = "Fade", .range = { 0, 100 }, .units = "%" });
}

void GrainSampler::prepareToPlay_internal (double sampleRate, int)
{
    blockMeasure = sharedData->getMeasureLengthSamples();

    for (auto* ring : { &captureBuffer, &snapshotBuffer })
        ring->prepare (sampleRate, blockMeasure);

    snapshotDue = {};

    grainStorage.reserve (2, getLongestGrain (captureBuffer.getLongestMeasure()));

    // As much as a grain can take in at this tempo is mapped now, so that cutting one never waits for the system.
    setGrainLength (getLongestGrain (captureBuffer.getNumSamples()));
    clearEveryPage (grainBuffer);
    setGrainLength (1);

    skipFader.setFadeLength (int (sampleRate * skipFadeSeconds));
    isPlacementPending = true;
}

//==============================================================================
float GrainSampler::toSamples (const MidiParam& length) const noexcept
{
    const auto samplesPerUnit = length.hasUnits ("meas") ? captureBuffer.getNumSamples()
                                : length.hasUnits ("ms") ? getProcessingRate() / 1000
                                                         : 1;

    // A stored scene can bring any range with it, and the result must fit an int at any pitch.
    return float (std::clamp (length.getParamValue() * samplesPerUnit, 0.0, 1e8));
}

float GrainSampler::getPitchRatio() const noexcept
{
    const auto isInSemitones = param (grainPitch).getQuantizeType() == QuantizeType::pitch;
    return std::clamp (isInSemitones ? std::exp2 (value (grainPitch) / 12) : value (grainPitch) / 100, 1 / maxPitchRatio, maxPitchRatio);
}

float GrainSampler::getBlockPitchRatio() noexcept
{
    const auto pitch = value (grainPitch);
    const auto isInSemitones = param (grainPitch).getQuantizeType() == QuantizeType::pitch;

    if (! juce::exactlyEqual (pitch, heldPitch.value) || isInSemitones != heldPitch.isInSemitones)
        heldPitch = { pitch, isInSemitones, getPitchRatio() };

    return heldPitch.ratio;
}

int GrainSampler::getWantedGrainSamples (float pitchRatio) const noexcept
{
    // The extra sample makes a repeating grain drift against the beat. It is part of the sound.
    return std::min (int (std::ceil (getRelGrainLength() * pitchRatio)) + 1, grainStorage.getNumSamples());
}

int GrainSampler::getLongestGrain (int measureSamples) noexcept
{
    return int (longestGrainMeasures * maxPitchRatio) * measureSamples + 1;
}

void GrainSampler::setGrainLength (int numSamples) noexcept
{
    grainBuffer.setDataToReferTo (grainStorage.getWritePointers(), 2, std::clamp (numSamples, 1, grainStorage.getNumSamples()));
}

void GrainSampler::setGateEnabled (bool shouldGate) noexcept
{
    gateEnabled = shouldGate;

    if (! shouldGate)
        isGateOpen = true;
}

void GrainSampler::parameterValueChanged (int index, float)
{
    if (index == enabled && liveParam.getParamValue() != 0)
    {
        if (isTriggered())
            startGrain (atWritePosition);
        else
            isGateOpen = true;

        restartPending = true;
    }
    else if (index == grainPosition)
    {
        startGrainAtPositionParam();
    }
    else if (index == fadeLength)
    {
        rebuildPending = true;
    }
}

void GrainSampler::startGrainAtPositionParam() noexcept
{
    if (const auto measure = captureBuffer.getNumSamples(); measure > 0)
        startGrain (int (float (measure) * param (grainPosition).getParamValueProp()) % measure);
}

void GrainSampler::startGrain (int position) noexcept
{
    const auto measure = captureBuffer.getNumSamples();

    if (measure == 0 || getRelGrainLength() <= float (measure / shortestDivision))
        return;

    if (position == atWritePosition)
        position = writePosition;

    if (const int start = grainStart; start <= position && position <= start + int (getAbsGrainLength()))
        return;

    if (const auto window = getWinLength(); window >= 1)
    {
        const auto intoCell = position % int (window);
        position -= intoCell;

        if (float (intoCell) / window > snapForwardBeyond)
            position = int (float (position) + window) % measure;
    }

    grainStart = position;
    rebuildPending = true;

    if (gateEnabled)
        isGateOpen = false;

    // The knob follows, unless a modulator is at work: that would add its offset to the setting again and again.
    if (auto& knob = param (grainPosition); juce::exactlyEqual (knob.getParamValue(), knob.getUnmodulatedValue()))
        knob.updateValue (knob.isInverted() ? 1 - float (position) / float (measure) : float (position) / float (measure), false);
}

//==============================================================================
bool GrainSampler::makeRoomForMeasure() noexcept
{
    const auto measure = blockMeasure = sharedData->getMeasureLengthSamples();
    const auto isCaptureNew = captureBuffer.makeRoomFor (measure), isSnapshotNew = snapshotBuffer.makeRoomFor (measure);
    const auto isGrainNew = grainStorage.takeRoomFor (getLongestGrain (std::min (measure, captureBuffer.getLongestMeasureEver())));

    if (! (isCaptureNew || isSnapshotNew || isGrainNew))
        return false;

    // Whatever was recorded went with the old storage.
    clearRecordings (captureBuffer.getNumSamples());
    setGrainLength (1);
    grainBuffer.clear();
    readPosition = 0;
    return true;
}

int GrainSampler::getMeasureSamples() const noexcept
{
    return std::min (captureBuffer.fitMeasure (blockMeasure), snapshotBuffer.fitMeasure (blockMeasure));
}

bool GrainSampler::takeRequests() noexcept
{
    // Most blocks find nothing asked for, and a plain load is cheaper than taking a flag.
    const auto take = [] (std::atomic<bool>& flag) { return flag.load (std::memory_order_relaxed) && flag.exchange (false); };

    // A stored position means nothing until the length of the measure is known.
    if (captureBuffer.getNumSamples() == getMeasureSamples() && take (isPlacementPending))
        startGrainAtPositionParam();

    if (take (restartPending))
        readPosition = 0;

    return take (rebuildPending);
}

double GrainSampler::getMeasurePhase() const noexcept
{
    // A host that stands at a tempo of 0 records every block from the bar line.
    if (sharedData->playHead.getReportedBpm() == 0.0)
        return 0;

    const auto position = sharedData->playHead.getPositionInfo();
    const auto signature = position.getTimeSignature();
    const auto beats = signature ? std::clamp (signature->numerator, 2, 20) : 2;

    return std::max (0.0, exactWrapWhole (position.getPpqPosition().orFallback (0.0), beats) / beats);
}

void GrainSampler::recInput (const juce::AudioBuffer<float>& input) noexcept
{
    const auto measure = captureBuffer.getNumSamples(), half = measure / 2, numSamples = input.getNumSamples();

    // The measure in full, should the capture hold only a part of it.
    const auto index = int (getMeasurePhase() * blockMeasure) % measure;
    const auto end = (index + numSamples) % measure;

    // Only a jump of the transport, or a block longer than half a measure, writes over a half before it is in the snapshot.
    const auto written = juce::Range<int>::withStartAndLength (index, numSamples);

    if (written.intersects (snapshotDue) || written.intersects (snapshotDue + measure))
        finishSnapshot();

    captureBuffer.write (index, input);
    writePosition = end;

    if (half > 0 && end % half < numSamples)
    {
        finishSnapshot();
        snapshotDue = juce::Range<int>::withStartAndLength (end < numSamples ? half : 0, half);
    }

    copyIntoSnapshot (snapshotSamplesPerWritten * numSamples);
}

void GrainSampler::copyIntoSnapshot (int numSamples) noexcept
{
    if (! snapshotDue.isEmpty())
    {
        const auto piece = snapshotDue.withLength (std::min (numSamples, snapshotDue.getLength()));
        snapshotBuffer.copyFrom (captureBuffer, piece);
        snapshotDue.setStart (piece.getEnd());
    }

    // What the next block copies: the rest of the half that is due or, once that is done, the start of the half being written,
    // which comes due as it is completed. Those samples were last touched half a measure ago or more.
    const auto half = captureBuffer.getNumSamples() / 2;
    const auto next = ! snapshotDue.isEmpty() ? snapshotDue.getStart() : writePosition < half ? 0 : half;

    for (const auto* ring : { &captureBuffer.getSamples(), &snapshotBuffer.getSamples() })
        PrefetchCircularBuffer (*ring, next, numSamples);
}

const CaptureRing& GrainSampler::getSnapshot() noexcept
{
    finishSnapshot();
    return snapshotBuffer;
}

void GrainSampler::resizeRecordings (int numSamples) noexcept
{
    finishSnapshot();

    for (auto* ring : { &captureBuffer, &snapshotBuffer })
        ring->resize (numSamples);
}

void GrainSampler::clearRecordings (int numSamples) noexcept
{
    snapshotDue = {};

    for (auto* ring : { &captureBuffer, &snapshotBuffer })
        ring->clearAndResize (numSamples);
}

void GrainSampler::cutGrain (const CaptureRing& source, float fadeSpeed) noexcept
{
    if (const auto abandonedAt = readPosition.exchange (0); abandonedAt != 0)
        skipFader.addFade (abandonedAt, grainBuffer, 1, fadeSpeed);

    const auto length = getWantedGrainSamples();
    const int start = grainStart;

    // The measure may have shrunk since the grain was placed.
    setGrainLength (length);

    if (start >= source.getNumSamples())
        return grainBuffer.clear();

    CopyFromCircularBuffer (grainBuffer, source.getSamples(), start);

    const auto wantedEdge = int (param (fadeLength).getParamValueProp() * float (length) / 2);
    const auto edge = std::min (length, std::max (wantedEdge, int (getProcessingRate() * shortestEdgeSeconds)));
    grainBuffer.applyGainRamp (0, edge, 0, 1);
    grainBuffer.applyGainRamp (length - edge, edge, 1, 0);
}
} // namespace tessarel
