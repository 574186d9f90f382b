#pragma once

#include "style/ColorPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{

/** The base of our own components. It takes its parent's colours, shifted a little in hue, saturation and
    brightness, so that nested panels stand apart without a colour being chosen by hand. Message thread only.
*/
class ColorShiftingComponent : public juce::Component
{
public:
    ColorShiftingComponent() = default;

    /** Call before the first paint. `hue` is in turns and may be negative; `saturation` is a factor. */
    void setBaseColorShift (float hue, float saturation);

    /** Call at the start of paint(). Returns at once unless the parent's seed has changed. */
    void refreshColors();

    /** Derives the text colours and those of JUCE's widgets only. */
    void refreshCompColors();

    juce::Colour shiftColor (juce::Colour, float hueOffset, float amount) const;

    /** Takes the colours straight from a palette instead of the parent. */
    void copyPalette (const ColorPalette&);

    float hueShift = 0.01f; ///< In turns. refreshColors() resets it to `baseHueShift`.
    float saturationFactor = 1.01f;
    float brightnessFactor = 0.95f;
    float baseHueShift = 0.02f;

private:
    juce::Colour shiftedFromParent (int colourId) const;
    void inheritShifted (std::initializer_list<int> colourIds);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorShiftingComponent)
};

} // namespace tessarel
