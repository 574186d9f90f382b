#include "params/ObjectWithParamArray.h"

namespace tessarel
{
ObjectWithParamArray::ObjectWithParamArray (Growth whenPastTheEnd) : growth (whenPastTheEnd) {}

ObjectWithParamArray::~ObjectWithParamArray() = default;

MidiParam& ObjectWithParamArray::addParam (const ParamSpec& spec)
{
    return addParam (std::make_unique<MidiParam> (spec));
}

MidiParam& ObjectWithParamArray::addParam (std::unique_ptr<MidiParam> newParam)
{
    auto& added = *unregistered.emplace_back (std::move (newParam));
    added.isPrimary = paramsArePrimary;
    makeIdentifierUnique (added);

    const auto index = (size_t) numParams.load();

    if (tables.empty() || index == tables.back().size())
    {
        auto larger = tables.empty() ? std::vector<MidiParam*>() : tables.back();
        larger.resize (std::max<size_t> (16, 2 * index));
        table = tables.emplace_back (std::move (larger)).data();
    }

    tables.back()[index] = &added;
    ++numParams;
    return added;
}

MidiParam& ObjectWithParamArray::addLink (MidiParam& target, const juce::String& name, const juce::String& displayName)
{
    auto& link = addParam (std::make_unique<MidiParam> (name, target));

    if (displayName.isNotEmpty())
        link.setName (displayName);

    return link;
}

void ObjectWithParamArray::makeIdentifierUnique (MidiParam& added)
{
    const auto wanted = added.getIdentifier();
    auto unique = wanted;

    for (int n = 2; ! identifiers.insert (unique).second; ++n)
        unique = wanted + "_" + juce::String (n);

    added.setIdentifier (unique);
    added.hostId = unique;
}

void ObjectWithParamArray::addParamGroup (int first, int last, const juce::String& name)
{
    groups.push_back ({ first, last, name });
}

void ObjectWithParamArray::growTo (int size)
{
    while (numParams < size)
        addParam (std::make_unique<MidiParam> ("Parameter" + juce::String (numParams.load())));
}

void ObjectWithParamArray::registerParamsWith (juce::AudioProcessor& processor, MidiParam::Listener* listener)
{
    for (auto& owned : std::exchange (unregistered, {}))
    {
        auto* registered = owned.release();
        processor.addParameter (registered);
        registered->isRegistered = true;
        registered->addListener (listener);
    }
}

void ObjectWithParamArray::setParamsPrimary (bool arePrimary)
{
    paramsArePrimary = arePrimary;

    for (auto* p : getParams())
        p->isPrimary = arePrimary;
}

void ObjectWithParamArray::retireParams()
{
    for (auto* p : getParams())
        p->retire();
}

//==============================================================================
MidiParam* ObjectWithParamArray::findParam (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numParams.load()) ? &param (index) : nullptr;
}

MidiParam* ObjectWithParamArray::getMidiParam (int index)
{
    constexpr int mostOnDemand = 4096; // The index may come from a damaged state.

    if (growth == Growth::onDemand && index < mostOnDemand)
        growTo (index + 1);

    return findParam (index);
}

int ObjectWithParamArray::indexOfParam (const MidiParam& target) const noexcept
{
    const auto all = getParams();
    auto found = std::ranges::find (all, &target);

    if (found == all.end())
        found = std::ranges::find_if (all, [&] (const MidiParam* p) { return p->sharesValueWith (target); });

    return found != all.end() ? (int) (found - all.begin()) : -1;
}

ParameterValueObject::Ptr ObjectWithParamArray::getParamAsValue (int index)
{
    const auto* p = findParam (index);
    return p != nullptr ? p->getParam() : nullptr;
}

MidiParam* ObjectWithParamArray::getControlParameter (int index)
{
    return findParam (index);
}

juce::String ObjectWithParamArray::getControlParameterName (int index)
{
    const auto* p = findParam (index);
    return p != nullptr ? p->getDisplayName() : juce::String();
}

juce::String ObjectWithParamArray::getParamSectionName() const
{
    const auto* processor = dynamic_cast<const juce::AudioProcessor*> (this);
    return processor != nullptr ? processor->getName() : juce::String();
}

//==============================================================================
void ObjectWithParamArray::linkToOtherParamArray (ObjectWithParamArray* other)
{
    std::vector<MidiParam*> targets;

    if (other != nullptr)
    {
        growTo (other->numParams);
        std::ranges::copy_if (other->getParams(), std::back_inserter (targets),
                              [] (const MidiParam* p) { return p->getDisplayName() != "Enabled"; });
    }

    const auto own = getParams();
    targets.resize (own.size(), nullptr);

    for (size_t i = 0; i < own.size(); ++i)
        own[i]->linkToParam (targets[i]);
}

void ObjectWithParamArray::processLearntMidi (const juce::MidiBuffer& midi)
{
    if (! midi.isEmpty())
        for (auto* p : getParams())
            p->processMidi (midi);
}

bool ObjectWithParamArray::handleLearntKey (const juce::KeyPress& key, bool isDown)
{
    auto wasTaken = false;

    for (auto* p : getParams())
        wasTaken |= p->handleKeyPress (key, isDown);

    return wasTaken;
}

//==============================================================================
void ObjectWithParamArray::saveParams (juce::ValueTree node, bool includeSession) const
{
    for (const auto* p : getParams())
        if (p->saveKind == SaveKind::state || (includeSession && p->saveKind == SaveKind::session))
            p->saveScene (node);
}

void ObjectWithParamArray::loadParams (const juce::ValueTree& node)
{
    for (auto* p : getParams())
        if (p->saveKind != SaveKind::settings)
            p->loadScene (node);
}

void ObjectWithParamArray::saveSettings (juce::ValueTree node, bool withValues) const
{
    for (const auto* p : getParams())
        p->saveSettings (node, withValues);
}

void ObjectWithParamArray::loadSettings (const juce::ValueTree& node, bool withValues)
{
    for (auto* p : getParams())
        p->loadSettings (node, withValues);
}
} // namespace tessarel
