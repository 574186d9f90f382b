#include "effects/FilterControls.h"

#include "support/MelScale.h"

namespace tessarel
{
namespace
{
juce::NormalisableRange<float> getDescribedRange (const FilterTopology::ParamMeta& meta)
{
    juce::NormalisableRange range (meta.minValue, meta.maxValue);

    if (meta.midPoint >= 0)
        range.setSkewForCentre (meta.midPoint);

    return range;
}

bool hasTravel (const MidiParam& param, const juce::NormalisableRange<float>& range)
{
    return param.getMaxRange() == range.getRange() && juce::approximatelyEqual (param.convertFrom0to1 (0.5f), range.convertFrom0to1 (0.5f));
}
} // namespace

void FilterControls::pushValues() const noexcept
{
    filter.setCutoff (params[0]->getParamValue());
    filter.setResonance (params[1]->getParamValue());
    filter.setDrive (params[2]->getParamValue());
    filter.setOrder (params[3]->getParamValue());
}

void FilterControls::countChanges() const noexcept
{
    for (auto* param : params)
        param->countChangesIn (filter.getControlCounter());
}

void FilterControls::pushChangedValues() const noexcept
{
    filter.followControls (
        [this]
        {
            return CreativeFilter::Values { params[0]->getParamValue(), params[1]->getParamValue(), params[2]->getParamValue(),
                                            params[3]->getParamValue() };
        });
}

void FilterControls::relabel (const std::function<bool (int)>& wasRangeChosen) const
{
    for (int i = 0; i < FilterTopology::numParams; ++i)
    {
        auto& param = *params[size_t (i)];
        const auto meta = filter.getParamMeta (i);
        // The cutoff keeps the mel axis's own mapping, whatever skew its description names: a pointer on a graph, and the pad,
        // give it a position on that axis.
        const auto range = i == 0 ? AudioSpectrumMel : getDescribedRange (meta);
        const auto isNew = param.getDisplayName() != meta.name || ! hasTravel (param, range);
        const auto keepsRange = wasRangeChosen ? wasRangeChosen (i) : ! isNew;
        const auto currentRange = keepsRange ? param.getCurrentRange().getIntersectionWith (range.getRange()) : range.getRange();

        if (isNew)
        {
            param.setName (meta.name);
            param.setQProps (QuantizeType::unquantised, range);
        }

        param.setRange (currentRange.getStart(), currentRange.getEnd());
        param.setUnits (meta.units);
        param.setDefaultValue (meta.defaultValue, false);
    }
}

bool FilterControls::hasStoredRange (const juce::ValueTree& node, int index) const
{
    return node.getChildWithName (params[size_t (index)]->getIdentifier()).hasProperty ("rangeStart");
}
} // namespace tessarel
