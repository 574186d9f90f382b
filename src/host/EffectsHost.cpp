#include "core/EffectChain.h"

namespace tessarel
{
std::unique_ptr<EffectChain> EffectChain::createFor (InternalPlugin&)
{
    return nullptr;
}
void addPluginFormats (juce::AudioPluginFormatManager& formats)
{
    formats.addDefaultFormats();
}
std::unique_ptr<juce::KnownPluginList::CustomScanner> createPluginScanner()
{
    return nullptr;
}
void openPluginListWindow() {}
} // namespace tessarel
