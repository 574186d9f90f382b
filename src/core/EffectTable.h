#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <span>

namespace tessarel
{
class InternalPlugin;

/** The number by which stored chains and the plug-in list name an internal effect. */
using INTERNAL_PLUGIN_TYPE = int;

/** One row of the effect table. A constant, so any thread may read it. */
struct EffectType
{
    INTERNAL_PLUGIN_TYPE type;
    const char* name; ///< As the menu shows it. It is part of the identifier in stored chains.
    bool offered;     ///< Others are not in the menu, but load from a stored chain.
    std::unique_ptr<InternalPlugin> (*create)();
};

/** Every internal effect, the offered ones in the menu's order. Defined in plugin/, which knows them all. */
std::span<const EffectType> getEffectTable();

const EffectType* findEffectType (INTERNAL_PLUGIN_TYPE);

/** The same on every machine. An effect of the table goes by its name there, anything else by `name`. */
juce::PluginDescription describeInternalPlugin (INTERNAL_PLUGIN_TYPE, const juce::String& name = {});
bool isInternalPlugin (const juce::PluginDescription&);

/** Adds the offered effects. */
void AddNativePlugs (juce::KnownPluginList&);
} // namespace tessarel
