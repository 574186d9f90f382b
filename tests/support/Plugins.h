#pragma once

#include "core/MySharedData.h"

namespace tessarel::test
{
/** A real VST3 by another maker: a stereo compressor. */
inline constexpr auto thirdPartyPlugin = "/usr/lib/vst3/ZamCompX2.vst3";

/** Another, an equaliser whose parameter names are long for a small knob: "Boost/Cut 1", "Bandwidth 1". */
inline constexpr auto longNamedPlugin = "/usr/lib/vst3/ZamEQ2.vst3";

/** Something that the build has put beside the tests. */
juce::File builtFile (const juce::String& name);

/** Scans that plug-in into the known list, and returns its entry. It never lets go of its host's objects, so a test that
    calls this is not checked for leaks.
*/
juce::PluginDescription scanPlugin (MySharedData&, const char* path = thirdPartyPlugin);
bool areLeaksExpected();

/** Once the built product has been loaded, it keeps one of this host's contexts for the life of the process. JUCE's leak
    check reports it, and what it owns, as the process quits: true for a class of those.
*/
bool isHeldByTheBuiltProduct (const juce::String& leakedClassName);

/** The built product, loaded as a host would load it. */
std::unique_ptr<juce::AudioPluginInstance> loadBuiltProduct();

/** A state of the product as it is wrapped by a VST3 host, and back. */
juce::MemoryBlock toHostState (const juce::MemoryBlock& productState);
juce::MemoryBlock fromHostState (const juce::MemoryBlock& hostState);

juce::AudioProcessorParameter& hostParam (juce::AudioProcessor&, const juce::String& name);
} // namespace tessarel::test
