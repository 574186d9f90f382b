#include "bench/Bench.h"
#include "support/Folders.h"
#include "support/TreeFormats.h"
#include "tools/rig/Source.h"

// Damaged states and presets of any size are read or refused in time in line with their size, and leave no memory behind.
// A real state that is large, because a hosted plug-in keeps much, loads whole.

namespace tessarel::bench
{
namespace
{
const juce::Identifier stateKey ("state"), loadedPresetKey ("loaded_preset");

juce::ValueTree productState()
{
    juce::MemoryBlock bytes;
    makeProduct()->getStateInformation (bytes);
    return treeFromBytes (bytes);
}

juce::ValueTree stateNodeOf (const juce::ValueTree& root)
{
    return root.getChild (root.getNumChildren() - 1);
}

void timeRestoring (benchmark::State& state, const juce::MemoryBlock& bytes)
{
    const auto product = makeProduct();

    for (auto _ : state)
        product->setStateInformation (bytes.getData(), (int) bytes.getSize());
}

/** Written by hand, since JUCE itself takes a minute to set that many properties on a tree. */
juce::MemoryBlock withManyProperties (const juce::ValueTree& root, int count)
{
    juce::MemoryOutputStream out;
    out.writeString (root.getType().toString());
    out.writeCompressedInt (count);

    for (int i = 0; i < count; ++i)
    {
        out.writeString ("p" + juce::String (i));
        juce::var (i).writeToStream (out);
    }

    out.writeCompressedInt (root.getNumChildren());

    for (const auto& child : root)
        child.writeToStream (out);

    return out.getMemoryBlock();
}

juce::String repeated (juce::StringRef text, int times)
{
    juce::MemoryOutputStream stream;

    for (int i = 0; i < times; ++i)
        stream << text;

    return stream.toString();
}

/** A slot that names a plug-in this machine lacks keeps its state, so the load is all reading and writing. */
juce::ValueTree twelveSlotsWithPluginState (size_t pluginStateBytes)
{
    auto root = productState();
    auto chain = stateNodeOf (root).getChildWithName ("effectsChain");
    chain.setProperty ("numOfEffects", 12, nullptr);

    juce::MemoryBlock pluginState (pluginStateBytes);
    juce::Random random (7);
    random.fillBitsRandomly (pluginState.getData(), pluginState.getSize());

    for (int i = 0; i < 12; ++i)
    {
        auto slot = chain.getOrCreateChildWithName ("effect" + juce::String (i), nullptr);

        if (i == 11)
            slot.setProperty ("pluginName", "VST3-Sampler-8d2a6e1c-5e0f4a1b", nullptr)
                .setProperty (stateKey, juce::String::toHexString (pluginState.getData(), (int) pluginState.getSize()), nullptr);
    }

    return root;
}

long residentKilobytes()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    return status.fromFirstOccurrenceOf ("VmRSS:", false, false).trim().getLargeIntValue();
}

/** A preset, then 190 MB of empty elements inside it. */
juce::File writeHugePreset()
{
    auto file = presetDir().getChildFile ("Tessarel/User/Huge.fx");
    file.getParentDirectory().createDirectory();

    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    out << "<Preset name=\"Huge\" pack=\"User\"><Tessarel>";

    const auto element = repeated ("<p/>", 1 << 16);

    for (int written = 0; written < 190 << 20; written += element.length())
        out << element;

    out << "</Tessarel></Preset>";
    return file;
}

double megabytesHeldAfterReadingHugePreset()
{
    const auto file = writeHugePreset();
    const auto product = makeProduct();
    const auto before = residentKilobytes();

    product->loadPreset ("Huge", true);

    // The preset searcher reads it too.
    while (product->isRefreshingPresets())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    settleMessages();

    const auto after = residentKilobytes();
    file.deleteFile();
    return (double) (after - before) / 1024.0;
}

void addRows()
{
    constexpr auto damagedBudgetMs = 500.0;

    addTimedRow ("Restoring a state with a 20 MB preset name", damagedBudgetMs,
                 [] (benchmark::State& state)
                 {
                     auto root = productState();
                     stateNodeOf (root).setProperty (loadedPresetKey, repeated ("Lead_", 4 << 20), nullptr);
                     timeRestoring (state, treeToBytes (root));
                 });

    addTimedRow ("Restoring a state with 200000 properties", damagedBudgetMs,
                 [] (benchmark::State& state) { timeRestoring (state, withManyProperties (productState(), 200000)); });

    addTimedRow ("Restoring a state with 300000 children on a point", damagedBudgetMs,
                 [] (benchmark::State& state)
                 {
                     auto root = productState();
                     auto point = stateNodeOf (root).getChildWithName ("ControlPoint0");

                     for (int i = 0; i < 300000; ++i)
                         point.appendChild (juce::ValueTree ("p"), nullptr);

                     timeRestoring (state, treeToBytes (root));
                 });

    // Within 60 ms for each MB of the plug-in's state, for both sizes.
    for (const auto megabytes : { 5, 50 })
        addTimedRow ("Restoring 12 slots with a " + juce::String (megabytes) + " MB plug-in state", 60.0 * megabytes,
                     [megabytes] (benchmark::State& state) { timeRestoring (state, treeToBytes (twelveSlotsWithPluginState ((size_t) megabytes << 20))); });

    addMeasuredRow ("Reading a 190 MB preset: memory held after", 50, "MB", megabytesHeldAfterReadingHugePreset);
}

const Rows rows (addRows);
} // namespace
} // namespace tessarel::bench
