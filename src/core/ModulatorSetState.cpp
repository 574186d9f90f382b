#include "core/EffectChain.h"
#include "core/InternalPlugin.h"
#include "support/StoredNumber.h"

// The modulators' part of a processor's state, and how a link names its target there.

namespace tessarel
{
namespace
{
const juce::Identifier setType ("modulators"), modListType ("mods"), metaListType ("metaMods"), modType ("mod");
const juce::Identifier linkType ("link"), learnType ("learn");
const juce::Identifier ownerKey ("owner"), paramIndexKey ("paramIndex"), amountKey ("amount");

constexpr int mostStoredMods = 128, mostStoredLinks = 1024;

std::vector<MidiParam*> paramsOf (const ObjectWithParamArray& object)
{
    const auto params = object.getParams();
    return { params.begin(), params.end() };
}

juce::ValueTree makeLinkNode (const juce::String& owner, int paramIndex, float amount)
{
    juce::ValueTree node (linkType, { { paramIndexKey, paramIndex }, { amountKey, amount } });
    return owner.isEmpty() ? node : node.setProperty (ownerKey, owner, nullptr);
}

bool hasLearnt (const MidiParam* param)
{
    return param->isMappedToMidi() || param->getMappedKey().isValid() || param->isInverted();
}
} // namespace

/** In the order in which a shared value is attributed. Slots come first, since the master's own links into them come and go. */
std::vector<ModulatorSet::TargetGroup> ModulatorSet::getTargetGroups() const
{
    std::vector<TargetGroup> groups;

    if (processor.chain != nullptr)
        for (auto& params : processor.chain->getSlotParams())
            groups.push_back ({ "slot" + juce::String (groups.size()), std::move (params) });

    groups.push_back ({ {}, paramsOf (processor) });
    groups.push_back ({ "builtIn", paramsOf (processor.builtInParams) });

    for (auto* node : { &processor.inputNode, &processor.outputNode })
        groups.push_back ({ node->nodeName, { &node->volumeParam, &node->panParam, &node->muteParam, &node->soloParam } });

    const auto all = lists.read();

    for (const auto& [prefix, list] : { std::pair ("mod", &all->mods), { "meta", &all->metaMods } })
        for (size_t i = 0; i < list->size(); ++i)
            groups.push_back ({ prefix + juce::String (i), paramsOf (*(*list)[i]) });

    return groups;
}

//==============================================================================
void ModulatorSet::save (juce::ValueTree stateNode, bool forSession) const
{
    const auto all = lists.read(); // Keeps the modulators alive whose parameters are in the groups.
    const auto groups = getTargetGroups();
    auto node = stateNode.getOrCreateChildWithName (setType, nullptr);

    for (const auto& [type, list] : { std::pair (modListType, &all->mods), { metaListType, &all->metaMods } })
        for (const auto& mod : *list)
        {
            juce::ValueTree entry (modType);
            mod->saveScene (entry);
            saveLinks (*mod, entry, groups);

            if (forSession && std::ranges::any_of (mod->getParams(), hasLearnt))
                mod->saveSettings (entry.getOrCreateChildWithName (learnType, nullptr));

            node.getOrCreateChildWithName (type, nullptr).appendChild (entry, nullptr);
        }
}

void ModulatorSet::saveLinks (const AutoMod& mod, juce::ValueTree& node, const std::vector<TargetGroup>& groups) const
{
    const auto saveFirst = [&] (const ModLink& link, const std::function<bool (const MidiParam*)>& isTarget)
    {
        for (const auto& group : groups)
            if (const auto found = std::ranges::find_if (group.params, isTarget); found != group.params.end())
            {
                node.appendChild (makeLinkNode (group.owner, (int) (found - group.params.begin()), link.getAmount()), nullptr);
                return true;
            }

        return false;
    };

    // The target itself if it can be named, or else a parameter that shares its value.
    for (const auto& link : mod.getLinks())
        if (! saveFirst (*link, [&] (const MidiParam* param) { return param == link->getTarget(); }))
            saveFirst (*link, [&] (const MidiParam* param) { return link->moves (*param); });

    const auto pending = pendingLinks.read();

    for (const auto& link : *pending)
        if (link.mod == &mod)
            node.appendChild (makeLinkNode (link.owner, link.paramIndex, link.amount), nullptr);
}

//==============================================================================
void ModulatorSet::load (const juce::ValueTree& stateNode)
{
    pendingLinks.set ({});
    Lists loaded { loadList (getMods(), stateNode, false), loadList (getMetaMods(), stateNode, true) };

    if (loaded.mods.empty())
        loaded.mods.push_back (new AutoMod);

    editLists ([&] (Lists& all) { all = loaded; });
    makePendingLinks (false);
}

void ModulatorSet::resolveSlotLinks()
{
    if (! pendingLinks.read()->empty() && (processor.chain == nullptr || ! processor.chain->hasRequests()))
        makePendingLinks (true);
}

/** A modulator of the right kind is updated in place, since effects and editors hold on to its parameters. */
ModulatorSet::List ModulatorSet::loadList (const List& present, const juce::ValueTree& stateNode, bool isMetaList)
{
    const auto stored = stateNode.getChildWithName (setType).getChildWithName (isMetaList ? metaListType : modListType);
    auto size = (size_t) std::min (stored.getNumChildren(), mostStoredMods);

    for (size_t i = size; i < present.size(); ++i)
        if (present[i]->builtIn || isExposed (*present[i]))
            size = i + 1;

    List loaded;

    for (size_t i = 0; i < size; ++i)
    {
        const auto entry = stored.getChild ((int) i);
        const auto kind = isMetaList ? AutoMod::metaMod : (int) entry["type"];
        const auto old = i < present.size() ? present[i] : nullptr;
        const auto isKept = old != nullptr && (old->kind == kind || old->builtIn || isExposed (*old));
        const auto& mod = loaded.emplace_back (isKept ? old : AutoMod::create (kind));

        if (! isKept)
            mod->takeColourOfPlace (placeOf ((int) i, isMetaList));

        if (mod->kind == kind)
            loadMod (*mod, entry, stateNode);
    }

    return loaded;
}

/** Whether some of the processor's own parameters are links to the modulator's. Replacing it would leave those knobs dead. */
bool ModulatorSet::isExposed (const AutoMod& mod) const
{
    return std::ranges::any_of (mod.getParams(), [this] (const MidiParam* param) { return processor.indexOfParam (*param) >= 0; });
}

void ModulatorSet::loadMod (AutoMod& mod, const juce::ValueTree& entry, const juce::ValueTree& stateNode)
{
    auto scene = entry.createCopy();

    // What the processor's own parameters restore is theirs to say: the host may have automated it since.
    for (const auto* param : mod.getParams())
        if (const auto* link = processor.getMidiParam (processor.indexOfParam (*param));
            link != nullptr && stateNode.getChildWithName (link->getIdentifier()).isValid())
            scene.removeChild (scene.getChildWithName (param->getIdentifier()), nullptr);

    mod.clearModLinks();
    mod.loadScene (scene);
    mod.loadSettings (entry.getChildWithName (learnType));

    pendingLinks.update (
        [&] (auto& pending)
        {
            for (const auto& link : entry)
                if (link.hasType (linkType) && pending.size() < mostStoredLinks)
                    pending.push_back (
                        { &mod, link[ownerKey], link.getProperty (paramIndexKey, -1), readStoredNumber (link, amountKey, -1, 1, 0) });
        });
}

void ModulatorSet::makePendingLinks (bool slotsAreReady)
{
    const auto groups = getTargetGroups();
    std::vector<PendingLink> waiting;

    for (const auto pending = *pendingLinks.read(); const auto& link : pending)
    {
        if (link.owner.startsWith ("slot") && ! slotsAreReady)
            waiting.push_back (link);
        else if (const auto group = std::ranges::find (groups, link.owner, &TargetGroup::owner);
                 group != groups.end() && juce::isPositiveAndBelow (link.paramIndex, group->params.size()))
            link.mod->addModLink (*group->params[(size_t) link.paramIndex], link.amount);
    }

    pendingLinks.set (std::move (waiting));
}
} // namespace tessarel
