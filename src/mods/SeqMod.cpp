#include "mods/SeqMod.h"

namespace tessarel
{
namespace
{
enum Shape
{
    linear,
    smooth,
    sharp
};

float limitValue (float value) noexcept
{
    return std::isnan (value) ? 0.0f : std::clamp (value, -1.0f, 1.0f);
}

int stepAt (float position, int numSteps) noexcept
{
    constexpr float roundingSlack = 1.0e-4f; // So that k / n lies in step k.
    return position > 0 ? std::min ((int) (std::min (position, 1.0f) * (float) numSteps + roundingSlack), numSteps - 1) : 0;
}
} // namespace

int SeqMod::getNumSteps() const noexcept
{
    return (int) std::clamp (steps.getParamValue(), 1.0f, (float) maxSteps);
}

/** Every write goes through here, so that render() need look at the steps again only once something has been written. */
void SeqMod::setStep (size_t step, float value) noexcept
{
    values[step] = value;
    ++valueEdits;
}

/** Audio thread. Writes that race the check bump the count again, so the next block looks once more. */
bool SeqMod::isUntouched() noexcept
{
    if (const auto edits = valueEdits.load(); edits != editsSeen)
    {
        editsSeen = edits;
        wasUntouched = std::ranges::all_of (values, [] (const auto& value) { return juce::exactlyEqual (value.load(), 0.0f); });
    }

    return wasUntouched;
}

float SeqMod::getAutoVal (float position) const noexcept
{
    const auto numSteps = getNumSteps();
    const auto step = stepAt (position, numSteps);
    const auto progress = position > 0 ? std::clamp (position * (float) numSteps - (float) step, 0.0f, 1.0f) : 0.0f;
    const float own = values[(size_t) step], next = values[(size_t) ((step + 1) % numSteps)];

    return limitValue (own + (next - own) * transition (progress) * amt.getParamValue() / 100);
}

float SeqMod::transition (float progress) const noexcept
{
    const auto anchor = std::clamp (dest.getParamValue() / 100, 0.001f, 0.999f);
    auto t = progress < anchor ? 0.5f * progress / anchor : 1 - 0.5f * (1 - progress) / (1 - anchor);

    const auto easings = juce::roundToInt (std::clamp (shape.getParamValue(), (float) linear, (float) sharp));

    for (int i = 0; i < easings; ++i)
        t = t * t * (3 - 2 * t);

    return std::pow (t, std::exp2 (skew.getParamValue() / 50));
}

void SeqMod::setGesturing (bool isNowDrawing) noexcept
{
    isDrawing = isNowDrawing;

    if (! isNowDrawing)
        lastDrawnStep = noStep;
}

void SeqMod::setAutomationData (float position, float value) noexcept
{
    const auto step = stepAt (position, getNumSteps());
    setStep ((size_t) step, limitValue (value));

    if (const auto from = isDrawing ? lastDrawnStep.exchange (step) : noStep; from != noStep)
        for (int i = std::min (from, step) + 1; i < std::max (from, step); ++i)
            setStep ((size_t) i, juce::jmap ((float) i, (float) from, (float) step, values[(size_t) from].load(), limitValue (value)));
}

//==============================================================================
const SeqMod::ClockSettings& SeqMod::getClockSettings (double secondsPerMeasure) noexcept
{
    if (paramsHaveMoved() || ! juce::exactlyEqual (secondsPerMeasure, clockSettings.measureSeconds))
        clockSettings = { .measureSeconds = secondsPerMeasure,
                          .cycleSeconds = toSeconds (length, secondsPerMeasure),
                          .isSynced = isSynced() };

    return clockSettings;
}

float SeqMod::render (const ModContext& context)
{
    const auto& now = getClockSettings (measureSeconds.load (std::memory_order_relaxed));

    // The views read it, and need no ordering.
    playPosition.store ((float) cycleFraction (clock.advance (context, now.cycleSeconds, now.isSynced)), std::memory_order_relaxed);

    if (! hasPlayed.load (std::memory_order_relaxed))
        hasPlayed.store (true, std::memory_order_relaxed);

    // An untouched sequence gives nothing, and while it neither records nor takes it has nothing to follow of its target.
    if (! recording && ! isTaking && isUntouched())
        return 0.0f;

    auto givesWay = false;

    visitFirstTarget (
        [&] (MidiParam& target)
        {
            followTarget (target);
            givesWay = isRecorded && target.isGesturing();
        });

    return givesWay || isUntouched() ? 0.0f : fromBipolar (getAutoVal (playPosition));
}

void SeqMod::setRecording (bool shouldRecord) noexcept
{
    // The value that a take starts from, for a sequence whose blocks have not been following its target.
    if (shouldRecord && ! recording && hasPlayed)
        visitFirstTarget ([this] (const MidiParam& target) { valueBeforeTake = target.getUnmodulatedValue(); });

    recording = shouldRecord;
}

void SeqMod::rest()
{
    if (isTaking)
        visitFirstTarget ([this] (MidiParam& target) { followTarget (target); });
}

// The target's value is turned into a position only while a take needs it: reading the target's scale is dear on the audio thread.
void SeqMod::followTarget (MidiParam& target)
{
    const auto shouldTake = recording && isEnabled() && target.isGesturing();
    const auto positionOf = [&] (float value) { return target.convertTo0to1 (value); };

    if (shouldTake != isTaking)
    {
        if (shouldTake)
        {
            const auto before = valueBeforeTake.load();
            takeOrigin = std::isnan (before) ? 0.0f : positionOf (before);
            beginTake();
        }
        else
        {
            endTake (positionOf (target.getUnmodulatedValue()));
        }

        target.setRecording (shouldTake);
    }

    if (shouldTake)
        recordStep (positionOf (target.getUnmodulatedValue()));
    else
        valueBeforeTake = target.getUnmodulatedValue();
}

/** Spreads what is there over the finest steps, joined by straight lines. */
void SeqMod::beginTake()
{
    std::array<float, maxSteps> spread;

    for (size_t i = 0; i < maxSteps; ++i)
        spread[i] = getAutoVal ((float) i / maxSteps);

    for (size_t i = 0; i < maxSteps; ++i)
        setStep (i, spread[i]);

    for (auto [setting, value] :
         { std::pair (&steps, maxSteps), { &amt, 100 }, { &dest, 50 }, { &shape, linear }, { &skew, 0 }, { &range, 0 } })
        setting->setParamValue ((float) value);

    stepsInTake.reset();
    lastRecordedStep = noStep;
    isTaking = isRecorded = true;
}

void SeqMod::recordStep (float targetPosition) noexcept
{
    const auto step = stepAt (playPosition, maxSteps);
    const auto value = targetPosition - takeOrigin;

    // A block may span several steps. Half the sequence or more is the transport jumping, and is left alone.
    if (const auto gap = juce::negativeAwareModulo (step - lastRecordedStep, maxSteps); lastRecordedStep != noStep && gap < maxSteps / 2)
        for (int i = 1; i < gap; ++i)
        {
            const auto skipped = (size_t) ((lastRecordedStep + i) % maxSteps);
            setStep (skipped, std::lerp (values[(size_t) lastRecordedStep].load(), value, (float) i / (float) gap));
            stepsInTake.set (skipped);
        }

    setStep ((size_t) step, value);
    stepsInTake.set ((size_t) step);
    lastRecordedStep = step;
}

/** The target stays where it was let go, so the offsets must now start from there if they are to trace the same path. */
void SeqMod::endTake (float targetPosition) noexcept
{
    for (size_t i = 0; i < maxSteps; ++i)
        if (stepsInTake[i] || ! juce::exactlyEqual (values[i].load(), 0.0f))
            setStep (i, limitValue (values[i] + takeOrigin - targetPosition));

    isTaking = false;
}

//==============================================================================
void SeqMod::saveScene (juce::ValueTree node) const
{
    AutoMod::saveScene (node);

    juce::StringArray numbers;

    for (const auto& value : values)
        numbers.add (juce::String (limitValue (value)));

    while (numbers[numbers.size() - 1] == "0")
        numbers.remove (numbers.size() - 1);

    node.setProperty ("autoData", numbers.joinIntoString (" "), nullptr);
    node.setProperty ("recorded", isRecorded.load(), nullptr);
}

void SeqMod::loadOwnScene (const juce::ValueTree& node)
{
    const auto numbers = juce::StringArray::fromTokens (node["autoData"].toString(), false);

    for (size_t i = 0; i < maxSteps; ++i)
        setStep (i, limitValue (numbers[(int) i].getFloatValue()));

    isRecorded = (bool) node["recorded"];
}
} // namespace tessarel
