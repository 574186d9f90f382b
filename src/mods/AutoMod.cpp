#include "mods/AutoMod.h"

#include "mods/ADSRMod.h"
#include "mods/CurveMod.h"
#include "mods/EnvFollMod.h"
#include "mods/MetaMod.h"
#include "mods/MidiMod.h"
#include "mods/SeqMod.h"
#include "mods/WaveGenMod.h"

namespace tessarel
{
namespace
{
bool isUnipolarByNature (AutoMod::MOD_TYPE kind)
{
    return kind != AutoMod::emptyMod && kind != AutoMod::lfoMod && kind != AutoMod::seqMod;
}
} // namespace

AutoMod::AutoMod (MOD_TYPE type)
    : kind (type), colour (colourOfPlace (0)), sync (addParam ({ .name = "Sync", .button = ButtonMode::toggle })),
      range (addParam (
          { .name = "Range", .initial = isUnipolarByNature (type), .reset = isUnipolarByNature (type), .button = ButtonMode::toggle })),
      loopMode (addParam ({ .name = "Loop Mode", .initial = 1, .reset = 1, .button = ButtonMode::toggle }))
{
    masterReference.getSharedPointer (this);
    sync.addListener (&paramListener);
}

AutoMod::~AutoMod()
{
    masterReference.clear();
    retireParams();
    clearModLinks();
}

/** Steps of the golden ratio keep the hues of any run of places far apart. */
juce::Colour AutoMod::colourOfPlace (int place)
{
    return juce::Colour::fromHSV ((float) cycleFraction (0.55 + place * std::numbers::phi), 0.65f, 0.95f, 1.0f);
}

void AutoMod::takeColourOfPlace (int place)
{
    colour = colourOfPlace (place);
    colourChanged();
}

AutoMod::Ptr AutoMod::create (int kind)
{
    switch (kind)
    {
        case lfoMod: return new WaveGenMod;
        case envFollMod: return new EnvFollMod;
        case adsrMod: return new ADSRMod;
        case seqMod: return new SeqMod;
        case metaMod: return new MetaMod;
        case curveMod: return new CurveMod;
        case midiMod: return new MidiMod;
        default: return new AutoMod;
    }
}

juce::String AutoMod::getName() const
{
    constexpr std::array kindNames { "Mod", "LFO", "Env Follower", "ADSR", "Step Seq", "Meta", "Curve", "Midi" };

    const auto name = *userName.read();
    return name.isNotEmpty() ? name : kindNames[(size_t) kind];
}

void AutoMod::setUserName (const juce::String& name)
{
    userName.set (name);
    sendChangeMessage();
}

void AutoMod::setEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;

    if (! shouldBeEnabled)
    {
        setLinkOffsets (0.0f);
        commitLinks();
        ++*linkEdits; // The audio thread must set its own offsets again.
    }

    sendChangeMessage();
}

//==============================================================================
MidiParam& AutoMod::addTimeParam (ParamSpec spec)
{
    spec.beatRange = juce::NormalisableRange (1.0f / 64, 4.0f);
    spec.beatRange->setSkewForCentre (0.25f);

    auto& added = addParam (spec);

    const std::scoped_lock lock (syncLock);
    return *timeParams.emplace_back (&added);
}

void AutoMod::announceParamChanges()
{
    for (auto* p : getParams())
        p->addListener (&paramListener);
}

void AutoMod::countParamChanges() noexcept
{
    for (auto* p : getParams())
        p->countChangesIn (&edits->params);
}

void AutoMod::ParamListener::parameterValueChanged (int, float)
{
    owner.syncFollower.request();
    owner.announceChange();
}

void AutoMod::setSynced (bool shouldBeSynced)
{
    sync.setParamValue (shouldBeSynced ? 1.0f : 0.0f);
    followSyncSwitch();
}

/** Acts only when the switch has moved, so that a quantisation chosen from a knob's menu stays. */
void AutoMod::followSyncSwitch()
{
    const std::scoped_lock lock (syncLock);

    if (const auto synced = isSynced(); std::exchange (timesAreSynced, synced) != synced)
        for (auto* p : timeParams)
            setFollowsTempo (*p, synced, measureSeconds);
}

//==============================================================================
ModLink::Ptr AutoMod::findLink (const MidiParam& param) const
{
    const auto all = links.read();
    const auto found = std::ranges::find_if (*all, [&] (const auto& link) { return link->moves (param); });
    return found != all->end() ? *found : nullptr;
}

ModLink::Ptr AutoMod::addModLink (MidiParam& target, float amount)
{
    auto link = std::make_shared<ModLink> (target, amount, colour, linkEdits);

    links.update (
        [&] (auto& all)
        {
            std::erase_if (all, [] (const auto& other) { return other->getTarget() == nullptr; });
            all.push_back (link);
        });

    ++*linkEdits;

    sendChangeMessage();
    return link;
}

void AutoMod::removeModLink (const ModLink::Ptr& link)
{
    removeModLinksIf ([&] (const ModLink& candidate) { return &candidate == link.get(); });
}

void AutoMod::clearModLinks()
{
    removeModLinksIf ([] (const ModLink&) { return true; });
}

void AutoMod::removeModLinksIf (const std::function<bool (const ModLink&)>& shouldGo)
{
    std::vector<ModLink::Ptr> removed;

    links.update (
        [&] (auto& all)
        {
            const auto going = std::ranges::stable_partition (all, [&] (const auto& link) { return ! shouldGo (*link); });
            removed.assign (going.begin(), going.end());
            all.erase (going.begin(), going.end());
        });

    for (const auto& link : removed)
    {
        link->input.disconnect();

        if (kind == seqMod)
            link->visitTarget ([] (MidiParam& target) { target.setRecording (false); });
    }

    ++*linkEdits;

    if (! removed.empty())
        announceChange();
}

void AutoMod::setIntendedTarget (MidiParam& target)
{
    intendedTarget.set (std::make_shared<ModLink> (target, 0.0f, colour));
}

bool AutoMod::isIntendedFor (const MidiParam& param) const
{
    const auto target = *intendedTarget.read();
    return target != nullptr && target->moves (param);
}

//==============================================================================
// What is published here orders nothing else, so it needs no ordering, which would make each store several times as dear.
void AutoMod::process (const ModContext& context)
{
    // A store would dirty the line in every block, for a tempo that seldom moves.
    if (const auto seconds = context.transport.getMeasureSeconds();
        ! juce::exactlyEqual (measureSeconds.load (std::memory_order_relaxed), seconds))
        measureSeconds.store (seconds, std::memory_order_relaxed);

    auto output = 0.0f;

    if (enabled)
        output = render (context);
    else
        rest();

    output = std::isnan (output) ? 0.0f : std::clamp (output, -1.0f, 1.0f);
    state.output.store (output, std::memory_order_relaxed);

    // Most modulators stand still for many blocks, and then their links would get the offsets that they already have.
    const auto edits = counts->links.load();
    offsetsMoved = edits != linkEditsApplied || ! juce::exactlyEqual (output, outputApplied);

    if (offsetsMoved)
    {
        linkEditsApplied = edits;
        outputApplied = output;
        setLinkOffsets (output);
    }

    feedDisplay (context.getBlockSeconds(), output);
}

void AutoMod::setLinkOffsets (float output)
{
    const auto all = links.read();

    for (const auto& link : *all)
        link->input.setOffset (output * link->getAmount());
}

void AutoMod::commitLinks()
{
    const auto all = links.read();

    for (const auto& link : *all)
        link->input.commit();
}

void AutoMod::feedDisplay (double blockSeconds, float output)
{
    secondsSinceDisplay = std::min (secondsSinceDisplay + blockSeconds, historyLength * historyIntervalSeconds);

    for (; secondsSinceDisplay >= historyIntervalSeconds; secondsSinceDisplay -= historyIntervalSeconds)
        displayQueue.write (output);
}

juce::Array<float> AutoMod::getLatestData()
{
    if (displayQueue.getNumReady() >= 3)
        historyIndex = (historyIndex + displayQueue.readToArray (history, historyIndex)) % historyLength;

    juce::Array<float> inOrder (history.data() + historyIndex, historyLength - historyIndex);
    inOrder.addArray (history.data(), historyIndex);
    return inOrder;
}

//==============================================================================
void AutoMod::saveScene (juce::ValueTree node) const
{
    node.setProperty ("type", (int) kind, nullptr);
    node.setProperty ("enabled", isEnabled(), nullptr);
    node.setProperty ("name", *userName.read(), nullptr);

    if (kind != emptyMod)
        saveParams (node);
}

void AutoMod::loadScene (const juce::ValueTree& node)
{
    {
        const std::scoped_lock lock (syncLock);
        loadParams (node);
        timesAreSynced = isSynced();
    }

    loadOwnScene (node);
    userName.set (node["name"].toString());
    setEnabled (node.getProperty ("enabled", true));
}
} // namespace tessarel
