#pragma once

#include "core/InternalPlugin.h"

namespace tessarel
{
/** Builds other makers' plug-ins at the rate and block size that the process runs at. The instances outlive it. Message thread. */
class FW_PluginFormatManager
{
public:
    FW_PluginFormatManager();

    std::unique_ptr<juce::AudioPluginInstance> createPluginInstance (const juce::PluginDescription&, juce::String& errorMessage) const;
    static std::unique_ptr<InternalPlugin> buildNativePlugin (const juce::PluginDescription&);

private:
    juce::AudioPluginFormatManager formats;
    const juce::SharedResourcePointer<MySharedData> sharedData;
};
} // namespace tessarel
