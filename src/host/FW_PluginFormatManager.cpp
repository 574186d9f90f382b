#include "host/FW_PluginFormatManager.h"

#include "core/EffectChain.h"

namespace tessarel
{
void addPluginFormats (juce::AudioPluginFormatManager& formats)
{
    formats.addFormat (new juce::VST3PluginFormat());

#if JUCE_PLUGINHOST_AU && JUCE_MAC
    formats.addFormat (new juce::AudioUnitPluginFormat());
#endif

#if JUCE_PLUGINHOST_VST
    formats.addFormat (new juce::VSTPluginFormat());
#endif
}

FW_PluginFormatManager::FW_PluginFormatManager()
{
    addPluginFormats (formats);
}

std::unique_ptr<juce::AudioPluginInstance> FW_PluginFormatManager::createPluginInstance (const juce::PluginDescription& description,
                                                                                         juce::String& errorMessage) const
{
    return formats.createPluginInstance (description, sharedData->getSampleRateOrDefault(), sharedData->getBlockSizeOrDefault(),
                                         errorMessage);
}

std::unique_ptr<InternalPlugin> FW_PluginFormatManager::buildNativePlugin (const juce::PluginDescription& description)
{
    return InternalPlugin::CreatePluginInstance (description.uniqueId);
}
} // namespace tessarel
