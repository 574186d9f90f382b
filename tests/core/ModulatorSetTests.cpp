#include "mods/ADSRMod.h"
#include "mods/CurveMod.h"
#include "mods/EnvFollMod.h"
#include "mods/MetaMod.h"
#include "mods/SeqMod.h"
#include "mods/WaveGenMod.h"
#include "tests/support/Audio.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
struct ModulatedEffect : TestProcessor
{
    ModulatedEffect() { isChainChild = true; }

    template <typename Mod>
    Mod& modAt (size_t index) const
    {
        return dynamic_cast<Mod&> (*modulators.getMods().at (index));
    }

    MetaMod& firstMeta() const { return dynamic_cast<MetaMod&> (*modulators.getMetaMods().at (0)); }
};

/** One modulator of each kind that a user can make, none with its first settings, and a link into each kind of owner. */
void fillRack (ModulatedEffect& effect)
{
    effect.setMod (0, AutoMod::lfoMod);

    for (const auto kind : { AutoMod::envFollMod, AutoMod::adsrMod, AutoMod::seqMod, AutoMod::curveMod, AutoMod::emptyMod })
        effect.addMod (kind);

    for (const auto& mod : effect.modulators.getMods())
        if (mod->kind != AutoMod::emptyMod)
            mod->addModLink (effect.param (TestProcessor::level), 0.02f * (float) mod->kind);

    auto& lfo = effect.modAt<WaveGenMod> (0);
    lfo.generator->waveType = triangleWave;
    lfo.setSynced (true);
    lfo.freq.setParamValue (1.0f / 16);
    lfo.setUserName ("Wobble");
    lfo.addModLink (effect.outputNode.panParam, 0.5f);

    effect.modAt<EnvFollMod> (1).envRange_min = -30;
    effect.modAt<ADSRMod> (2).triggerLevel = 0.01f;
    effect.modAt<SeqMod> (3).setAutomationData (0.1f, -0.7f);
    effect.modAt<CurveMod> (4).curve.addNode ({ .x = 0.1f, .y = 0.9f, .curve_y = 0.2f });
    effect.modAt<CurveMod> (4).curve.refreshCurve();

    effect.addMetaMod()->addModLink (lfo.amp, 0.5f);
    effect.firstMeta().addModLink (effect.gainParam, -0.1f);
    effect.firstMeta().meta.setParamValue (60);
}
} // namespace

TEST (ModulatorSet, EveryKindSoundsTheSameAfterThreeSavesAndLoads)
{
    ModulatedEffect original, restored;
    fillRack (original);
    original.firstMeta().meta.mapMidiCommand (MidiMessageParsed (juce::MidiMessage::controllerEvent (1, 20, 0)));
    restore (restored, stateOf (original));

    const auto mods = restored.modulators.getMods();

    for (int round = 0; round < 2; ++round)
        restore (restored, stateOf (restored));

    EXPECT_EQ (restored.modulators.getMods(), mods);
    EXPECT_EQ (mods[0]->getLinks().size(), 2u);
    EXPECT_EQ (mods[0]->getName(), "Wobble");
    EXPECT_TRUE (restored.firstMeta().meta.isMappedToMidi());

    const auto input = noise (24000);
    const auto expected = Player (original).render (input);
    EXPECT_GT (largestDifference (expected, input), 0.1);
    EXPECT_LT (largestDifference (Player (restored).render (input), expected), 1e-5);

    restore (restored, stateOf (*std::make_unique<ModulatedEffect>()));
    ASSERT_TRUE (waitUntil ([&] { return ! restored.isLoading(); }));
    EXPECT_EQ (restored.modulators.getMods().size(), 1u);
    EXPECT_EQ (restored.value (TestProcessor::level), 1);
}

TEST (ModulatorSet, ModulatorsComeBackInTheirColoursHoweverManyWereMadeMeanwhile)
{
    const auto coloursOf = [] (const ModulatedEffect& effect)
    {
        std::vector<juce::Colour> colours;

        for (const auto& list : { effect.modulators.getMods(), effect.modulators.getMetaMods() })
            for (const auto& mod : list)
                colours.push_back (mod->colour);

        return colours;
    };

    ModulatedEffect original;
    fillRack (original);
    original.addMetaMod();
    const auto colours = coloursOf (original);
    EXPECT_EQ (std::set (colours.begin(), colours.end(), [] (auto a, auto b) { return a.getARGB() < b.getARGB(); }).size(), colours.size())
        << "every modulator of a rack has a colour of its own";
    EXPECT_EQ (original.firstMeta().meta.getParam()->getColor(), original.firstMeta().colour) << "the knob wears it";

    // As after a restart, where other processors have made their modulators first.
    for (int i = 0; i < 5; ++i)
        ModulatedEffect().addMetaMod();

    ModulatedEffect restored;
    restore (restored, stateOf (original));
    EXPECT_EQ (coloursOf (restored), colours);
    EXPECT_EQ (restored.firstMeta().meta.getParam()->getColor(), colours[6]);
}

TEST (ModulatorSet, AnEffectKeepsItsOwnModulator)
{
    ModulatedEffect effect, other;
    auto& level = effect.param (TestProcessor::level);
    MidiParam alias ("Alias", level);

    const auto lfo = effect.getOrCreateModFor (AutoMod::lfoMod, level);
    EXPECT_EQ (effect.getOrCreateModFor (AutoMod::lfoMod, alias), lfo);
    EXPECT_EQ (effect.modulators.getMods(), ModulatorSet::List { lfo });
    EXPECT_EQ (effect.modAt<WaveGenMod> (0).amp.getParamValue(), 0);

    lfo->builtIn = true;
    other.setMod (0, AutoMod::seqMod);
    restore (effect, stateOf (other));
    effect.setMod (0, AutoMod::adsrMod);
    effect.removeMod (0);
    EXPECT_EQ (effect.modulators.getMods(), ModulatorSet::List { lfo });
    EXPECT_EQ (lfo->getLinks().size(), 1u);

    effect.removeModLinksForParamRange (TestProcessor::level, 1);
    EXPECT_EQ (effect.getOrCreateModFor (AutoMod::lfoMod, level), lfo);
    EXPECT_TRUE (lfo->getLinks().empty());
}

TEST (ModulatorSet, ReplacingOrRemovingAModulatorFreesItsTargets)
{
    ModulatedEffect effect;
    const ChangeCounter changes (effect.modulators);
    Player player (effect);

    effect.setMod (0, AutoMod::lfoMod);
    const auto held = effect.modulators.getMods()[0];
    held->addModLink (effect.param (TestProcessor::level));
    EXPECT_NEAR (lastSample (player.render (constant (1, 12001), 100)), 1 + 8 * 0.5, 0.01);

    effect.setMod (0, AutoMod::metaMod);
    EXPECT_EQ (effect.value (TestProcessor::level), 1);

    effect.removeMod (0);
    ASSERT_EQ (effect.modulators.getMods().size(), 1u);
    EXPECT_EQ (effect.modulators.getMods()[0]->kind, AutoMod::emptyMod);
    EXPECT_TRUE (waitUntil ([&] { return changes.count > 0; }));
}

TEST (ModulatorSet, ARecordedGesturePlaysBackAlongItsPath)
{
    ModulatedEffect effect;
    auto& level = effect.param (TestProcessor::level);
    Player player (effect);

    auto block = constant (0, 480);
    const auto path = [] (int step) { return 4 + 3 * std::sin ((float) step / 40); };

    effect.setRecordMods (true);
    effect.param (TestProcessor::sessionOnly).startGesture();
    effect.param (TestProcessor::sessionOnly).endGesture();
    level.startGesture();

    for (int step = 0; step < 200; ++step)
    {
        level.setParamValue (path (step));
        player.process (block);
        ASSERT_EQ (level.getParamValue(), path (step));
        ASSERT_TRUE (level.isRecording());
    }

    level.endGesture();
    effect.setRecordMods (false);
    player.ppq = 16; // Once round the four measures.

    for (int step = 0; step < 190; ++step)
    {
        player.process (block);
        ASSERT_NEAR (level.getParamValue(), path (step), 0.25) << step;
    }

    EXPECT_FALSE (level.isRecording());
    EXPECT_EQ (effect.modulators.getMods().size(), 1u);

    player.ppq = 1;
    level.startGesture();
    player.process (block);
    EXPECT_EQ (level.getParamValue(), level.getUnmodulatedValue());
    level.endGesture();
}

TEST (ModulatorSet, ADamagedStateLeavesFiniteSound)
{
    ModulatedEffect effect;
    fillRack (effect);

    const auto spoil = [] (auto& self, juce::ValueTree node, const juce::var& rubbish) -> void
    {
        for (int i = 0; i < node.getNumProperties(); ++i)
            if (const auto key = node.getPropertyName (i); key.toString() != "type" && key.toString() != "enabled")
                node.setProperty (key, rubbish, nullptr);

        for (const auto& child : node)
            self (self, child, rubbish);
    };

    for (const auto& rubbish : { juce::var (std::nan ("")), juce::var (-1), juce::var (2), juce::var (1000000000), juce::var ("x") })
    {
        const auto node = effect.SaveStateNode (true);
        spoil (spoil, node.getChildWithName ("modulators"), rubbish);

        ModulatedEffect loaded;
        loaded.loadFromTree (juce::ValueTree ("tree", {}, { node }));
        EXPECT_TRUE (isFinite (Player (loaded).render (noise (2048)))) << rubbish.toString();
    }
}

TEST (ModulatorSetThreads, EditingWhileBlocksRunNeitherRacesNorAllocates)
{
    ModulatedEffect effect;
    fillRack (effect);
    effect.setRecordMods (true);

    Player player (effect);
    const AudioThread audio (player);

    for (int round = 0; round < 60; ++round)
    {
        effect.setMod (5, (AutoMod::MOD_TYPE) (round % 7));
        const auto mods = effect.modulators.getMods();
        const auto mod = mods[(size_t) round % mods.size()];

        MidiParam passing ("Passing");
        mod->addModLink (passing);
        mod->setSynced (round % 2 == 0);
        mods[5]->addModLink (*mods[0]->getParams().back());
        const auto closesCycle = mods[0]->addModLink (*mods[5]->getParams().back());

        effect.modAt<CurveMod> (4).curve.refreshCurve();
        effect.param (TestProcessor::level).startGesture();

        const auto numBlocks = audio.numBlocks.load();
        ASSERT_TRUE (waitUntil ([&] { return audio.numBlocks > numBlocks + 1; }));

        effect.param (TestProcessor::level).endGesture();
        mods[0]->removeModLink (closesCycle);
        mod->getLatestData();
        stateOf (effect);
    }

    EXPECT_EQ (audio.numAllocations, 0);
    EXPECT_TRUE (audio.stayedFinite);
}
} // namespace tessarel::test
