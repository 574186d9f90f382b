#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessarel
{

/** The fifteen colours that follow from one seed. A seed of brightness 0.5 or more gives a light scheme,
    any other a dark one.
*/
struct ColorPalette
{
    static ColorPalette fromSeed (juce::Colour seed);

    bool operator== (const ColorPalette&) const = default;

    juce::Colour source; ///< The seed, made opaque.
    juce::Colour seed;   ///< The same; this is the one published as a colour id.
    juce::Colour background;
    juce::Colour deepBackground; ///< Lists, menus, slider tracks and graphs.
    juce::Colour panel;
    juce::Colour outline;
    juce::Colour strongOutline; ///< Also marks the keyboard focus.
    juce::Colour accent;        ///< The seed's complement, warmed towards gold.
    juce::Colour text;
    juce::Colour secondaryText;
    juce::Colour accentBlend25; ///< Text, blended towards the accent.
    juce::Colour accentBlend50;
    juce::Colour accentBlend75;
    juce::Colour textCopy;
    juce::Colour outlineCopy;
};

} // namespace tessarel
