#pragma once

#include "dsp/filters/FilterTypes.h"
#include "style/IconSet.h"

#include <span>

/*  What the menus of a filter call its models and types. */

namespace tessarel
{
/** Empty for a model that no menu offers. */
juce::String getModelName (FilterTopologyType);

struct FilterTypeChoice
{
    FilterType type;
    const char* name;
    IconSet::Icon IconSet::*icon;
};

/** In the menu's order. */
std::span<const FilterTypeChoice> getTypeChoices (bool forMorphingModel);
} // namespace tessarel
