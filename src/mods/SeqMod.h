#pragma once

#include "mods/AutoMod.h"
#include "mods/Timing.h"

#include <bitset>

namespace tessarel
{
/** A looping sequence of steps, drawn by hand or recorded from the movements of the parameter that it is linked to.

    Everything public is safe on any thread.
*/
class SeqMod final : public AutoMod
{
public:
    static constexpr int maxSteps = 256;

    SeqMod() : AutoMod (seqMod)
    {
        setSynced (true);
        countParamChanges();
    }

    MidiParam& steps = addParam ({ .name = "Steps", .range = { 1, maxSteps }, .midPoint = 16, .whole = true, .initial = 16, .reset = 16 });

    /** The way from a step's value to the next: its curve, a bias towards either end, when it is half done, and how much of it is gone. */
    MidiParam& shape = addParam ({ .name = "Shape", .range = { 0, 2 }, .whole = true, .valueNames = { "Linear", "Smooth", "Sharp" } });
    MidiParam& skew = addParam ({ .name = "Skew", .range = { -100, 100 }, .units = "%", .reset = 0 });
    MidiParam& dest = addParam ({ .name = "Dest", .range = { 0, 100 }, .units = "%", .initial = 50, .reset = 50 });
    MidiParam& amt = addParam ({ .name = "Amt", .range = { 0, 100 }, .units = "%" });

    /** Of the whole sequence. It starts synced, at one measure. */
    MidiParam& length =
        addTimeParam ({ .name = "Length", .range = { 20, 60000 }, .units = "ms", .midPoint = 2000, .initial = 2000, .reset = 2000 });

    /** The value, -1..1, at a position, 0..1. */
    float getAutoVal (float position) const noexcept;
    float getCurrentPercentage() const noexcept { return playPosition; }

    /** Writes the step that holds `position`. While gesturing it also fills the steps skipped since the last write. */
    void setAutomationData (float position, float value) noexcept;

    /** Set while the user draws. It also reads true while a movement is being recorded. */
    void setGesturing (bool) noexcept;
    bool isGesturing() const noexcept { return isDrawing || isTaking; }

    /** While set, each gesture on the first link's target is recorded, at the finest step length. Any thread: switched on as the
        gesture that it records begins.
    */
    void setRecording (bool shouldRecord) noexcept;
    bool isRecording() const noexcept { return recording; }

    void saveScene (juce::ValueTree) const override;

private:
    static constexpr int noStep = -1;

    float render (const ModContext&) override;
    void rest() override;
    void loadOwnScene (const juce::ValueTree&) override;

    /** The clock's settings, read again only when the parameters or the tempo move. */
    struct ClockSettings
    {
        double measureSeconds = std::numeric_limits<double>::quiet_NaN();
        double cycleSeconds = 1;
        bool isSynced = false;
    };

    const ClockSettings& getClockSettings (double secondsPerMeasure) noexcept;
    int getNumSteps() const noexcept;
    void setStep (size_t step, float value) noexcept;
    bool isUntouched() noexcept;
    float transition (float progress) const noexcept;

    void followTarget (MidiParam&);
    void beginTake();
    void recordStep (float targetPosition) noexcept;
    void endTake (float targetPosition) noexcept;

    std::atomic<juce::uint32> valueEdits { 0 }; ///< Bumped after every write to `values`.
    std::atomic<float> playPosition { 0.0f };
    std::atomic<int> lastDrawnStep { noStep };
    std::atomic<bool> isDrawing { false }, recording { false }, isTaking { false };
    std::atomic<bool> isRecorded { false }; ///< A recorded sequence gives way while its target is held.

    // Audio thread.
    CycleClock clock;
    ClockSettings clockSettings;
    juce::uint32 editsSeen = 0;
    bool wasUntouched = true; ///< As `values` stood at `editsSeen` edits.
    int lastRecordedStep = noStep;
    /** The target's before a take, or NaN: kept by the audio thread while recording, and taken as recording is switched on for a
        sequence that has played, since an untouched one does not follow its target meanwhile. One made for the gesture has none.
    */
    std::atomic<float> valueBeforeTake { std::numeric_limits<float>::quiet_NaN() };
    std::atomic<bool> hasPlayed { false };
    float takeOrigin = 0.0f; ///< Its position, from which recorded values are offsets.
    std::bitset<maxSteps> stepsInTake;

    // Last, since a block that plays no steps reads none of them, and what every block reads lies nearer the base's.
    std::array<std::atomic<float>, maxSteps> values {}; ///< Written only through setStep().
};
} // namespace tessarel
