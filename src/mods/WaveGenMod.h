#pragma once

#include "mods/AutoMod.h"
#include "mods/Timing.h"
#include "mods/WaveGenerator.h"

namespace tessarel
{
/** The LFO. It starts with "Amp" at 0, so that an effect that embeds one does not sweep until asked.
    The audio thread runs it, as every modulator; its settings change from the message and load threads.
*/
class WaveGenMod final : public AutoMod
{
    /** What render() needs of the parameters, read again only when they or the tempo move. */
    struct Settings
    {
        double measureSeconds = std::numeric_limits<double>::quiet_NaN();
        double cycleSeconds = 1, phaseCycles = 0;
        float skew = 0, amp = 0, shift = 0;
        bool isSynced = false, isUnipolar = false;
    };

    // The audio thread's, first, beside the base's.
    CycleClock clock;
    Settings settings;

public:
    WaveGenMod() : AutoMod (lfoMod) { countParamChanges(); }

    const std::shared_ptr<WaveGenerator> generator = std::make_shared<WaveGenerator>();

    MidiParam& freq = addTimeParam ({ .name = "Freq", .range = { 0.01f, 20 }, .units = "Hz", .midPoint = 2, .initial = 1, .reset = 1 });
    MidiParam& amp = addParam ({ .name = "Amp", .range = { 0, 100 }, .units = "%" });
    MidiParam& offset = addParam ({ .name = "Offset", .range = { -100, 100 }, .units = "%", .reset = 0 });
    MidiParam& phase = addParam ({ .name = "Phase", .range = { -180, 180 }, .units = degreeSign(), .reset = 0 });
    MidiParam& skew = addParam ({ .name = "Skew", .range = { -100, 100 }, .units = "%", .reset = 0 });

    void saveScene (juce::ValueTree) const override;

private:
    float render (const ModContext&) override;
    void loadOwnScene (const juce::ValueTree&) override;
    const Settings& getSettings (double secondsPerMeasure) noexcept;
};
} // namespace tessarel
