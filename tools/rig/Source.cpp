#include "tools/rig/Source.h"

#include "host/EffectsHost.h"
#include "product/TessarelProcessor.h"
#include "support/TreeFormats.h"

namespace tessarel
{
namespace
{
[[noreturn]] void fail (const juce::String& message)
{
    throw std::runtime_error (message.toStdString());
}

void requireEffect (INTERNAL_PLUGIN_TYPE type)
{
    if (findEffectType (type) == nullptr)
        fail ("no effect has the type " + juce::String (type));
}

InternalPlugin& effectInSlot (InternalPlugin& product, const juce::String& slot)
{
    const auto* chain = product.getEffectsHost();
    auto* effect = chain != nullptr ? dynamic_cast<InternalPlugin*> (chain->getPlugin (slot.getIntValue())) : nullptr;

    if (effect == nullptr)
        fail ("no effect is in slot " + slot);

    return *effect;
}

MidiParam& paramNamed (InternalPlugin& processor, const juce::String& name)
{
    for (const auto& params : { processor.getParams(), processor.builtInParams.getParams() })
        if (const auto found = std::ranges::find (params, name, [] (const auto* p) { return p->getName(); }); found != params.end())
            return **found;

    fail (processor.getName() + " has no parameter named \"" + name + "\"");
}
} // namespace

std::unique_ptr<InternalPlugin> makeEffect (INTERNAL_PLUGIN_TYPE type)
{
    requireEffect (type);
    return InternalPlugin::CreatePluginInstance (type);
}

std::unique_ptr<InternalPlugin> makeProduct (const std::vector<INTERNAL_PLUGIN_TYPE>& chain)
{
    if (chain.size() > EffectsHost::maxSlots)
        fail ("a chain has at most " + juce::String (EffectsHost::maxSlots) + " slots");

    auto product = std::make_unique<TessarelProcessor>();

    for (const auto type : chain)
    {
        requireEffect (type);
        product->loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (type)));
    }

    product->getEffectsHost()->completeRequests();
    return product;
}

std::unique_ptr<InternalPlugin> makeProductFromState (const juce::MemoryBlock& state)
{
    auto product = makeProduct();

    if (! treeFromBytes (state).getChildWithName (product->getPlugID()).isValid())
        fail ("that is not a saved state of " + product->getName());

    product->setStateInformation (state.getData(), (int) state.getSize());
    return product;
}

void applySetting (InternalPlugin& processor, const juce::String& setting)
{
    const auto target = setting.upToLastOccurrenceOf ("=", false, false);
    const auto value = setting.fromLastOccurrenceOf ("=", false, false);

    if (! setting.containsChar ('=') || ! value.containsAnyOf ("0123456789") || ! value.containsOnly ("0123456789.+-eE"))
        fail ("\"" + setting + "\" is not of the form NAME=NUMBER");

    const auto slot = target.initialSectionContainingOnly ("0123456789");
    const auto namesSlot = slot.isNotEmpty() && target[slot.length()] == ':';
    auto& owner = namesSlot ? effectInSlot (processor, slot) : processor;
    paramNamed (owner, namesSlot ? target.substring (slot.length() + 1) : target).setParamValue (value.getFloatValue());

    // A setting may change the range of the next, as a filter's type does.
    settleMessages();
}

void settleMessages()
{
    // Changes of parameters are announced by a timer, and what hears of them may post more.
    constexpr auto severalTimerTicksMs = 80;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (severalTimerTicksMs);
}

juce::AudioBuffer<float> makeDrumLoop()
{
    constexpr auto sampleRate = 48000.0;
    constexpr auto stepSamples = (int) (sampleRate / 8);
    constexpr std::string_view kicks = "x.....x.x.......x.....x...x.....", snares = "....x.......x.......x.......x..x";
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;

    juce::AudioBuffer<float> loop (2, stepSamples * (int) kicks.size());
    juce::Random random (1);

    for (int i = 0; i < loop.getNumSamples(); ++i)
    {
        const auto step = (size_t) (i / stepSamples);
        const auto seconds = i % stepSamples / sampleRate;
        const auto hiss = 2.0 * random.nextFloat() - 1;

        const auto kick =
            kicks[step] == 'x' ? 0.6 * std::exp (-30 * seconds) * std::sin (twoPi * (50 * seconds + 2 - 2 * std::exp (-60 * seconds))) : 0;
        const auto snare = snares[step] == 'x' ? 0.25 * std::exp (-35 * seconds) * (hiss + std::sin (twoPi * 190 * seconds)) : 0;
        const auto hat = step % 2 == 0 ? 0.1 * std::exp (-120 * seconds) * hiss : 0;

        loop.setSample (0, i, (float) (kick + snare + hat));
        loop.setSample (1, i, (float) (kick + snare - hat));
    }

    return loop;
}

juce::Button* findShowingButton (juce::Component& within, const juce::String& nameOrText)
{
    for (auto* child : within.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child);
            button != nullptr && button->isShowing() && (button->getName() == nameOrText || button->getButtonText() == nameOrText))
            return button;

        if (auto* found = findShowingButton (*child, nameOrText))
            return found;
    }

    return nullptr;
}
} // namespace tessarel
