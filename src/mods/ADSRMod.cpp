#include "mods/ADSRMod.h"

#include "mods/Timing.h"
#include "support/StoredNumber.h"

namespace tessarel
{
namespace
{
/** A quadratic Bezier curve, as the editor draws each stage. */
float bezier (float start, float control, float end, double progress) noexcept
{
    const auto t = (float) progress;
    return (1 - t) * (1 - t) * start + 2 * t * (1 - t) * control + t * t * end;
}
} // namespace

void ADSRMod::setSampleRate (int newSampleRate) noexcept
{
    if (newSampleRate > 0)
        sampleRate = newSampleRate;
}

void ADSRMod::startPlaying (bool restart) noexcept
{
    if (! restart && isHeld())
        return;

    level = 0.0f;
    enter (attackStage);
}

void ADSRMod::stopPlaying (bool toRelease) noexcept
{
    if (! toRelease)
    {
        level = 0.0f;
        enter (idleStage);
    }
    else if (isHeld())
    {
        levelAtRelease = level;
        enter (releaseStage);
    }
}

void ADSRMod::enter (Stage next) noexcept
{
    stage = next;
    secondsInStage = 0;
    publish();
}

float ADSRMod::getValueAfter (int numSamples) noexcept
{
    advance (readContour(), (double) std::max (0, numSamples) / sampleRate);
    publish();
    return level;
}

void ADSRMod::applyToBlock (juce::AudioBuffer<float>& block) noexcept
{
    if (stage == idleStage)
        return block.clear();

    const auto contour = readContour();
    const auto sampleSeconds = 1.0 / sampleRate;
    const std::span channels (block.getArrayOfWritePointers(), (size_t) block.getNumChannels());

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        advance (contour, sampleSeconds);

        for (auto* samples : channels)
            samples[i] *= level;
    }

    publish();
}

float ADSRMod::render (const ModContext& context)
{
    const auto contour = readContour();

    inputLevel.process (context,
                        [&] (float input)
                        {
                            state.inputLevel = input;

                            if (input > triggerLevel)
                                startPlaying (false);
                            else if (input < triggerLevel)
                                stopPlaying();

                            advance (contour, InputLevel::tickSeconds);
                        });

    publish();
    return fromUnipolar (level);
}

ADSRMod::Contour ADSRMod::readContour() const noexcept
{
    return { .attackSeconds = toSeconds (attack, measureSeconds),
             .decaySeconds = hasDecayStage ? toSeconds (decay, measureSeconds) : 0.0,
             .releaseSeconds = toSeconds (release, measureSeconds),
             .attackSlope = attackSlope.getParamValueProp(),
             .decaySlope = decaySlope.getParamValueProp(),
             .releaseSlope = releaseSlope.getParamValueProp(),
             .sustainLevel = sustain.getParamValueProp() };
}

void ADSRMod::advance (const Contour& contour, double seconds) noexcept
{
    secondsInStage += seconds;

    // What is left over from a stage is spent in the next.
    const auto leaveIfOver = [this] (Stage current, double lengthSeconds, Stage next)
    {
        if (stage == current && secondsInStage >= lengthSeconds)
        {
            secondsInStage -= lengthSeconds;
            stage = next;
        }
    };

    leaveIfOver (attackStage, contour.attackSeconds, decayStage);
    leaveIfOver (decayStage, contour.decaySeconds, sustainStage);
    leaveIfOver (releaseStage, contour.releaseSeconds, idleStage);

    level = levelNow (contour);
}

float ADSRMod::levelNow (const Contour& c) const noexcept
{
    switch (stage)
    {
        case attackStage: return bezier (0, 1 - c.attackSlope, 1, secondsInStage / c.attackSeconds);
        case decayStage: return bezier (1, 1 - c.decaySlope * (1 - c.sustainLevel), c.sustainLevel, secondsInStage / c.decaySeconds);
        case sustainStage: return c.sustainLevel;
        case releaseStage: return levelAtRelease * bezier (1, 1 - c.releaseSlope, 0, secondsInStage / c.releaseSeconds);
        case idleStage: break;
    }

    return 0.0f;
}

void ADSRMod::publish() noexcept
{
    state.stage = stage;
    state.msInStage = (float) (secondsInStage * 1000);
    state.envelope = level;
}

void ADSRMod::saveScene (juce::ValueTree node) const
{
    AutoMod::saveScene (node);
    node.setProperty ("triggerLevel", triggerLevel.load(), nullptr);
}

void ADSRMod::loadOwnScene (const juce::ValueTree& node)
{
    triggerLevel = readStoredNumber (node, "triggerLevel", 0, 1, triggerLevel);
}
} // namespace tessarel
