#include "core/EffectTable.h"

#include <ranges>

namespace tessarel
{
namespace
{
constexpr auto internalCategory = "Native";
}

const EffectType* findEffectType (INTERNAL_PLUGIN_TYPE type)
{
    const auto table = getEffectTable();
    const auto found = std::ranges::find (table, type, &EffectType::type);
    return found != table.end() ? &*found : nullptr;
}

juce::PluginDescription describeInternalPlugin (INTERNAL_PLUGIN_TYPE type, const juce::String& name)
{
    const auto* effect = findEffectType (type);

    juce::PluginDescription description;
    description.name = description.descriptiveName = description.fileOrIdentifier = effect != nullptr ? effect->name : name;
    description.pluginFormatName = "custom";
    description.category = internalCategory;
    description.manufacturerName = JucePlugin_Manufacturer;
    description.version = JucePlugin_VersionString;
    description.uniqueId = description.deprecatedUid = type;
    description.numInputChannels = description.numOutputChannels = 2;
    return description;
}

bool isInternalPlugin (const juce::PluginDescription& description)
{
    return description.category == internalCategory;
}

void AddNativePlugs (juce::KnownPluginList& list)
{
    // The list puts each new entry first.
    for (const auto& effect : std::views::reverse (getEffectTable()))
        if (effect.offered)
            list.addType (describeInternalPlugin (effect.type));
}
} // namespace tessarel
