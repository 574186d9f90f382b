#include "library/LibraryManager.h"
#include "support/Folders.h"
#include "support/ForeignText.h"
#include "support/TemporaryHome.h"
#include "support/TreeFormats.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"
#include "web/API_Adaptor.h"

// libFuzzer's way into everything that Tessarel reads from outside. TESSAREL_FUZZ_INPUT names the kind; see scripts/fuzz.

namespace tessarel
{
namespace
{
using Bytes = juce::MemoryBlock;

constexpr std::array replyPaths { endpoint::getPreset,       endpoint::getPresets,    endpoint::uploadPreset,      endpoint::purchasePreset,
                                  endpoint::listPresetPacks, endpoint::getPresetPack, endpoint::getAudioInfo,      endpoint::getAudioPack,
                                  endpoint::purchaseClip,    endpoint::getUserInfo,   endpoint::searchPresetPacks, endpoint::updatePreset };

Bytes bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

void write (const juce::File& file, const Bytes& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

/** Whatever has been loaded must play, and save. */
void playAndSave (InternalPlugin& product)
{
    juce::AudioBuffer<float> audio (2, 128);

    for (int channel = 0; channel < 2; ++channel)
        std::fill_n (audio.getWritePointer (channel), audio.getNumSamples(), 0.25f);

    if (! std::isfinite (Player (product, 48000, 64).render (audio).getRMSLevel (0, 0, audio.getNumSamples())))
        std::abort();

    Bytes saved;
    product.getStateInformation (saved);
}

void tryState (const Bytes& input)
{
    const auto product = makeProduct();
    product->setStateInformation (input.getData(), (int) input.getSize());
    playAndSave (*product);
}

void tryPreset (const Bytes& input)
{
    const auto product = makeProduct();
    presetDir().deleteRecursively();
    write (presetDir().getChildFile ("Tessarel/User/Fuzz.fx"), input);
    product->loadPreset ("Fuzz", true);
    playAndSave (*product);
}

void tryLibrary (const Bytes& input)
{
    // Its settings are left out: they name folders, and the scan would wander over the machine.
    for (const auto* name : { "Presets", "Packs", "AudioPacks", "Samples", "Tracks" })
        write (libraryDir().getChildFile (name), input);

    LibraryManager library;
    library.getPreset ("Tessarel", "Lead");
    library.getPackMeta ("Tessarel", 1);
    library.getAudioPackMeta ("Drums");
    library.isClipOwned (1);
    library.searchAudio ({});
    library.getArtistList();
    library.sortSamples();
    library.getSamplesMenu();
    library.getTracksMenu();
}

/** The first byte picks the request that this answers. */
void tryReply (const Bytes& input)
{
    const std::string text (static_cast<const char*> (input.getData()), input.getSize());

    if (text.empty())
        return;

    const auto product = makeProduct();
    const auto url = serviceUrl (replyPaths[(juce::uint8) text[0] % replyPaths.size()]);

    for (auto* client : { product->apiAdaptor.get(), product->sharedData->getLibrary()->api.get() })
    {
        client->saveResponse (url, textFromBytes (text.substr (1).data(), text.size() - 1));
        client->sendSynchronousChangeMessage();
    }
}

juce::String repeated (juce::StringRef text, int times)
{
    juce::MemoryOutputStream out;

    for (int i = 0; i < times; ++i)
        out << text;

    return out.toString();
}

/** A root of that many properties and one child, in the binary form: JUCE itself would take a minute to set as many. */
Bytes withManyProperties (const juce::String& type, int numProperties, const juce::ValueTree& child)
{
    juce::MemoryOutputStream out;
    out.writeString (type);
    out.writeCompressedInt (numProperties);

    for (int i = 0; i < numProperties; ++i)
    {
        out.writeString ("p" + juce::String (i));
        juce::var (i).writeToStream (out);
    }

    out.writeCompressedInt (1);
    child.writeToStream (out);
    return out.getMemoryBlock();
}

/** What no real file has, or only the largest do: very long texts, hundreds of thousands of properties, attributes or children,
    deep nesting, and hundreds of megabytes.
*/
std::vector<Bytes> makeShapeSeeds (const juce::String& kind, const Bytes& realState)
{
    if (kind == "preset")
        return { bytesOf ("<Preset name=\"" + repeated ("Lead_", 1 << 20) + "\"><Tessarel/></Preset>"),
                 bytesOf ("<Preset" + repeated (" a=\"1\"", 200'000) + "><Tessarel/></Preset>"),
                 bytesOf ("<Preset name=\"x\"><Tessarel>" + repeated ("<c/>", 300'000) + "</Tessarel></Preset>"),
                 bytesOf ("<Preset name=\"x\">" + repeated ("<a>", 10'000) + repeated ("</a>", 10'000) + "</Preset>"),
                 bytesOf ("<Preset name=\"x\"><Tessarel>" + repeated ("<p/>", 50 << 20) + "</Tessarel></Preset>") };

    auto root = treeFromBytes (realState);
    auto node = root.getChild (root.getNumChildren() - 1);
    const auto withNode = [&] (const juce::ValueTree& changed)
    {
        auto copy = root.createCopy();
        copy.removeChild (copy.getNumChildren() - 1, nullptr);
        copy.appendChild (changed, nullptr);
        return treeToBytes (copy);
    };

    auto longName = node.createCopy();
    longName.setProperty ("loaded_preset", repeated ("Lead_", 4 << 20), nullptr);

    juce::MemoryBlock pluginState (50 << 20);
    juce::Random (7).fillBitsRandomly (pluginState.getData(), pluginState.getSize());
    auto largePlugin = node.createCopy();
    largePlugin.getOrCreateChildWithName ("effectsChain", nullptr)
        .getOrCreateChildWithName ("effect0", nullptr)
        .setProperty ("pluginName", "VST3-Sampler-8d2a6e1c-5e0f4a1b", nullptr)
        .setProperty ("state", juce::String::toHexString (pluginState.getData(), (int) pluginState.getSize()), nullptr);

    auto manyChildren = node.createCopy();

    for (auto point = manyChildren.getOrCreateChildWithName ("ControlPoint0", nullptr); point.getNumChildren() < 300'000;)
        point.appendChild (juce::ValueTree ("c"), nullptr);

    juce::ValueTree nested ("a");

    for (int i = 0; i < 10'000; ++i)
        nested = juce::ValueTree ("a", {}, { nested });

    return { withNode (longName), withManyProperties ("state", 200'000, node), withNode (largePlugin), withNode (manyChildren),
             treeToBytes (nested) };
}

std::vector<Bytes> makeSeeds (const juce::String& kind)
{
    std::vector<Bytes> seeds;

    if (kind == "library")
        return { treeToBytes (treeFromXml (R"(<Library><Tessarel><Preset name="Lead" id="1"><asset id="1"/></Preset>
            <pack id="1" name="Drums"><presets><preset name="Lead"/></presets></pack></Tessarel><pack id="1" name="Drums"/>
            <sample id="1" owned="1"/><Sample path="/a/b.wav" artist="a" title="b"/><Track path="/a/c.wav" artist="a"/></Library>)")) };

    if (kind == "reply")
    {
        for (size_t i = 0; i < replyPaths.size(); ++i)
        {
            seeds.push_back (
                bytesOf (R"(?{"id":1,"name":"Lead","product_name":"Tessarel","pack":"Core","pack_id":2,"owned":true,"email":"a@b",
                "balance":4,"clip_id":3,"asset":{"id":3,"download_link":"x/a.wav"},"presets":[{"id":1,"name":"Lead"}],"packs":[{"id":2}]})"));
            seeds.back()[0] = (char) i;
        }

        return seeds;
    }

    Bytes realState;
    makeProduct()->getStateInformation (realState);

    if (kind == "state" || kind == "preset")
        seeds = makeShapeSeeds (kind, realState);

    for (const auto& effect : getEffectTable())
    {
        const auto product = makeProduct ({ effect.type });
        product->getOrCreateModFor ((AutoMod::MOD_TYPE) (1 + effect.type % 6), product->param (2));

        juce::ValueTree preset ("Preset", { { "name", "Fuzz" } });
        product->saveToTree (preset);
        seeds.push_back (bytesOf (treeToXml (preset)));

        if (kind == "state")
            product->getStateInformation (seeds.back());
    }

    return seeds;
}

struct Campaign
{
    Campaign()
    {
        setMachineDataFolder (juce::File ("~/machine"));
        setServiceSettings ({});
        std::cout.setstate (std::ios::failbit);

        if (kind != "library")
            sharedData.emplace();

        if (const auto folder = juce::SystemStats::getEnvironmentVariable ("TESSAREL_FUZZ_SEEDS", {}); folder.isNotEmpty())
            for (int i = 0; const auto& seed : makeSeeds (kind))
                write (juce::File (folder).getChildFile ("seed" + juce::String (i++)), seed);
    }

    void run (const Bytes& input) const
    {
        const std::map<juce::String, void (*) (const Bytes&)> kinds {
            { "state", tryState }, { "preset", tryPreset }, { "library", tryLibrary }, { "reply", tryReply }
        };

        kinds.at (kind) (input);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    const juce::String kind = juce::SystemStats::getEnvironmentVariable ("TESSAREL_FUZZ_INPUT", "state");
    std::optional<TemporaryHome> home { std::in_place };
    const juce::ScopedJuceInitialiser_GUI gui;
    std::optional<juce::SharedResourcePointer<MySharedData>> sharedData; ///< Kept from one input to the next, for speed.
};

std::optional<Campaign> campaign;
} // namespace
} // namespace tessarel

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tessarel::campaign.emplace();

    // libFuzzer ends by calling exit(), which takes statics down in no order that JUCE could survive. A finding does not come this way.
    std::atexit (
        []
        {
            tessarel::campaign->home.reset();
            std::_Exit (0);
        });

    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    tessarel::campaign->run ({ data, size });
    return 0;
}
