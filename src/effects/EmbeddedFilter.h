#pragma once

#include "effects/FlowFilterProcessor.h"
#include "mods/WaveGenMod.h"

namespace tessarel
{
/** Makes a filter part of an effect: appends a link to each of its parameters, named "Filter ...". */
void embedFilter (InternalPlugin& owner, FlowFilterProcessor&);

/** Gives the owner an LFO that moves one of its parameters, and points four others, from `firstControl` on, at the LFO's rate,
    amount, skew and phase. Those keep the names that the host knows them by.
*/
WaveGenMod& addBuiltInLFO (InternalPlugin& owner, int target, int firstControl);
} // namespace tessarel
