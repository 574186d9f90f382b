#pragma once

#include "core/InternalPlugin.h"

/*  The processors that the rig, the benchmarks and the tests play, and a loop to play them. Message thread. What cannot be done
    throws a std::runtime_error with one line for the user.
*/

namespace tessarel
{
std::unique_ptr<InternalPlugin> makeEffect (INTERNAL_PLUGIN_TYPE);

/** The product, with these effects in its slots and its control points linked. */
std::unique_ptr<InternalPlugin> makeProduct (const std::vector<INTERNAL_PLUGIN_TYPE>& chain = {});
std::unique_ptr<InternalPlugin> makeProductFromState (const juce::MemoryBlock&);

/** "NAME=VALUE" sets a parameter by its host name, in real units; "SLOT:NAME=VALUE" one of the effect in a slot, from 0. */
void applySetting (InternalPlugin&, const juce::String& setting);

/** Two measures of kick, snare and hi-hat at 120 BPM, in stereo at 48 kHz. */
juce::AudioBuffer<float> makeDrumLoop();

/** Turns the message loop until what has been changed so far has been heard of. */
void settleMessages();

/** The first button on the screen, in the order of the children, whose component name or text is that: what a user would press. */
juce::Button* findShowingButton (juce::Component& within, const juce::String& nameOrText);
} // namespace tessarel
