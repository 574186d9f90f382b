#pragma once

#include "mods/AutoMod.h"

/*  Linking by pointing. While link mode is on, every knob of the process ignores the mouse, and the owner of the focused modulator
    links it to the knob that is pressed. Message thread.
*/

namespace tessarel
{
class MySharedData;

/** What a link to `param` attaches to: its master parameter, if it has one. */
MidiParam& getLinkTarget (MidiParam& param);

/** Makes a link at full depth, or sets one back to it. With a modifier key held, a link that is not silent is removed instead. */
void linkModTo (MidiParam*, AutoMod::Ptr);

/** Focuses the modulator, and switches link mode on or off. */
void setLinkMode (MySharedData&, AutoMod&, bool isOn, juce::Colour);
bool isArmed (const MySharedData&, const AutoMod*);

/** Ends link mode if it is on for this modulator. */
void disarm (MySharedData&, const AutoMod*);

/** If the modulator is armed and the press is on a knob, links the two. Link mode then ends, unless a modifier key is held. */
void linkToPressedKnob (MySharedData&, AutoMod&, const juce::MouseEvent&);

/** Gives a button the outline of an icon, in one form while it is off and in another while it is on. */
struct IconStroke
{
    juce::Colour colour;
    float thickness;
};

void setOutlineImages (juce::DrawableButton&, const juce::DrawablePath& icon, IconStroke off, IconStroke on);
} // namespace tessarel
