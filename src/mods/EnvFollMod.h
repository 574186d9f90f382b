#pragma once

#include "mods/AutoMod.h"
#include "mods/InputLevel.h"

namespace tessarel
{
/** The envelope follower: the input's level in dB, mapped through a window onto 0..1 and smoothed.
    The audio thread runs it, as every modulator; its settings change from the message and load threads.
*/
class EnvFollMod final : public AutoMod
{
public:
    EnvFollMod() : AutoMod (envFollMod) {}

    /** Time constants. A slope above 0 slows the last part of the way, and one below 0 hurries it. */
    MidiParam& attack =
        addTimeParam ({ .name = "Attack", .range = { 0.1f, 1000 }, .units = "ms", .skew = 0.3, .initial = 10, .reset = 10 });
    MidiParam& release =
        addTimeParam ({ .name = "Release", .range = { 1, 5000 }, .units = "ms", .skew = 0.3, .initial = 200, .reset = 200 });
    MidiParam& attackSlope = addParam ({ .name = "Attack Slope", .range = { -100, 100 }, .units = "%", .reset = 0 });
    MidiParam& releaseSlope = addParam ({ .name = "Release Slope", .range = { -100, 100 }, .units = "%", .reset = 0 });

    /** How long the level must stay down before the release begins. */
    MidiParam& hold = addParam ({ .name = "Hold", .range = { 0, 1000 }, .units = "ms", .skew = 0.5 });

    /** The window, in dB. */
    std::atomic<float> envRange_min { -60.0f }, envRange_max { 0.0f };

    void saveScene (juce::ValueTree) const override;

private:
    float render (const ModContext&) override;
    void loadOwnScene (const juce::ValueTree&) override;

    float mapLevel (float level) const noexcept;
    void follow (float target) noexcept;

    InputLevel inputLevel;
    float envelope = 0.0f;
    double heldSeconds = 0;
};
} // namespace tessarel
