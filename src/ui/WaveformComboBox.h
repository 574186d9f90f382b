#pragma once

#include "ui/FW_IconComboBox.h"
#include "ui/FrameClock.h"

#include <future>

namespace tessarel
{
class WaveGenerator;
class WavetableManager;

/** Picks a wave type, which is the selected index, from pictures of a generator's own waves.

    The pictures follow the generator's settings. They are drawn on a worker thread; all else belongs to the message thread.
*/
class WaveformComboBox final : public FW_IconComboBox,
                               private juce::ChangeListener
{
public:
    explicit WaveformComboBox (const juce::String& name = {});
    ~WaveformComboBox() override;

    void setWaveGenerator (std::shared_ptr<WaveGenerator>);

    /** Draws the pictures at once, for that width or else the picker's own. */
    void redrawIcons (int width = 0);

    // These go to the generator.
    void setSkew (float);
    void setToneOffset (float semitones);
    void setPhase (float radians);
    void setStereo (bool);
    void setHardSync (bool);

    void resized() override;

private:
    /** What the pictures depend on. */
    struct Settings
    {
        float overtoneDepth, skew, toneOffset;

        bool operator== (const Settings&) const = default;
    };

    using Pictures = std::array<juce::Path, 5>; ///< Every wave but the random one.

    static Pictures renderWaveformPaths (std::shared_ptr<const WaveGenerator>, int width, int height);

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    std::optional<Settings> readSettings() const;
    bool followSettings(); ///< Returns whether it has new icons to show.
    void swapIcons (const Pictures&);

    const std::shared_ptr<WavetableManager> wavetables;
    std::shared_ptr<WaveGenerator> generator;
    std::optional<Settings> seen;    ///< As of the start of the latest render.
    std::future<Pictures> rendering; ///< Letting go of it joins the worker.
    FrameClock clock;
};
} // namespace tessarel
