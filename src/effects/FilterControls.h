#pragma once

#include "dsp/filters/CreativeFilter.h"
#include "params/MidiParam.h"

namespace tessarel
{
/** Four parameters in a row that drive a CreativeFilter, and take their names and ranges from its model and type. */
struct FilterControls
{
    /** Any thread. Hands the four values to the filter. */
    void pushValues() const noexcept;

    /** Not on the audio thread. Every parameter keeps its real value as far as the new range allows, and keeps its current range
        unless its description has changed. After a load, `wasRangeChosen` decides instead which current ranges are kept.
    */
    void relabel (const std::function<bool (int index)>& wasRangeChosen = {}) const;

    /** Whether a scene has a range for one of the four. */
    bool hasStoredRange (const juce::ValueTree& node, int index) const;

    CreativeFilter& filter;
    std::span<MidiParam* const> params;
};
} // namespace tessarel
