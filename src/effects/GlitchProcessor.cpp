#include "effects/GlitchProcessor.h"

#include "dsp/StereoBlocks.h"
#include "effects/EmbeddedFilter.h"

namespace tessarel
{
namespace
{
constexpr float shortestLength = 1.0f / 64, lengthAtMidTravel = 0.2f; // In measures.
constexpr float maxRepeats = 16, maxShiftSemis = 12, maxSpeed = 4;

/** At full "Pitch Ramp", the share of the way back to the original pitch that one block covers. */
constexpr float glidePerBlock = 0.02f;

constexpr float longestFadeSeconds = 0.02f, fadeShareOfSlice = 0.1f, edgeDb = -100;

juce::NormalisableRange<float> makeLengthRange()
{
    juce::NormalisableRange<float> range (shortestLength, 1);
    range.setSkewForCentre (lengthAtMidTravel);
    return range;
}

float gainNearEdge (float distanceSamples, float fadeSamples) noexcept
{
    return distanceSamples < fadeSamples ? juce::Decibels::decibelsToGain ((1 - distanceSamples / fadeSamples) * edgeDb, edgeDb) : 1.0f;
}

/** Whether the last step, of `speed` samples, has carried the position over the edge that it plays towards. */
bool hasCrossedEdge (float position, float speed, float start, float end) noexcept
{
    return speed >= 0 ? end <= position && position <= end + speed : start + speed <= position && position < start;
}

/** Once is enough: a step is never longer than the ring. */
float wrapOnce (float position, float ringSamples) noexcept
{
    return position >= ringSamples ? position - ringSamples : position < 0 ? position + ringSamples : position;
}

/** Linear between neighbours. The last sample of the ring has none after it. */
float readBetween (const float* samples, int lastIndex, float position) noexcept
{
    const auto index = std::clamp (int (position), 0, lastIndex), next = std::min (index + 1, lastIndex);
    return samples[index] + (samples[next] - samples[index]) * (position - float (index));
}
} // namespace

GlitchProcessor::GlitchProcessor() : InternalPlugin (type)
{
    filter.setFilterType (FilterType::bandPass);

    addLink (enabledParam);
    addLink (thruNode.volumeParam, "Dry");
    addLink (glitchNode.volumeParam, "Wet");
    addParam ({ .name = "Length",
                .range = { shortestLength, 1 },
                .units = "meas",
                .midPoint = lengthAtMidTravel,
                .beatRange = makeLengthRange(),
                .beat = BeatQuantizations::straight,
                .initial = 0.5,
                .resetPosition = 0.5,
                .prefix = "1/" });
    addParam ({ .name = "Repeats", .range = { 1, maxRepeats }, .whole = true, .initial = 8, .reset = 8 });
    addParam ({ .name = "Decay", .range = { 0, 3 }, .units = "dB", .initial = 0.2, .reset = 1.5 });
    addLink (glitchNode.panParam, "Pan");
    addParam ({ .name = "Reverse Chance", .range = { 0, 100 }, .units = "%", .reset = 50 });
    addParam ({ .name = "Pitch Chance", .range = { 0, 100 }, .units = "%", .reset = 50 });
    addParam ({ .name = "Pitch Shift",
                .range = { -maxShiftSemis, maxShiftSemis },
                .units = "semis",
                .pitchRange = { { -maxShiftSemis, maxShiftSemis } },
                .pitch = MusicalScales::semis,
                .initial = 0,
                .reset = 0 });
    addParam ({ .name = "Pitch Ramp", .range = { 0, 100 }, .units = "%", .initial = 50 });

    embedFilter (*this, filter);
    lfo = &addBuiltInLFO (*this, filterFreq, lfoFreq);

    addLink (envelope.attack, "ADSR Attack").setDefaultValue (0, true);
    addLink (envelope.decay, "ADSR Decay").setDefaultValue (0.5f, true);
    addLink (envelope.sustain, "ADSR Sustain").setDefaultValue (1, true);
    addLink (envelope.release, "ADSR Release").setDefaultValue (1, true);
    initParams();
}

void GlitchProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    filter.setPlayHead (newPlayHead);
}

double GlitchProcessor::getTailLengthSeconds() const
{
    const double rate = sharedData->sampleRate;
    return rate > 0 ? getSliceSamples() * double (value (repeats)) / rate : 0.0;
}

float GlitchProcessor::getPlayPosPercent() const noexcept
{
    const auto measure = float (getMeasureSamples());
    const auto isStandingStill = sharedData->playHead.getReportedBpm().value_or (1) <= 0;
    return measure > 0 && sharedData->sampleRate > 0 && ! isStandingStill ? std::fmod (readPosition, measure) / measure : 0.0f;
}

int GlitchProcessor::getSliceSamples() const noexcept
{
    const auto span = sliceEnd - sliceStart;
    return span < 0 ? std::max (0, span + captureBuffer.getNumSamples()) : span;
}

/** A pass lasts "Length" whatever its speed, so a faster one takes in more of the recording. */
int GlitchProcessor::getSliceEndAt (float atSpeed) const noexcept
{
    const auto lengthSamples = int (std::clamp (value (length), 0.0f, 1.0f) * float (getMeasureSamples()));
    return (sliceStart + int (std::abs (atSpeed) * float (lengthSamples))) % captureBuffer.getNumSamples();
}

void GlitchProcessor::dropSlice() noexcept
{
    sequencer.currentStep = ProbabilitySequencer::noStep;
    sliceStart = sliceEnd = 0;
    readPosition = 0;
}

//==============================================================================
void GlitchProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    glitchBuffer.setSize (2, blockSize);
    captureBuffer.prepare (sampleRate, sharedData->getMeasureLengthSamples(), numMeasures);
    dropSlice();

    filter.prepareToPlay (sampleRate, blockSize);
    envelope.setSampleRate (int (sampleRate));
}

void GlitchProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    envelope.setMeasureSeconds (sharedData->playHead.getModTransport().getMeasureSeconds());
    record (buffer);

    // From the slice that was playing when the block began.
    const auto fadeSamples = std::min (fadeShareOfSlice * float (getSliceSamples()), longestFadeSeconds * float (getProcessingRate()));
    checkBoundaryTrigger();

    auto glitches = shapedLike (buffer, glitchBuffer);
    glitches.clear();

    if (sequencer.currentStep != ProbabilitySequencer::noStep)
        playSlice (glitches, fadeSamples);

    filter.processBlock (glitches, midi);
    envelope.applyToBlock (glitches);
    glitchNode.processAudio (glitches);

    thruNode.processAudio (buffer);
    mixInto (buffer, 1, glitches, 1);
}

void GlitchProcessor::record (const juce::AudioBuffer<float>& input) noexcept
{
    const auto measure = sharedData->getMeasureLengthSamples();
    const auto isRoomNew = captureBuffer.makeRoomFor (measure);
    const auto ringSamples = numMeasures * captureBuffer.fitMeasure (measure);

    if (isRoomNew || ringSamples != captureBuffer.getNumSamples())
    {
        captureBuffer.clearAndResize (ringSamples);
        dropSlice();
    }

    if (! sharedData->playHead.isPlaying())
    {
        writePosition = 0;
        return;
    }

    captureBuffer.write (writePosition, input);
    writePosition = (writePosition + input.getNumSamples()) % ringSamples;
}

void GlitchProcessor::checkBoundaryTrigger() noexcept
{
    const auto stepSamples = getMeasureSamples() / ProbabilitySequencer::numSteps;

    if (stepSamples == 0)
        return;

    const auto step = writePosition / stepSamples % ProbabilitySequencer::numSteps;

    // A step that does not fire leaves the slice playing under the release.
    if (step != std::exchange (lastStep, step))
        sequencer.roll (step) ? startSlice (step) : envelope.stopPlaying();
}

void GlitchProcessor::startSlice (int step) noexcept
{
    envelope.startPlaying();

    const auto isReversed = random.nextFloat() < param (reverseChance).getParamValueProp();
    const auto isTransposed = random.nextFloat() < param (pitchChance).getParamValueProp();

    // A transposed slice always plays forwards.
    direction = isReversed && ! isTransposed ? -1.0f : 1.0f;
    speed = isTransposed ? std::min (std::exp2 (value (pitchShift) / 12), maxSpeed) : direction;

    const auto measure = getMeasureSamples();
    sliceStart = int (juce::int64 (step) * measure / ProbabilitySequencer::numSteps);
    sliceEnd = getSliceEndAt (speed);

    const auto isPastStart = writePosition > sliceStart, isBeforeEnd = writePosition < sliceEnd;

    // What is being recorded is not there yet: take the same step of the other measure.
    if (sliceStart <= sliceEnd ? isPastStart && isBeforeEnd : isPastStart || isBeforeEnd)
        for (auto* bound : { &sliceStart, &sliceEnd })
            *bound = (*bound + measure) % captureBuffer.getNumSamples();

    repeatCount = 0;
    readPosition = float (direction > 0 ? sliceStart : sliceEnd);
}

void GlitchProcessor::playSlice (juce::AudioBuffer<float>& output, float fadeSamples) noexcept
{
    const auto* const* ring = captureBuffer.getSamples().getArrayOfReadPointers();
    auto* const* channels = output.getArrayOfWritePointers();
    const auto lastIndex = captureBuffer.getNumSamples() - 1;
    const auto ringSamples = float (lastIndex + 1);

    const auto startSpeed = speed;
    const auto glide = (direction - startSpeed) * param (pitchRamp).getParamValueProp();
    const auto glidePerSample = glide * glidePerBlock / float (output.getNumSamples());
    const auto getPassGain = [this] { return juce::Decibels::decibelsToGain (-value (decay) * float (repeatCount)); };

    const auto start = float (sliceStart);
    auto end = float (sliceEnd), position = readPosition.load(), passGain = getPassGain();

    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        speed = std::clamp (startSpeed + float (i) * glidePerSample, -maxSpeed, maxSpeed);
        position += speed;

        const auto gain = passGain * gainNearEdge (std::min (std::abs (position - start), std::abs (position - end)), fadeSamples);

        if (hasCrossedEdge (position, speed, start, end))
        {
            speed = startSpeed + glide;
            sliceEnd = getSliceEndAt (speed);
            end = float (sliceEnd);
            position = direction > 0 ? start : end;

            if (++repeatCount >= int (value (repeats)))
            {
                sequencer.currentStep = ProbabilitySequencer::noStep;
                break;
            }

            passGain = getPassGain();
        }

        position = wrapOnce (position, ringSamples);

        for (int c = 0; c < output.getNumChannels(); ++c)
            channels[c][i] = gain * readBetween (ring[c], lastIndex, position);
    }

    readPosition = position;
}

//==============================================================================
void GlitchProcessor::saveScene (juce::ValueTree node)
{
    filter.saveToTree (node);
    sequencer.saveScene (node);
}

void GlitchProcessor::loadScene (juce::ValueTree node)
{
    filter.loadFromTree (node);
    sequencer.loadScene (node);

    // Whatever scales the scene was saved with, these three come back on their own, over the values it holds.
    param (repeats).setMaxRange (1, maxRepeats);
    param (repeats).getParam()->setInteger (true);

    auto& shift = param (pitchShift);
    const auto shiftSemis = shift.getParamValue();
    shift.setPitchQuant (MusicalScales::none);
    shift.setMaxRange (-maxShiftSemis, maxShiftSemis);
    shift.setUnits ("semis");
    shift.setQProps (QuantizeType::pitch, { -maxShiftSemis, maxShiftSemis });
    shift.setPitchQuant (MusicalScales::semis);
    shift.setParamValue (shiftSemis);

    auto& sliceLength = param (length);
    const auto lengthMeasures = sliceLength.getParamValue();
    sliceLength.setBeatQuant (BeatQuantizations::none);
    sliceLength.setMaxRange (shortestLength, 1);
    sliceLength.setSkewFactorFromMidPoint (lengthAtMidTravel);
    sliceLength.setUnits ({}); // As a new one has it: without quantisation a value never bears "meas".
    sliceLength.setQProps (QuantizeType::beat, makeLengthRange());
    sliceLength.setBeatQuant (BeatQuantizations::straight);
    sliceLength.setCustomPrefix ("1/");
    sliceLength.setDefaultValue (0.5f, true);
    sliceLength.setParamValue (lengthMeasures);
}
} // namespace tessarel
