#pragma once

#include "mods/AutoMod.h"
#include "mods/InputLevel.h"

namespace tessarel
{
/** An envelope. In the rack the input's level starts and releases it; an effect may also own one and play it itself.

    Playing it belongs to the audio thread, and getState() shows where it is. It sends its change message when a parameter changes.
*/
class ADSRMod final : public AutoMod
{
public:
    enum Stage : int
    {
        idleStage = 0,
        attackStage = 1,
        decayStage = 2,
        sustainStage = 3,
        releaseStage = 4
    };

    ADSRMod() : AutoMod (adsrMod) { announceParamChanges(); }

    MidiParam& attack = addTimeParam (
        { .name = "Attack", .range = { 0.1f, 6000 }, .units = "ms", .skew = 0.3, .initialPosition = 0.3, .resetPosition = 0.05 });
    MidiParam& decay = addTimeParam (
        { .name = "Decay", .range = { 0.1f, 5000 }, .units = "ms", .skew = 0.3, .initialPosition = 0.3, .resetPosition = 0.1 });
    MidiParam& sustain = addParam ({ .name = "Sustain", .range = { 0, 100 }, .units = "%", .initial = 50, .resetPosition = 0.5 });
    MidiParam& release =
        addTimeParam ({ .name = "Release", .range = { 1, 5000 }, .units = "ms", .skew = 0.3, .initial = 500, .resetPosition = 0.3 });

    /** In the middle a stage is straight; above it, it sags. */
    MidiParam& attackSlope = addParam ({ .name = "Attack Slope", .range = { -100, 100 }, .units = "%", .resetPosition = 0.3 });
    MidiParam& decaySlope = addParam ({ .name = "Decay Slope", .range = { -100, 100 }, .units = "%", .resetPosition = 0.7 });
    MidiParam& releaseSlope = addParam ({ .name = "Release Slope", .range = { -100, 100 }, .units = "%", .resetPosition = 0.7 });

    /** Without a decay stage, the attack is followed at once by the sustain level. */
    std::atomic<bool> hasDecayStage { true };

    /** Linear gain. */
    std::atomic<float> triggerLevel { 0.1f };

    /** For an effect that plays the envelope itself. The measure's length matters only to times that are in "meas". */
    void setSampleRate (int newSampleRate) noexcept;
    void setMeasureSeconds (double seconds) noexcept { measureSeconds = seconds; }

    /** Starts the attack from level 0. Without `restart`, an envelope that is still being held goes on as it is. */
    void startPlaying (bool restart = true) noexcept;

    /** Releases from the present level or, without `toRelease`, falls silent at once. */
    void stopPlaying (bool toRelease = true) noexcept;

    bool isPlaying() const noexcept { return getStage() != idleStage; }
    Stage getStage() const noexcept { return (Stage) state.stage.load(); }

    /** Advances the envelope, and returns its level, 0..1. */
    float getValueAfter (int numSamples) noexcept;

    /** Multiplies every channel by the envelope, advancing it sample by sample. */
    void applyToBlock (juce::AudioBuffer<float>&) noexcept;

    float getCurrentEnvelopValue() const noexcept { return state.envelope; }

    void saveScene (juce::ValueTree) const override;

private:
    /** The parameters, read once per block. Slopes and the level are 0..1. */
    struct Contour
    {
        double attackSeconds, decaySeconds, releaseSeconds;
        float attackSlope, decaySlope, releaseSlope, sustainLevel;
    };

    float render (const ModContext&) override;
    void loadOwnScene (const juce::ValueTree&) override;

    Contour readContour() const noexcept;
    void enter (Stage) noexcept;
    void advance (const Contour&, double seconds) noexcept;
    float levelNow (const Contour&) const noexcept;
    bool isHeld() const noexcept { return stage != idleStage && stage != releaseStage; }
    void publish() noexcept;

    std::atomic<int> sampleRate { 44100 };
    InputLevel inputLevel;
    Stage stage = idleStage;
    double secondsInStage = 0;
    float level = 0.0f, levelAtRelease = 0.0f;
};
} // namespace tessarel
