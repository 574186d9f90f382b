#include "tests/support/Plugins.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace tessarel::test
{
namespace
{
bool hasScannedPlugin = false;
std::atomic<bool> hasLoadedBuiltProduct { false };

juce::PluginDescription describe (const juce::String& path)
{
    juce::OwnedArray<juce::PluginDescription> found;
    juce::VST3PluginFormat().findAllTypesForFile (found, path);

    if (found.isEmpty())
        throw std::runtime_error ("No plug-in in " + path.toStdString());

    return *found[0];
}
} // namespace

juce::File builtFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name);
}

bool areLeaksExpected()
{
    return hasScannedPlugin;
}

bool isHeldByTheBuiltProduct (const juce::String& leakedClassName)
{
    // Asked while statics are destroyed, so nothing here may be one.
    constexpr std::array<const char*, 4> heldClasses { "VST3HostContext", "RunLoop", "AsyncUpdater", "SharedResourcePointer" };
    return hasLoadedBuiltProduct && std::ranges::any_of (heldClasses, [&] (auto* name) { return leakedClassName == name; });
}

juce::PluginDescription scanPlugin (MySharedData& shared, const char* path)
{
    hasScannedPlugin = true;

    juce::OwnedArray<juce::PluginDescription> found;
    shared.knownPlugins.scanAndAddFile (path, true, found, *shared.formatManager.getFormat (0));
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltProduct()
{
    juce::String error;
    auto instance = juce::VST3PluginFormat().createInstanceFromDescription (describe (builtFile ("Tessarel.vst3").getFullPathName()), 48000,
                                                                            512, error);

    if (instance == nullptr)
        throw std::runtime_error (error.toStdString());

    hasLoadedBuiltProduct = true;
    return instance;
}

juce::MemoryBlock toHostState (const juce::MemoryBlock& productState)
{
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (productState.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostState);
    return hostState;
}

juce::MemoryBlock fromHostState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock productState;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        productState.fromBase64Encoding (xml->getChildElementAllSubText ("IComponent", {}));

    return productState;
}

juce::AudioProcessorParameter& hostParam (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* param : processor.getParameters())
        if (param->getName (100) == name)
            return *param;

    throw std::runtime_error ("No parameter named " + name.toStdString());
}
} // namespace tessarel::test
