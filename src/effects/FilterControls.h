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

    /** Has the four parameters count their changes in the filter, for pushChangedValues(). Once, as the owner is made. */
    void countChanges() const noexcept;

    /** Audio thread. As pushValues(), but while neither the parameters nor the filter's targets have moved since its last call,
        it reads nothing but the filter.
    */
    void pushChangedValues() const noexcept;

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
