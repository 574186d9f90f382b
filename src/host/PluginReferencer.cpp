#include "host/PluginReferencer.h"

#include "host/EffectsHost.h"
#include "host/PluginWindow.h"

namespace tessarel
{
namespace
{
constexpr auto mapNodeType = "plugRefNode";

auto plugSortMethod = juce::KnownPluginList::sortByManufacturer;

/** Empty for a plug-in that this machine lacks. */
juce::PluginDescription findStoredPlugin (const juce::KnownPluginList& known, const juce::String& identifier)
{
    if (const auto description = known.getTypeForIdentifierString (identifier))
        return *description;

    // Not every internal effect is in the list. An identifier begins with the format and ends with the type, in hexadecimal.
    const auto internal = describeInternalPlugin (identifier.fromLastOccurrenceOf ("-", false, false).getHexValue32());
    return identifier.startsWith (internal.pluginFormatName + "-") ? internal : juce::PluginDescription();
}
} // namespace

PluginReferencer::PluginReferencer (EffectsHost& host, int number) : effect (new PluginEffect (host))
{
    for (int i = 0; i < PluginEffect::numInitialProxies; ++i)
        addParam ({ .name = "FX" + juce::String (number) + "." + juce::String (i) }).linkToParam (nullptr);

    effect->addChangeListener (this);
}

PluginReferencer::~PluginReferencer()
{
    cancelPendingUpdate();
    effect->removeChangeListener (this);
}

void PluginReferencer::setPluginEffect (PluginEffect::Ptr replacement)
{
    effect->removeChangeListener (this);
    effect = std::move (replacement);
    effect->addChangeListener (this);
    followProxies();
}

//==============================================================================
void PluginReferencer::loadPlugin (int menuResult, bool fromEffects, bool fromInstruments)
{
    auto types = sharedData->knownPlugins.getTypes();
    types.removeIf ([=] (const auto& type) { return ! (type.isInstrument ? fromInstruments : fromEffects); });

    if (const auto index = juce::KnownPluginList::getIndexChosenByMenu (types, menuResult); index >= 0)
        loadPlugin (types[index], true);
}

void PluginReferencer::loadPlugin (const juce::PluginDescription& description, bool reset)
{
    if (description.name.isEmpty())
        return;

    // No internal effect has the type 0: such an entry comes from a stale list.
    if (description.uniqueId == 0 && isInternalPlugin (description))
        sharedData->clearPluginList();

    const auto waiting = getRequest();
    const auto keepsStored = ! reset && waiting && waiting->description.uniqueId == description.uniqueId;
    post ({ description, keepsStored ? waiting->stored : juce::ValueTree(), reset });
}

void PluginReferencer::removePlugin()
{
    post ({});
}

void PluginReferencer::post (Request next)
{
    const std::scoped_lock lock (requestLock);
    next.serial = ++numRequests;
    request = std::move (next);
    triggerAsyncUpdate();
}

std::optional<PluginReferencer::Request> PluginReferencer::getRequest() const
{
    const std::scoped_lock lock (requestLock);
    auto copy = request;

    if (copy)
        copy->stored = copy->stored.createCopy();

    return copy;
}

bool PluginReferencer::hasRequest() const
{
    const std::scoped_lock lock (requestLock);
    return request.has_value();
}

bool PluginReferencer::isFree() const
{
    const std::scoped_lock lock (requestLock);
    return request ? request->description.uniqueId == 0 : ! isLoaded();
}

//==============================================================================
void PluginReferencer::refreshLoadedPlugin()
{
    const auto current = getRequest();

    if (! current)
        return;

    // A plug-in that the user picked may fail and leave the slot as it was. A stored one must not leave the previous sound running.
    const auto isHosted = current->description.uniqueId != 0 && build (*current);
    const auto isEmptied = ! isHosted && (current->description.uniqueId == 0 || current->stored.isValid());

    if (isEmptied)
        destroyPlugin();

    followProxies();

    const std::scoped_lock lock (requestLock);

    if (isHosted || isEmptied)
        missingPlugin = isEmptied ? current->stored : juce::ValueTree();

    if (request && request->serial == current->serial)
        request.reset();
}

bool PluginReferencer::build (const Request& wanted)
{
    const MasterPluginScope scope (&effect->host.owner);

    if (wanted.description.uniqueId == effect->getUID())
        effect->refreshState (wanted.stored);
    else if (isInternalPlugin (wanted.description))
    {
        auto instance = InternalPlugin::CreatePluginInstance (wanted.description.uniqueId);

        if (instance == nullptr)
            return false;

        instance->isChainChild = true;
        effect->setPlugin (std::move (instance), wanted.stored);
    }
    else if (! effect->loadPlugin (wanted.description, true, wanted.stored))
    {
        return false;
    }

    if (wanted.switchOn)
        effect->enabledParam.setParamValue (1);

    return true;
}

void PluginReferencer::destroyPlugin()
{
    if (! isLoaded())
        return;

    effect->removePlugin();

    for (int i = 0; i < getNumParams(); ++i)
    {
        param (i).linkToParam (nullptr);
        param (i).setName ("p." + juce::String (i));
    }

    sendChangeMessage();
}

void PluginReferencer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    followProxies();
}

void PluginReferencer::followProxies()
{
    if (isLoaded())
        linkToOtherParamArray (effect.get());

    sendChangeMessage();
}

//==============================================================================
void PluginReferencer::showPlugUI()
{
    if (auto* plugin = effect->getPlugin())
        PluginWindow::getWindowFor (*plugin, false);
}

void PluginReferencer::setSortBy (juce::KnownPluginList::SortMethod method)
{
    plugSortMethod = method;
}

juce::KnownPluginList::SortMethod PluginReferencer::getSortBy()
{
    return plugSortMethod;
}

//==============================================================================
void PluginReferencer::saveScene (juce::ValueTree node) const
{
    {
        const std::scoped_lock lock (requestLock);

        if (const auto& stored = request ? request->stored : missingPlugin; stored.isValid())
            return node.copyPropertiesAndChildrenFrom (stored, nullptr);

        if (request && request->description.uniqueId != 0)
            node.setProperty (PluginEffect::pluginNameKey, request->description.createIdentifierString(), nullptr);

        if (request)
            return;
    }

    if (isLoaded())
        effect->saveScene (node);
}

juce::String PluginReferencer::getStoredIdentifier() const
{
    {
        const std::scoped_lock lock (requestLock);

        if (const auto& stored = request ? request->stored : missingPlugin; stored.isValid())
            return stored[PluginEffect::pluginNameKey];

        if (request)
            return request->description.uniqueId != 0 ? request->description.createIdentifierString() : juce::String();
    }

    return isLoaded() ? effect->getIdentifier() : juce::String();
}

bool PluginReferencer::differsFromStored (const juce::ValueTree& node) const
{
    return getStoredIdentifier() != node[PluginEffect::pluginNameKey].toString() || effect->differsFromStored (node);
}

void PluginReferencer::loadScene (const juce::ValueTree& node)
{
    const auto identifier = node[PluginEffect::pluginNameKey].toString();

    if (identifier.isEmpty())
        removePlugin();
    else
        post ({ findStoredPlugin (sharedData->knownPlugins, identifier), node.createCopy() });
}

void PluginReferencer::saveMap (juce::ValueTree node) const
{
    const auto map = node.getOrCreateChildWithName (mapNodeType, nullptr);
    effect->saveMap (map);
    saveSettings (map);
}

void PluginReferencer::loadMap (const juce::ValueTree& node)
{
    effect->loadMap (node.getChildWithName (mapNodeType));
    loadSettings (node.getChildWithName (mapNodeType));
}
} // namespace tessarel
