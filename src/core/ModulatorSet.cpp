#include "core/ModulatorSet.h"

#include "core/InternalPlugin.h"
#include "mods/SeqMod.h"
#include "mods/WaveGenMod.h"

namespace tessarel
{
namespace
{
AutoMod::Ptr findMod (const ModulatorSet::List& list, const std::function<bool (const AutoMod&)>& matches)
{
    const auto found = std::ranges::find_if (list, [&] (const auto& mod) { return matches (*mod); });
    return found != list.end() ? *found : nullptr;
}

AutoMod::Ptr findModFor (const ModulatorSet::List& list, AutoMod::MOD_TYPE kind, const MidiParam& param)
{
    const auto intended = findMod (list, [&] (const AutoMod& mod) { return mod.kind == kind && mod.isIntendedFor (param); });
    return intended != nullptr ? intended : findMod (list, [&] (const AutoMod& mod) { return mod.kind == kind && mod.findLink (param); });
}

bool isSpare (const AutoMod& mod)
{
    const auto isSilent = [] (const ModLink::Ptr& link) { return link->getTarget() == nullptr || link->getAmount() == 0; };
    return ! mod.builtIn && ! mod.hasIntendedTarget() && std::ranges::all_of (mod.getLinks(), isSilent);
}

bool holds (const ModulatorSet::List& list, const AutoMod::Ptr& mod)
{
    return std::ranges::find (list, mod) != list.end();
}

bool isWorking (const AutoMod::Ptr& mod)
{
    return mod->kind != AutoMod::emptyMod;
}
} // namespace

ModulatorSet::ModulatorSet (InternalPlugin& owner) : processor (owner), lists ({ .mods = { new AutoMod } }) {}

int ModulatorSet::placeOf (int index, bool isMeta)
{
    return 2 * index + (isMeta ? 1 : 0);
}

int ModulatorSet::indexOf (const AutoMod* mod) const
{
    const auto mods = getMods();
    const auto found = std::ranges::find (mods, mod, &AutoMod::Ptr::get);
    return found != mods.end() ? (int) (found - mods.begin()) : -1;
}

void ModulatorSet::editLists (const std::function<void (Lists&)>& edit)
{
    const auto before = *lists.read();

    lists.update (
        [&] (Lists& all)
        {
            edit (all);
            all.working.clear();

            for (const auto* list : { &all.metaMods, &all.mods })
                for (const auto& mod : *list)
                    if (isWorking (mod))
                        all.working.push_back (mod.get());
        });

    const auto after = *lists.read();
    processor.hasWorkingMods = ! after.working.empty();

    // An editor may keep a removed modulator alive, and its targets must not stay where it left them.
    for (const auto* list : { &before.mods, &before.metaMods })
        for (const auto& mod : *list)
            if (! holds (after.mods, mod) && ! holds (after.metaMods, mod))
                mod->clearModLinks();

    sendChangeMessage();
}

AutoMod::Ptr ModulatorSet::addMod (AutoMod::MOD_TYPE kind)
{
    auto mod = AutoMod::create (kind);
    mod->takeColourOfPlace (placeOf ((int) getMods().size(), false));
    editLists ([&] (Lists& all) { all.mods.push_back (mod); });
    return mod;
}

AutoMod::Ptr ModulatorSet::addMetaMod()
{
    auto mod = AutoMod::create (AutoMod::metaMod);
    mod->takeColourOfPlace (placeOf ((int) getMetaMods().size(), true));
    editLists ([&] (Lists& all) { all.metaMods.push_back (mod); });
    return mod;
}

void ModulatorSet::putMod (int index, AutoMod::Ptr mod)
{
    mod->takeColourOfPlace (placeOf (juce::isPositiveAndBelow (index, getMods().size()) ? index : (int) getMods().size(), false));
    editLists ([&] (Lists& all)
               { (juce::isPositiveAndBelow (index, all.mods.size()) ? all.mods[(size_t) index] : all.mods.emplace_back()) = mod; });
}

void ModulatorSet::setMod (int index, AutoMod::MOD_TYPE kind)
{
    const auto mods = getMods();

    if (! juce::isPositiveAndBelow (index, mods.size()) || mods[(size_t) index]->builtIn || mods[(size_t) index]->kind == kind)
        return;

    const auto mod = AutoMod::create (kind == AutoMod::metaMod || kind == AutoMod::midiMod ? AutoMod::emptyMod : kind);

    if (auto* lfo = dynamic_cast<WaveGenMod*> (mod.get()))
        lfo->amp.setParamValue (50);

    putMod (index, mod);
}

void ModulatorSet::removeMod (int index)
{
    const auto mods = getMods();

    if (! juce::isPositiveAndBelow (index, mods.size()) || mods[(size_t) index]->builtIn)
        return;

    if (mods.size() == 1)
        putMod (0, new AutoMod);
    else
        editLists ([=] (Lists& all) { all.mods.erase (all.mods.begin() + index); });
}

AutoMod::Ptr ModulatorSet::getOrCreateModFor (AutoMod::MOD_TYPE kind, MidiParam& param)
{
    if (auto existing = findModFor (getMods(), kind, param))
        return existing;

    auto mod = provideMod (kind);
    mod->setIntendedTarget (param);
    mod->addModLink (param);
    return mod;
}

AutoMod::Ptr ModulatorSet::provideMod (AutoMod::MOD_TYPE kind)
{
    auto spare =
        findMod (getMods(), [=] (const AutoMod& mod) { return (mod.kind == AutoMod::emptyMod || mod.kind == kind) && isSpare (mod); });

    if (spare != nullptr && spare->kind == kind)
    {
        spare->clearModLinks();
        return spare;
    }

    auto mod = AutoMod::create (kind);

    // A sequence that is made for one parameter is there to record it, and a movement takes longer than a measure.
    if (auto* sequence = dynamic_cast<SeqMod*> (mod.get()))
        sequence->length.setParamValue (4);

    putMod (indexOf (spare.get()), mod);
    return mod;
}

void ModulatorSet::removeModLinksForParamRange (int firstIndex, int count)
{
    for (int index = firstIndex; index < firstIndex + count; ++index)
        if (const auto* param = processor.getMidiParam (index))
            forEachMod ([=] (AutoMod& mod) { mod.removeModLinksIf ([=] (const ModLink& link) { return link.moves (*param); }); });

    sendChangeMessage();
}

//==============================================================================
void ModulatorSet::setRecordMods (bool shouldRecord) noexcept
{
    recordMods = shouldRecord;

    if (! shouldRecord)
        forEachMod (
            [] (AutoMod& mod)
            {
                if (auto* sequence = dynamic_cast<SeqMod*> (&mod))
                    sequence->setRecording (false);
            });
}

void ModulatorSet::gestureStarted (MidiParam& param)
{
    // Controls that are no part of the sound, the record button among them, get no sequence of their own.
    if (recordMods && (param.saveKind == SaveKind::state || findModFor (getMods(), AutoMod::seqMod, param) != nullptr))
        static_cast<SeqMod&> (*getOrCreateModFor (AutoMod::seqMod, param)).setRecording (true);
}

//==============================================================================
void ModulatorSet::processWorkingMods (const juce::AudioBuffer<float>& input, const juce::MidiBuffer& midi)
{
    const auto all = lists.read();
    const ModContext context { processor.getProcessingRate(), input, midi, processor.sharedData->playHead.getModTransport() };
    const auto hasMidi = ! midi.isEmpty();

    for (auto* mod : all->working)
    {
        if (hasMidi)
            mod->processLearntMidi (midi);

        mod->process (context);
    }

    for (auto* mod : all->working)
        mod->commit();
}

bool ModulatorSet::handleLearntKey (const juce::KeyPress& key, bool isDown)
{
    auto wasTaken = false;
    forEachMod ([&] (AutoMod& mod) { wasTaken |= mod.handleLearntKey (key, isDown); });
    return wasTaken;
}
} // namespace tessarel
