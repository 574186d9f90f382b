#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Small pieces of the look that the look-and-feel and our own widgets share. Message thread only.

namespace tessarel
{

/** The extra letter spacing of captions, as a fraction of the font's height. */
inline constexpr float captionKerning = 0.1f;

/** The interface's font at a height in pixels. */
juce::Font uiFont (float height, float kerning = 0.0f);

/** Turns a colour's hue by its distance from the origin, so that like widgets side by side differ slightly. */
juce::Colour hueByPosition (juce::Colour, float pixels);

/** The bounds of a dot, a node or a handle of that diameter, centred on a point. */
inline juce::Rectangle<float> circleAt (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle (diameter, diameter).withCentre (centre);
}

/** The background of every button. Reads the component properties "alwaysOn" (present: always the on colour)
    and "square" (true: no rounded corners).
*/
void paintAsButton (juce::Graphics&, juce::Component&, bool isHighlighted, bool isDown, bool isOn);

/** The background and the arrow of every combo box. */
void paintComboBackground (juce::Graphics&, juce::Component&);
void paintComboArrow (juce::Graphics&, juce::Component&);

/** A label whose component name contains "password" is drawn masked, whatever its text, except while this flag
    says that it only holds its placeholder.
*/
void setHoldsPlaceholder (juce::Label&, bool holdsPlaceholder);
bool holdsPlaceholder (const juce::Label&);

/** The label's text as it may be shown. */
juce::String getVisibleText (const juce::Label&);

} // namespace tessarel
