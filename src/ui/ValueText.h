#pragma once

#include <juce_core/juce_core.h>

namespace tessarel
{
class MidiParam;

/** A parameter's value as a knob shows it: "2.5 s", "1/8 trip", "4.0:1 ", "Db4", or one of its value names. */
juce::String getValueText (const MidiParam&);

/** Another value of the parameter, in its real units, as its knob would show it; a parameter's value names aside. */
juce::String getValueText (const MidiParam&, double realValue);
} // namespace tessarel
