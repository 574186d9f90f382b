#include "host/EffectsReferencer.h"
#include "host/PluginWindow.h"
#include "shell/ChainPanels.h"
#include "support/Folders.h"
#include "tests/support/Audio.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/ForeignPlugin.h"
#include "tests/support/Input.h"
#include "tests/support/Plugins.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "ui/SettingsWindow.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
struct Chain : testing::Test
{
    Chain() { chain.prepareToPlay (48000, 100); }

    template <typename Processor>
    Processor& host()
    {
        auto processor = std::make_unique<Processor>();
        auto& hosted = *processor;
        chain.loadEffect (std::move (processor));
        return hosted;
    }

    Audio run (int numSamples, int numChannels = 2)
    {
        auto audio = constant (1, numSamples, numChannels);

        for (int start = 0; start < numSamples; start += 100)
        {
            Audio block (audio.getArrayOfWritePointers(), numChannels, start, 100);
            chain.applyEffects (block, {});
        }

        return audio;
    }

    juce::ValueTree save() const
    {
        juce::ValueTree scene ("scene");
        chain.saveEffectsChain (scene);
        chain.saveEffectsChain (scene);
        EXPECT_EQ (scene.getNumChildren(), 1);
        return scene;
    }

    juce::ValueTree savedSlot (int index = 0) const { return save().getChild (0).getChild (index); }

    void load (const juce::ValueTree& scene)
    {
        chain.loadEffectsChain (scene);
        ASSERT_TRUE (waitUntil ([&] { return ! chain.isRestoring(); }));
    }

    TestProcessor master { TestProcessor::master };
    EffectsHost& chain = *master.getEffectsHost();
    PluginEffect& slot = *chain.getEffect (0);
    PluginReferencer& handle = *chain.getPluginRef (0);
};

using ChainThreads = Chain;

/** For as long as it lives, the look of every alert that has no look of its own; it writes down each that it makes. */
struct AlertLog final : juce::LookAndFeel_V4
{
    AlertLog() { setDefaultLookAndFeel (this); }
    ~AlertLog() override { setDefaultLookAndFeel (&previous); }

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                          const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType icon,
                                          int numButtons, juce::Component* associated) override
    {
        shown.add (title + ": " + message);
        return LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, icon, numButtons, associated);
    }

    juce::LookAndFeel& previous = getDefaultLookAndFeel();
    juce::StringArray shown;
};

/** Restores a slot from a thread of its own, as a host's loader would. */
struct SlotRestorer final : juce::Thread
{
    SlotRestorer (PluginEffect& slotToRestore, const juce::ValueTree& slotNode)
        : Thread ("Slot Restorer"), slot (slotToRestore), node (slotNode)
    {
        startThread();
    }

    ~SlotRestorer() override { stopThread (-1); }

    void run() override { slot.loadScene (node); }

    PluginEffect& slot;
    const juce::ValueTree node;
};
} // namespace

TEST_F (Chain, StartsWithFourEmptySlotsAndGrowsToTwelve)
{
    EXPECT_EQ (chain.getName(), "FXHost");
    EXPECT_EQ (EffectsReferencer (&chain).getEffectHostName(), "Effects Host");
    EXPECT_EQ (chain.getNumSlots(), 4);
    EXPECT_EQ (chain.getPluginRef (3)->param (9).getName(), "FX4.9");
    EXPECT_FALSE (handle.param (0).isEnabled());
    EXPECT_EQ (largestDifference (run (200), constant (1, 200)), 0);
    EXPECT_EQ (chain.getUIArray().size(), 6);

    chain.getPluginRef (5);
    EXPECT_EQ (chain.getNumSlots(), 6);

    for (int i = 0; i < 14; ++i)
        host<TestProcessor>();

    EXPECT_EQ (chain.getNumSlots(), 12);
    EXPECT_EQ (chain.getControlParameterName (2051), "Level");
    EXPECT_EQ (chain.getControlParameterName (2049), "hmmm");
}

TEST_F (Chain, ASlotFadesInAndBlendsTheFirstTwoChannels)
{
    auto& effect = host<TestProcessor>();
    effect.factor = 0;

    const auto fadeIn = run (1200, 4);
    EXPECT_LT (largestDifference (Audio (const_cast<Audio&> (fadeIn).getArrayOfWritePointers(), 2, 1200),
                                  generate (1200, [] (int i) { return std::max (0.0, 1 - i / 1000.0); })),
               1e-5f);
    EXPECT_EQ (lastSample (fadeIn, 2), 1);

    slot.mixParam.setParamValue (50);
    EXPECT_EQ (effect.value (TestProcessor::mix), 50);
    EXPECT_TRUE (slot.param (0).sharesValueWith (effect.mixParam));
    EXPECT_EQ (lastSample (run (1100)), 0.5f);

    slot.enabledParam.setParamValue (0);
    effect.numBlocks = 0;
    EXPECT_EQ (lastSample (run (1100)), 1);
    EXPECT_EQ (effect.numBlocks, 11);

    // The slot reads these two again only once they have changed, and the effect's own share their values.
    effect.enabledParam.setParamValue (1);
    EXPECT_EQ (lastSample (run (1100)), 0.5f);
    effect.mixParam.setParamValue (25);
    EXPECT_EQ (lastSample (run (1100)), 0.75f);
}

// A slot's node only meters, so while no view shows it the slot is spared it, and what is heard stays the same.
TEST_F (Chain, ASlotThatNobodyWatchesSoundsAsAWatchedOne)
{
    auto& effect = host<TestProcessor>();
    effect.factor = 0.5f;
    slot.volumeParam.setParamValue (-6.0206f);

    for (const auto& [wet, heardAtEnd] : { std::pair (100.0f, 0.5f), { 50.0f, 0.75f } })
    {
        slot.mixParam.setParamValue (wet);
        run (4800);
        const auto unwatched = run (2400);
        EXPECT_EQ (slot.getPeakLevel (0), 0) << wet;

        const AudioNode::MeterReader meterReader (slot);
        const auto watched = run (2400);
        EXPECT_EQ (largestDifference (unwatched, watched), 0) << wet;
        EXPECT_NEAR (lastSample (watched), heardAtEnd, 1e-4f) << wet;
        EXPECT_NEAR (slot.getPeakLevel (0), 0.25f, 1e-4f) << wet;
    }
}

// Heard whole, a slot's processor works on the block itself; the slot's node then only meters, as it does on a copy.
TEST_F (Chain, ASlotHeardWholeGivesWhatItsCopyGivesAndMetersIt)
{
    auto& effect = host<TestProcessor>();
    effect.factor = 0.5f;
    const AudioNode::MeterReader meterReader (slot);
    run (1200);

    for (const auto& [slotVolumeDb, meterPeak] : { std::pair (0.0f, 0.5f), { -6.0206f, 0.25f }, { 0.0f, 0.5f } })
    {
        slot.volumeParam.setParamValue (slotVolumeDb);

        for (int numChannels : { 2, 4 })
        {
            const auto heard = run (2400, numChannels);
            EXPECT_EQ (lastSample (heard, 0), 0.5f) << slotVolumeDb << " dB, " << numChannels << " channels";
            EXPECT_EQ (heard.getSample (1, 1000), 0.5f) << slotVolumeDb << " dB, " << numChannels << " channels";
            EXPECT_EQ (lastSample (heard, numChannels - 1), numChannels == 4 ? 1 : 0.5f) << "the blend takes the first two channels";
            EXPECT_NEAR (slot.getPeakLevel (0), meterPeak, 1e-4f) << slotVolumeDb << " dB, " << numChannels << " channels";
        }
    }
}

TEST_F (Chain, AnEffectIsLeftOutWhileItLoadsAndFadesBackIn)
{
    struct Loading final : TestProcessor
    {
        Loading() { noteEmbeddedProcessors(); }
        bool embeddedIsLoading() const override { return loading; }
        std::atomic<bool> loading { false };
    };

    auto& effect = host<Loading>();
    effect.factor = 0;
    EXPECT_EQ (lastSample (run (1100)), 0);

    effect.loading = true;
    const auto whileLoading = run (1100);
    EXPECT_NEAR (whileLoading.getSample (0, 500), 0.5f, 0.01f) << "it fades out";
    EXPECT_EQ (lastSample (whileLoading), 1);

    effect.loading = false;
    const auto loaded = run (1100);
    EXPECT_NEAR (loaded.getSample (0, 500), 0.5f, 0.01f) << "and back in";
    EXPECT_EQ (lastSample (loaded), 0);
}

TEST_F (Chain, FadesOutInFiftyMillisecondsAndThenRunsNothing)
{
    auto& effect = host<TestProcessor>();
    effect.factor = 0;
    run (1000);

    master.mixParam.setParamValue (25);
    EXPECT_EQ (lastSample (run (2500)), 0.75f);
    master.mixParam.setParamValue (100);
    run (2400);

    chain.enableParam.setParamValue (0);
    EXPECT_NEAR (run (2400).getSample (0, 1200), 0.5f, 1e-4);

    effect.numBlocks = 0;
    EXPECT_EQ (largestDifference (run (200), constant (1, 200)), 0);
    EXPECT_EQ (effect.numBlocks, 0);
}

TEST_F (Chain, ProxiesMirrorAPluginsParametersBothWays)
{
    host<TestProcessor>().param (TestProcessor::level).getParam()->setInteger (true);
    auto owned = std::make_unique<ForeignPlugin>();
    auto& cutoff = *owned->getParameters()[0];
    slot.setPlugin (std::move (owned));

    EXPECT_EQ (lastSample (run (1100), 1), 0.5f) << "a mono plug-in is heard on both sides";
    deliverMessages();
    ASSERT_EQ (slot.getNumParams(), 12);
    EXPECT_EQ (slot.param (10).getName(), "plugEffectParam11");
    EXPECT_EQ (slot.param (0).getMaxRange(), juce::Range (20.0f, 20000.0f));
    EXPECT_EQ (slot.param (0).getUnits(), "Hz");
    EXPECT_EQ (slot.value (1), 1);
    EXPECT_FALSE (slot.param (1).getParam()->isInteger());
    EXPECT_EQ (cutoff.getValue(), 0.25f);

    cutoff.setValueNotifyingHost (0.5f);
    EXPECT_EQ (handle.value (0), 10010);

    handle.param (0).setParamValue (20000);
    run (100);
    EXPECT_EQ (cutoff.getValue(), 1);

    handle.param (0).setParamValue (20);
    EXPECT_TRUE (waitUntil ([&] { return cutoff.getValue() == 0; })) << "with no audio running too";
}

TEST_F (Chain, SavesItsSlotsAndLoadsBetweenOneAndTwelve)
{
    auto& plugin = host<ForeignPlugin>();
    slot.param (0).setRange (1000, 8000);
    auto scene = save();
    EXPECT_EQ (scene.getChild (0)["numOfEffects"], juce::var (4));
    EXPECT_EQ (savedSlot()["state"], "01 ab ff");
    EXPECT_EQ (savedSlot (3).getNumChildren() + savedSlot (3).getNumProperties(), 0);

    plugin.state.reset();
    slot.param (0).setRange (20, 20000);
    slot.loadScene (scene.getChild (0).getChild (0));
    EXPECT_EQ (plugin.state.getSize(), 3u);
    EXPECT_EQ (slot.param (0).getCurrentRange(), juce::Range (1000.0f, 8000.0f));

    // A missing count, or 0, reads as one slot; the chain keeps its length and empties the rest.
    for (const auto count : { std::optional (1), std::optional (0), std::optional<int>() })
    {
        host<TestProcessor>();
        const auto filter = describeInternalPlugin (2).createIdentifierString();
        juce::ValueTree stored ("effectsChain", {}, { { "effect0", { { "pluginName", filter } } } });

        if (count)
            stored.setProperty ("numOfEffects", *count, nullptr);

        load (juce::ValueTree ("scene", {}, { stored }));
        EXPECT_EQ (chain.getNumSlots(), 4);
        EXPECT_EQ (chain.getEffect (0)->getName(), "FlowFilter") << count.value_or (-1);
        EXPECT_EQ (chain.getEffectWithName ("Test Processor"), -1) << count.value_or (-1);
    }

    load (juce::ValueTree ("scene", {}, { { "effectsChain", { { "numOfEffects", 1 } } } }));
    EXPECT_EQ (handle.param (3).getDisplayName(), "p.3");

    load (juce::ValueTree ("scene", {}, { { "effectsChain", { { "numOfEffects", 20 } } } }));
    EXPECT_EQ (chain.getNumSlots(), 12);
}

TEST_F (Chain, AMissingPluginEmptiesItsSlotAndKeepsItsState)
{
    host<ForeignPlugin>();
    const auto scene = save();

    chain.loadEffectsChain (scene);
    EXPECT_TRUE (save().isEquivalentTo (scene)) << "before the message loop has turned";

    load (scene);
    EXPECT_FALSE (slot.isLoaded());
    EXPECT_TRUE (save().isEquivalentTo (scene));

    chain.removeEffect (&slot);
    deliverMessages();
    EXPECT_FALSE (savedSlot().hasProperty ("state"));
}

TEST_F (Chain, ARealPluginIsScannedBuiltLaterAndOutlivesAFailedLoad)
{
    const auto description = scanPlugin (*master.sharedData);
    std::jthread ([&] { handle.loadPlugin (description, true); }).join();
    EXPECT_FALSE (slot.isLoaded());

    deliverMessages();
    ASSERT_EQ (slot.getName(), "ZamCompX2");
    EXPECT_TRUE (appDir().getChildFile ("plugins.xml").loadFileAsString().contains ("ZamCompX2"));

    auto broken = description;
    broken.fileOrIdentifier = "/nowhere/Broken.vst3";
    broken.uniqueId = broken.deprecatedUid = 1234;
    master.sharedData->knownPlugins.addType (broken);

    {
        const AlertLog alerts;
        handle.loadPlugin (broken, true);
        deliverMessages();
        ASSERT_EQ (alerts.shown.size(), 1);
        const auto reason = alerts.shown[0].fromFirstOccurrenceOf ("Error: Sorry, Plugin cannot load.\n\n", false, false);
        EXPECT_TRUE (reason.isNotEmpty() && ! reason.startsWith ("\n")) << alerts.shown[0];
    }

    EXPECT_EQ (savedSlot()["pluginName"], description.createIdentifierString());

    // A cancelled load does not complete.
    chain.getPluginRef (1)->loadPlugin (description, true);
    chain.getPluginRef (1)->removePlugin();
    deliverMessages();
    EXPECT_FALSE (chain.getEffect (1)->isLoaded());
}

TEST_F (Chain, SwapsTwoSlotsWhoseHandlesKeepTheirNumbers)
{
    host<TestProcessor>();
    host<ForeignPlugin>();
    EXPECT_EQ (chain.getEffectWithName ("Effect"), 2);

    const ChangeCounter changes (chain);
    chain.swapEffects (0, 1);
    chain.swapEffects (1, 11);
    deliverMessages();

    EXPECT_EQ (chain.getNumSlots(), 4);
    EXPECT_EQ (chain.getEffect (0)->getName(), "Foreign");
    EXPECT_EQ (chain.getEffect (1)->getName(), "Test Processor");
    EXPECT_EQ (chain.getEffect (1)->getIndex(), 1);
    EXPECT_EQ (chain.getPluginRef (0)->param (0).getName(), "FX2.0");
    EXPECT_EQ (chain.getEffectWithName ("Test Processor"), 1);
    EXPECT_GT (changes.count, 0);
}

TEST_F (Chain, APluginIsReleasedBeforeItIsDeletedWhenItsSlotIsEmptiedOrTheProductCloses)
{
    const auto removed = host<ForeignPlugin>().lifecycle;
    ASSERT_TRUE (removed->isActive);
    handle.removePlugin();
    deliverMessages();

    auto closing = std::make_unique<TestProcessor> (TestProcessor::master);
    auto plugin = std::make_unique<ForeignPlugin>();
    const auto closed = plugin->lifecycle;
    closing->getEffectsHost()->prepareToPlay (48000, 100);
    closing->getEffectsHost()->loadEffect (std::move (plugin));
    ASSERT_TRUE (closed->isActive);
    closing.reset();
    deliverMessages();

    for (const auto& lifecycle : { removed, closed })
    {
        EXPECT_TRUE (lifecycle->wasDeleted);
        EXPECT_FALSE (lifecycle->wasDeletedWhileActive);
    }
}

TEST_F (Chain, OffersEverySlotsParametersLastFirstAndMoreEffects)
{
    host<TestProcessor>();
    const auto menu = chain.getEffectsAsMenu (2002);
    juce::StringArray slots, firstSlot;

    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        slots.add (item.getItem().text);

    juce::PopupMenu::MenuItemIterator first (menu);
    ASSERT_TRUE (first.next());

    int numItems = 0;

    for (juce::PopupMenu::MenuItemIterator item (*first.getItem().subMenu); item.next(); ++numItems)
        if (item.getItem().text.isNotEmpty())
            firstSlot.add (juce::String (item.getItem().itemID) + (item.getItem().isTicked ? "*" : "") + " " + item.getItem().text);

    EXPECT_EQ (slots.joinIntoString (","), "Test Processor,Effect,Effect,Effect,Add Effect");
    EXPECT_EQ (numItems, PluginEffect::numInitialProxies) << "one for each of the slot's parameters";
    EXPECT_EQ (firstSlot.joinIntoString (","), "2002* Session,2001 Level,2000 Mix");
}

TEST_F (Chain, ItsPanelsComeBackAtTheWidthsTheyWereLeftAt)
{
    auto panels = chain.getUIArray();
    const auto ownWidth = panels[3]->getWidth(), height = panels[2]->getHeight();
    panels[0]->setSize (150, panels[0]->getHeight());
    panels[2]->setSize (333, height);
    chain.saveUIState (panels);

    panels[3]->setSize (ownWidth + 40, panels[3]->getHeight());
    const auto again = chain.getUIArray();
    EXPECT_EQ (again[0]->getWidth(), 150);
    EXPECT_EQ (again[2]->getWidth(), 333);
    EXPECT_EQ (again[2]->getHeight(), height) << "only the width is kept";
    EXPECT_EQ (again[3]->getWidth(), ownWidth) << "what was saved, not what it became afterwards";
}

TEST_F (Chain, AProcessorHasOneWindowWhichGoesWithIt)
{
    auto& plugin = host<ForeignPlugin>();
    const juce::Component::SafePointer window = PluginWindow::getWindowFor (plugin, false);
    EXPECT_EQ (window->getLocalBounds(), juce::Rectangle (410, 310));
    EXPECT_EQ (PluginWindow::getWindowFor (plugin, false), window);

    const juce::Component::SafePointer generic = PluginWindow::getWindowFor (host<TestProcessor>(), false);
    const auto row = handle.getEffectRowItem();
    handle.destroyPlugin();
    EXPECT_EQ (window, nullptr);
    ASSERT_NE (generic, nullptr);

    generic->closeButtonPressed();
    EXPECT_EQ (generic, nullptr);
}

TEST (Instances, EachClosesOnlyItsOwnWindowsAndPanelsWhenItGoes)
{
    struct Instance
    {
        Instance()
        {
            auto plugin = std::make_unique<ForeignPlugin>();
            window = PluginWindow::getWindowFor (*plugin, false);
            master.getEffectsHost()->loadEffect (std::move (plugin));
            panel = &showPanelFor (master, "Panel", std::make_unique<juce::Label>());
        }

        TestProcessor master { TestProcessor::master };
        juce::Component::SafePointer<PluginWindow> window;
        juce::Component::SafePointer<SettingsWindow> panel;
    };

    std::optional<Instance> first (std::in_place);
    Instance second;
    ASSERT_TRUE (first->window != nullptr && first->panel != nullptr && second.window != nullptr && second.panel != nullptr);

    const auto firstWindow = first->window;
    const auto firstPanel = first->panel;
    first.reset();
    EXPECT_TRUE (firstWindow == nullptr && firstPanel == nullptr);
    EXPECT_TRUE (second.window != nullptr && second.panel != nullptr);
}

TEST (PluginContainer, FramesAnEditorAndResizesWithinItsLimits)
{
    juce::Component editor;
    editor.setSize (400, 300);
    PluginContainer container (editor);
    EXPECT_EQ (container.getLocalBounds(), juce::Rectangle (420, 320));
    EXPECT_EQ (editor.getBounds(), juce::Rectangle (10, 10, 400, 300));

    const TestWindow window (container);
    Mouse mouse (container);

    // The window stays at the container's first size, so the pointer shrinks it before it grows it.
    for (const auto& [to, size] : { std::pair (juce::Point (5, 5), juce::Rectangle (300, 200)), { { 1900, 1900 }, { 1200, 1000 } } })
    {
        const auto corner = container.getLocalBounds().getBottomRight() - juce::Point (5, 5);
        mouse.drag (corner, to);
        EXPECT_EQ (container.getLocalBounds(), size);
        EXPECT_EQ (editor.getBounds(), size.reduced (10)) << "inside its frame";
    }
}

TEST_F (Chain, InLiveModeALearntKeyHoldsTheSlotOnWhereItWouldToggleIt)
{
    auto& effect = host<TestProcessor>();
    const juce::KeyPress key ('q');
    slot.enabledParam.enableKeyLearn (true);
    slot.enabledParam.handleKeyPress (key, true);
    slot.enabledParam.handleKeyPress (key, false);

    const auto pressAndRelease = [&]
    {
        slot.enabledParam.handleKeyPress (key, true);
        const auto whileDown = slot.enabledParam.getParamValue();
        slot.enabledParam.handleKeyPress (key, false);
        return std::pair (whileDown, slot.enabledParam.getParamValue());
    };

    effect.liveParam.setParamValue (1);
    ASSERT_TRUE (waitUntil ([&] { return slot.enabledParam.getParam()->getColor() == juce::Colours::lightblue; }));
    slot.enabledParam.setParamValue (0);
    EXPECT_EQ (pressAndRelease(), std::pair (1.0f, 0.0f));

    slot.liveParam.setParamValue (0);
    ASSERT_TRUE (waitUntil ([&] { return slot.enabledParam.getParam()->getColor() == juce::Colours::gold; }));
    EXPECT_EQ (pressAndRelease(), std::pair (1.0f, 1.0f));
    EXPECT_EQ (pressAndRelease(), std::pair (0.0f, 0.0f));
}

TEST_F (Chain, AMapCarriesWhatItsSlotsHaveLearnt)
{
    chain.getPluginRef (4)->getEffect().mixParam.mapMidiCommand (MidiMessageParsed (juce::MidiMessage::controllerEvent (1, 20, 0)));
    const juce::ValueTree map ("map");
    chain.saveMap (map);

    TestProcessor other (TestProcessor::master);
    other.getEffectsHost()->loadMap (map);
    EXPECT_TRUE (other.getEffectsHost()->getLastEffect()->mixParam.isMappedToMidi());

    // A handle onto the chain writes the slots' part only, unless it follows whatever chain is current.
    EffectsReferencer follower (other.getEffectsHost()), current (other.getEffectsHost());
    current.name = "Current Chain";
    const juce::ValueTree followed ("map"), skipped ("map");
    follower.saveMap (followed);
    current.saveMap (skipped);
    EXPECT_TRUE (followed.getChildWithName ("plugRef4").isValid());
    EXPECT_FALSE (followed.hasProperty ("numOfEffects"));
    EXPECT_EQ (skipped.getNumChildren(), 0);

    {
        TestProcessor gone (TestProcessor::master);
        follower.setEffectsHost (gone.getEffectsHost());
    }

    EXPECT_EQ (follower.getEffectHostName(), "none");
    const juce::ValueTree afterwards ("map");
    follower.saveMap (afterwards);
    EXPECT_EQ (afterwards.getNumChildren(), 0);
}

TEST_F (ChainThreads, ARestoreWaitsForTheAudioThreadToLeaveTheSlotUnlessItIsStopped)
{
    auto& plugin = host<ForeignPlugin>();
    juce::WaitableEvent entered, release;
    plugin.whileProcessing = [&]
    {
        entered.signal();
        release.wait();
    };

    const std::jthread audio ([&] { run (100); });
    const juce::ScopeGuard letGo { [&] { release.signal(); } };
    ASSERT_TRUE (entered.wait (5000));
    const juce::ValueTree node ("effect0", { { "state", "02" } });

    {
        SlotRestorer stopped (slot, node);
        EXPECT_FALSE (stopped.waitForThreadToExit (250)) << "it waits while the audio thread holds the slot";
        stopped.signalThreadShouldExit();
        const auto gaveUp = stopped.waitForThreadToExit (5000);
        EXPECT_TRUE (gaveUp) << "once stopped, though the audio thread still holds the slot";

        if (! gaveUp)
            release.signal();
    }

    EXPECT_EQ (plugin.state.getSize(), 3u);
    SlotRestorer patient (slot, node);
    release.signal();
    ASSERT_TRUE (patient.waitForThreadToExit (5000));
    EXPECT_EQ (plugin.state, juce::MemoryBlock ("\x02", 1));
}

TEST_F (ChainThreads, ALoadOnAThreadThatIsAskedToStopAsksForNoSlot)
{
    // As the load/save thread of a processor that is going away.
    struct StoppingLoader final : juce::Thread
    {
        StoppingLoader (EffectsHost& chainToLoad, const juce::ValueTree& sceneToLoad)
            : Thread ("Stopping Loader"), chain (chainToLoad), scene (sceneToLoad)
        {
            startThread();
        }

        ~StoppingLoader() override { stopThread (-1); }

        void run() override
        {
            signalThreadShouldExit();
            chain.loadEffectsChain (scene);
        }

        EffectsHost& chain;
        const juce::ValueTree scene;
    };

    const auto filter = describeInternalPlugin (2).createIdentifierString();
    const juce::ValueTree scene ("scene", {},
                                 { { "effectsChain",
                                     { { "numOfEffects", 6 } },
                                     { { "effect0", { { "pluginName", filter } } }, { "effect5", { { "pluginName", filter } } } } } });

    ASSERT_TRUE (StoppingLoader (chain, scene).waitForThreadToExit (5000));
    deliverMessages();
    EXPECT_EQ (chain.getNumSlots(), 4);
    EXPECT_FALSE (chain.hasRequests() || chain.isRestoring());
    EXPECT_FALSE (slot.isLoaded());

    load (scene);
    EXPECT_EQ (chain.getNumSlots(), 6);
    EXPECT_EQ (chain.getEffect (5)->getName(), "FlowFilter");
}

TEST_F (ChainThreads, SlotsComeAndGoWhileAudioRunsAndTheHostSaves)
{
    Player player (master);
    const AudioThread audio (player);
    const std::jthread autosave (
        [&] (std::stop_token stop)
        {
            while (! stop.stop_requested())
                stateOf (master);
        });

    for (int round = 0; round < 20; ++round)
    {
        host<TestProcessor>();
        host<ForeignPlugin>();
        chain.addEffect();
        chain.swapEffects (0, 1);
        ASSERT_TRUE (waitUntil ([&, target = audio.numBlocks + 3] { return audio.numBlocks >= target; }));

        if (round % 3 == 0)
            load (save());

        chain.getPluginRef (0)->removePlugin();
        chain.removeLastSlot();
    }

    EXPECT_TRUE (audio.stayedFinite);
    EXPECT_EQ (audio.numAllocations, 0);
}
} // namespace tessarel::test
