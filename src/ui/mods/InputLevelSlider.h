#pragma once

#include "mods/AutoMod.h"
#include "ui/FrameClock.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"

namespace tessarel
{
/** An upright slider from -60 to 0 dB, drawn over a bar of a modulator's input level. Message thread. */
class InputLevelSlider : public juce::Slider
{
public:
    static constexpr float floorDb = -60.0f;

    void paint (juce::Graphics&) final;

protected:
    InputLevelSlider (const AutoMod&, SliderStyle);

    /** The colour is already set. */
    virtual void paintMarks (juce::Graphics&) = 0;

    /** Adds what paintMarks() reads besides the slider's own values. */
    virtual void addMarkFigures (FrameFigures&) const {}

    /** Where a level lies: 0 at the bottom, 1 at the top. */
    static float heightOf (float levelDb);

private:
    /** A frame: repaints the bar when the level or what the paint is coloured by has moved. A slider repaints its own handles. */
    bool followLevel();

    const AutoMod::ModState& state;
    FrameFigures figures;
    FrameClock clock { *this, 20.0, [this] { return followLevel(); } };

    CachedShine shine;
};
} // namespace tessarel
