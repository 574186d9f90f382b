#include "core/SavedSettings.h"

#include "params/MidiParam.h"

namespace tessarel::SavedSettings
{
namespace
{
bool isSameValue (const juce::var& current, const juce::var& stored)
{
    if (current.isDouble() || stored.isDouble())
        return juce::approximatelyEqual ((double) current, (double) stored, juce::absoluteTolerance (1e-6).withRelative (1e-5));

    return current.toString() == stored.toString();
}

bool differ (const juce::ValueTree& current, const juce::ValueTree& stored, std::span<const juce::Identifier> keys)
{
    const auto propertyDiffers = [&] (const juce::Identifier& key)
    { return current.hasProperty (key) && stored.hasProperty (key) && ! isSameValue (current[key], stored[key]); };

    if (keys.empty())
    {
        for (int i = 0; i < current.getNumProperties(); ++i)
            if (propertyDiffers (current.getPropertyName (i)))
                return true;
    }
    else if (std::ranges::any_of (keys, propertyDiffers))
    {
        return true;
    }

    for (const auto& child : current)
        if (differ (child, stored.getChildWithName (child.getType()), keys))
            return true;

    return false;
}

const juce::Identifier settingKeys[] { "value", "quantizeType", "beatQuant", "pitchQuant", "qKey" };
} // namespace

bool differ (const juce::ValueTree& current, const juce::ValueTree& stored)
{
    return differ (current, stored, {});
}

bool valuesDiffer (const juce::ValueTree& current, const juce::ValueTree& stored)
{
    return differ (current, stored, settingKeys);
}

bool valuesDiffer (std::initializer_list<const MidiParam*> params, const juce::ValueTree& stored)
{
    juce::ValueTree current ("params");

    for (const auto* param : params)
        param->saveScene (current);

    return valuesDiffer (current, stored);
}
} // namespace tessarel::SavedSettings
