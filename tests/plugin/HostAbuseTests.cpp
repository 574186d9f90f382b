#include "core/EffectTable.h"
#include "core/Preset_Scanner.h"
#include "effects/FlowFilterProcessor.h"
#include "effects/GaterProcessor.h"
#include "host/EffectsHost.h"
#include "product/TessarelProcessor.h"
#include "support/Folders.h"
#include "support/TreeFormats.h"
#include "tests/support/Allocations.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/Plugins.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "tools/rig/Source.h"
#include "web/API_Adaptor.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>

// What hosts, their validators and their users do to a plug-in.

namespace tessarel::test
{
namespace
{
constexpr INTERNAL_PLUGIN_TYPE filter = 2, compressor = 40, equaliser = 5;

/** The same on every run, unless TESSAREL_SEED says otherwise. */
juce::Random seededRandom (int stream = 0)
{
    const auto seed = juce::SystemStats::getEnvironmentVariable ("TESSAREL_SEED", "1").getIntValue();
    std::cout << "TESSAREL_SEED=" << seed << std::endl;
    return juce::Random (seed * 1000 + stream);
}

bool isClean (const Audio& audio)
{
    const auto isSubnormal = [] (float sample) { return std::fpclassify (sample) == FP_SUBNORMAL; };
    return isFinite (audio) && std::ranges::none_of (std::span (audio.getReadPointer (0), (size_t) audio.getNumSamples()), isSubnormal);
}

int countThreads()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

// Deleting a plug-in must return promptly, whatever its threads are doing. Sanitizers slow everything down several times.
#if TESSAREL_SANITIZED
constexpr auto maxClosingMs = 2000.0;
#else
constexpr auto maxClosingMs = 500.0;
#endif

void waitForBlocks (const AudioThread& audio, int count)
{
    ASSERT_TRUE (waitUntil ([&, target = audio.numBlocks + count] { return audio.numBlocks >= target; }));
}

struct BuiltPlugin : testing::Test
{
    const juce::MemoryBlock busyState = toHostState (stateOf (*makeProduct ({ compressor, filter, equaliser })));
    const juce::MemoryBlock emptyState = toHostState (stateOf (*makeProduct()));
    juce::Random random = seededRandom();
};

/** Records a sine through the product, block by block, while the test changes things in between. */
struct Switching : testing::Test
{
    void play (int numBlocks)
    {
        for (int i = 0; i < numBlocks; ++i)
        {
            const auto start = output.getNumSamples();
            const auto block =
                player.render (generate (blockLength, [&] (int n) { return level * std::sin (radiansPerSample * (start + n)); }));
            output.setSize (2, start + blockLength, true);

            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, start, block, channel, 0, blockLength);

            deliverMessages();
        }
    }

    /** A step is set against the largest that the sine itself makes; a hard cut would be some forty times that. */
    void expectSmooth() const
    {
        EXPECT_LT (largestStep (output), 4 * level * radiansPerSample);
        EXPECT_LT (peakOf (output), 3 * level);
    }

    static constexpr auto blockLength = 250;
    static constexpr auto level = 0.2, radiansPerSample = 0.025;

    const std::unique_ptr<InternalPlugin> product = makeProduct ({ filter });
    EffectsHost& chain = *product->getEffectsHost();
    Player player { *product };
    Audio output { 2, 0 };
};
} // namespace

TEST_F (BuiltPlugin, OpensAndClosesRepeatedlyAndLeavesNoThread)
{
    loadBuiltProduct();
    const auto numThreads = countThreads();

    for (int round = 0; round < 3; ++round)
    {
        const auto plugin = loadBuiltProduct();
        restore (*plugin, busyState);
        EXPECT_TRUE (isClean (Player (*plugin).render (noise (512))));
    }

    EXPECT_TRUE (waitUntil ([&] { return countThreads() <= numThreads; }));
}

TEST_F (BuiltPlugin, TakesEveryRateAndBlockLengthWithoutARelease)
{
    const auto plugin = loadBuiltProduct();
    restore (*plugin, busyState);

    for (const auto& [rate, blockLength] : { std::pair (22050.0, 1),
                                             { 44100.0, 8192 },
                                             { 48000.0, 31 },
                                             { 88200.0, 512 },
                                             { 96000.0, 2 },
                                             { 176400.0, 1000 },
                                             { 192000.0, 4096 } })
    {
        Player player (*plugin, rate, blockLength);
        EXPECT_TRUE (isClean (player.render (noise (std::min (8192, 100 * blockLength))))) << rate;
        EXPECT_TRUE (isClean (player.render (constant (1e-41f, std::min (8192, 100 * blockLength))))) << rate;

        auto block = noise (1 + random.nextInt (blockLength));
        EXPECT_EQ (countAllocations ([&] { player.process (block); }), 0) << rate;
    }
}

TEST_F (BuiltPlugin, AFreshAudioThreadTakesItsFirstParameterChangeWithoutAllocating)
{
    // Hosts move their audio work between threads. A thread-local variable of a loaded library is set up, with a heap block, the
    // first time each thread touches it, unless the library keeps its thread-locals in the block that every thread starts with.
    const auto plugin = loadBuiltProduct();
    Player player (*plugin);
    player.render (noise (2048));

    for (const auto* name : { "Mix", "X" })
    {
        auto block = noise (512);
        hostParam (*plugin, name).setValueNotifyingHost (0.25f);
        std::thread ([&] { EXPECT_EQ (countAllocations ([&] { player.process (block); }), 0) << name; }).join();
    }
}

TEST_F (BuiltPlugin, SurvivesAutomationStatesAndItsEditorDuringAudio)
{
    const auto plugin = loadBuiltProduct();

    const auto openResizeAndClose = [&]
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        const TestWindow window (*editor);
        EXPECT_GE (editor->getWidth(), 800);

        const auto width = 810 + random.nextInt (300);
        editor->setSize (width, width * 3 / 4);
        deliverMessages();
    };

    openResizeAndClose();
    Player player (*plugin);
    const AudioThread audio (player);

    const auto automate = [&] (std::stop_token stop, int stream)
    {
        for (auto moves = seededRandom (stream); ! stop.stop_requested(); std::this_thread::sleep_for (std::chrono::milliseconds (1)))
            plugin->getParameters()[moves.nextInt (TessarelProcessor::recordAutomation + 1)]->setValue (moves.nextFloat());
    };

    const std::jthread first (automate, 1), second (automate, 2);

    for (int round = 0; round < 4; ++round)
    {
        restore (*plugin, round % 2 == 0 ? busyState : emptyState);
        waitForBlocks (audio, 40);
        openResizeAndClose();
    }

    EXPECT_TRUE (audio.stayedFinite);
}

TEST (HostWithoutATransport, HearsAChanceGateOpenOnEverySixteenthAtTheProductsOwnTempo)
{
    // A JUCE host that gives its plug-ins no play head still hands a VST3 a process context, with no tempo and no position in it.
    constexpr INTERNAL_PLUGIN_TYPE chanceGate = 32;
    constexpr auto level = 0.25f;
    constexpr auto blockLength = 512; // The gate moves its volume once a block.
    constexpr auto sixteenth = int (testRate * 60 / CustomPlayHead::defaultBpm / 4);
    const auto product = makeProduct ({ chanceGate });
    std::ranges::fill (dynamic_cast<GaterProcessor&> (*product->getEffectsHost()->getPlugin (0)).sequencer.probabilities, 1.0f);

    const auto plugin = loadBuiltProduct();
    restore (*plugin, toHostState (stateOf (*product)));
    Player player (*plugin, testRate, blockLength);
    plugin->setPlayHead (nullptr);
    player.render (constant (level, 24'000));
    const auto output = player.render (constant (level, 8 * sixteenth));

    // Each sixteenth starts the attack again from silence, which peaks at +6 dB.
    std::vector<int> starts;

    for (int i = 1; i < output.getNumSamples(); ++i)
        if (output.getSample (0, i) < level / 100 && output.getSample (0, i - 1) >= level / 100)
            starts.push_back (i);

    EXPECT_NEAR (decibels (peakOf (output) / level), 6, 1);
    ASSERT_GE (starts.size(), 7u);

    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR (starts[i] - starts[i - 1], sixteenth, blockLength) << i;
}

TEST (Restoring, AStateOfTwelveSlotsWithAPluginThatKeepsManyMegabytesComesBackWhole)
{
    // A sampler keeps its samples in its state. Its plug-in is not on this machine, so the slot keeps the state as it came.
    auto root = treeFromBytes (stateOf (*makeProduct()));
    auto chain = root.getChildWithName ("Tessarel").getChildWithName ("effectsChain");
    chain.setProperty ("numOfEffects", 12, nullptr);

    juce::MemoryBlock samplerState (8 << 20);
    juce::Random (3).fillBitsRandomly (samplerState.getData(), samplerState.getSize());
    const auto samplerText = juce::String::toHexString (samplerState.getData(), (int) samplerState.getSize());
    chain.getOrCreateChildWithName ("effect11", nullptr)
        .setProperty ("pluginName", "VST3-Sampler-8d2a6e1c-5e0f4a1b", nullptr)
        .setProperty ("state", samplerText, nullptr);

    const auto product = makeProduct();
    restore (*product, treeToBytes (root));

    const auto saved = treeFromBytes (stateOf (*product)).getChildWithName ("Tessarel").getChildWithName ("effectsChain");
    EXPECT_EQ (product->getEffectsHost()->getNumSlots(), 12);
    EXPECT_EQ (saved.getChildWithName ("effect11")["state"].toString(), samplerText);
}

TEST (RestoringThreads, AStateFromAThreadOfTheHostsOwnDuringAudio)
{
    // The VST3 format keeps state calls on the message thread, so this is the product itself, as other formats' hosts drive it.
    const auto busy = makeProduct ({ compressor, filter, equaliser });
    const auto busyState = stateOf (*busy), emptyState = stateOf (*makeProduct());
    const auto product = makeProduct();
    Player player (*product);
    const AudioThread audio (player);

    const auto effectNames = [] (InternalPlugin& owner)
    {
        juce::StringArray names;

        for (int slot = 0; slot < EffectsHost::maxSlots; ++slot)
            if (const auto* effect = owner.getEffectsHost()->getEffect (slot))
                names.add (effect->getName());

        return names;
    };

    for (const auto* state : { &busyState, &emptyState, &busyState })
    {
        std::atomic<bool> isRestored { false };
        const std::jthread host (
            [&]
            {
                restore (*product, *state);
                isRestored = true;
            });

        ASSERT_TRUE (waitUntil ([&] { return isRestored && ! product->isLoading() && ! product->getEffectsHost()->hasRequests(); }));
        waitForBlocks (audio, 20);
    }

    EXPECT_EQ (effectNames (*product), effectNames (*busy));
    EXPECT_TRUE (audio.stayedFinite);
}

TEST_F (Switching, EffectsMakesNoClick)
{
    applySetting (*product, "0:Freq=60");

    for (const auto type : { compressor, filter, equaliser })
    {
        play (21);
        chain.getPluginRef (0)->loadPlugin (describeInternalPlugin (type), true);
    }

    play (10);
    chain.getEffect (0)->getNativeEffect()->outputNode.muteParam.setParamValue (1);
    play (3);
    chain.getPluginRef (0)->removePlugin();
    play (10);
    expectSmooth();
}

TEST_F (Switching, PresetsMakesNoClick)
{
    const auto other = makeProduct ({ equaliser, compressor });
    applySetting (*product, "0:Freq=60");

    for (const auto& state : { stateOf (*other), stateOf (*product) })
    {
        play (21);
        product->LoadStateNode (treeFromBytes (state), false);
        ASSERT_TRUE (waitUntil (
            [&]
            {
                play (1);
                return ! product->isLoading();
            }));
    }

    play (20);
    expectSmooth();
}

TEST_F (Switching, FilterModelsMakesNoClick)
{
    for (const auto modelInMenu : { 14, 1, 2, 7, 10, 16, 11, 12, 8, 15, 13 })
    {
        play (5);
        static_cast<FlowFilterProcessor*> (chain.getPlugin (0))->setTopology ((FilterTopologyType) modelInMenu);
    }

    play (5);
    expectSmooth();
}

TEST (Unloading, ReturnsAtOnceWithASlowPresetARequestAScanAndWindowsOpen)
{
    // A preset as large as a real one gets: many slots of a plug-in that keeps much. Reading it takes the searcher seconds.
    // Its name is not in the proper form, so the searcher renames it just before it reads it.
    const auto slowPreset = presetDir().getChildFile ("Tessarel/User/slow_one.fx");
    slowPreset.getParentDirectory().createDirectory();
    slowPreset.replaceWithText (
        "<Preset name=\"Slow\"><Tessarel>"
        + juce::String::repeatedString ("<s>" + juce::String::repeatedString ("<p a=\"1\" b=\"2\"/>", 9'000) + "</s>", 100)
        + "</Tessarel></Preset>");

    StandInService service;
    service.stall (endpoint::getPreset);
    service.stall (endpoint::getPresetPack);
    makeProduct();
    const auto numThreads = countThreads();

    auto product = makeProduct ({ filter });
    ASSERT_TRUE (waitUntil ([&] { return slowPreset.getSiblingFile ("Slow One.fx").existsAsFile(); }));

    // The client's request, and the scan's own, hang.
    product->apiAdaptor->getPreset (1, false);
    product->launchPresetScanner ((int) Preset_Scanner::Job::downloadPack);
    product->getEffectsHost()->getPluginRef (0)->showPlugUI();
    ASSERT_TRUE (waitUntil (
        [&] { return service.countRequestsTo (endpoint::getPreset) > 0 && service.countRequestsTo (endpoint::getPresetPack) > 0; }));
    ASSERT_TRUE (product->isRefreshingPresets()) << "the preset is not slow enough";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    product.reset();
    const auto closingMs = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_LT (closingMs, maxClosingMs);
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
    EXPECT_TRUE (waitUntil ([&] { return countThreads() <= numThreads; }));
}

TEST (Saving, AKilledProcessLeavesTheOldFileOrTheNew)
{
    const auto file = settingsDir().getChildFile ("file");
    const std::array versions { juce::ValueTree ("old", { { "data", juce::MemoryBlock (500'000, true) } }),
                                juce::ValueTree ("new", { { "data", juce::MemoryBlock (900'000, true) } }) };
    ASSERT_TRUE (writeTreeFile (file, versions[0]));

    for (auto random = seededRandom(); [[maybe_unused]] const auto round : std::views::iota (0, 20))
    {
        const auto child = fork();

        ASSERT_GE (child, 0);

        if (child == 0)
            for (size_t i = 0;; ++i)
                std::ignore = writeTreeFile (file, versions[i % 2]);

        std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (20'000)));
        kill (child, SIGKILL);
        waitpid (child, nullptr, 0);

        const auto left = readTreeFile (file);
        EXPECT_TRUE (left.isEquivalentTo (versions[0]) || left.isEquivalentTo (versions[1]));
    }
}

//==============================================================================
namespace
{

/** Keeps half the cores busy, as the other work of a machine that runs a validator does. */
class MachineLoad
{
public:
    MachineLoad()
    {
        for (auto i = 0u; i < std::max (1u, std::thread::hardware_concurrency() / 2); ++i)
            workers.emplace_back ([] (std::stop_token stop) { spin (stop); });
    }

private:
    static void spin (std::stop_token stop)
    {
        for (volatile auto sum = 0.0; ! stop.stop_requested();)
            for (int i = 0; i < 100'000; ++i)
                sum = sum + std::sqrt ((double) i);
    }

    std::vector<std::jthread> workers;
};

/** Runs that many hosts at once, each of its own process, making and deleting an instance of the plug-in round after round,
    as a validator does (see the host's own program). Returns how many did not end cleanly: a crash, or under a sanitizer its
    report.
*/
int countFailedHosts (const juce::String& pluginName, int numHosts, int rounds)
{
    const auto program = builtFile ("tessarel-open-cold").getFullPathName().toStdString();
    const auto plugin = builtFile (pluginName).getFullPathName().toStdString(), roundsText = std::to_string (rounds);
    std::vector<pid_t> hosts;

    for (int i = 0; i < numHosts; ++i)
    {
        if (const auto pid = fork(); pid == 0)
        {
            // The instances print their style sheet.
            dup2 (open ("/dev/null", O_WRONLY), STDOUT_FILENO);
            execl (program.c_str(), program.c_str(), plugin.c_str(), roundsText.c_str(), nullptr);
            _exit (127);
        }
        else if (pid > 0)
        {
            hosts.push_back (pid);
        }
    }

    auto numFailed = numHosts - (int) hosts.size();

    for (const auto pid : hosts)
    {
        auto status = 0;
        waitpid (pid, &status, 0);
        numFailed += WIFEXITED (status) && WEXITSTATUS (status) == 0 ? 0 : 1;
    }

    return numFailed;
}
} // namespace

TEST (OpeningCold, SixHostsAtOnceThatCrashWithTheLeastJucePluginNeverCrashWithOurs)
{
    // A host built on JUCE's VST3 hosting for Linux calls into its run loop after deleting the last instance, when the plug-in's
    // message queue was ready on the same turn. A validator that blocks in the callback that deleted an instance lets the least
    // JUCE plug-in trip that often, so this first shows that these hosts find the fault, and then that ours survives them, on
    // a loaded machine. TESSAREL_OPEN_ROUNDS makes the second part longer.
    constexpr auto numHosts = 6, maxTries = 20;
    const auto rounds = juce::SystemStats::getEnvironmentVariable ("TESSAREL_OPEN_ROUNDS", "8").getIntValue();
    const MachineLoad load;

    auto minimalOpens = 0, minimalFailures = 0;

    for (int tries = 0; tries < maxTries && minimalFailures == 0; ++tries, minimalOpens += numHosts)
        minimalFailures = countFailedHosts ("fixtures/Minimal.vst3", numHosts, 1);

    EXPECT_GT (minimalFailures, 0) << "in " << minimalOpens << " opens of the least JUCE plug-in";

    const auto ourFailures = countFailedHosts ("Tessarel.vst3", numHosts, rounds);
    EXPECT_EQ (ourFailures, 0) << "in " << numHosts * rounds << " opens";
    std::cout << "Hosts that failed: " << ourFailures << " of " << numHosts << " at once, with " << rounds << " opens each of ours; "
              << minimalFailures << " in " << minimalOpens << " opens of the least JUCE plug-in" << std::endl;
}

//==============================================================================
namespace
{
/** A product with twelve slots that plays on its own thread, at a tempo that never rests. */
class SoakedInstance
{
public:
    explicit SoakedInstance (int number) : random (seededRandom (number)), presetName ("Soak " + juce::String (number))
    {
        for (int i = 0; i < EffectsHost::maxSlots; ++i)
            pickEffect (i);
    }

    void doSomething()
    {
        const auto slot = random.nextInt (EffectsHost::maxSlots);

        switch (random.nextInt (8))
        {
            case 0: return pickEffect (slot);
            case 1: return editModulators (slot);
            case 2: return saveOrLoadPreset();
            default: return moveParams (random.nextBool() ? static_cast<ObjectWithParamArray&> (product) : *chain.getEffect (slot));
        }
    }

    void expectToRestore()
    {
        product.param (TessarelProcessor::recordAutomation).setParamValue (0);
        product.param (TessarelProcessor::engage).setParamValue (0);
        ASSERT_TRUE (waitUntil ([&] { return ! product.isLoading() && ! chain.hasRequests(); }));
        audio = {};
        EXPECT_TRUE (stayedFinite);
        settleMessages();

        const auto restored = makeProductFromState (stateOf (product));

        for (int slot = 0; slot < EffectsHost::maxSlots; ++slot)
        {
            const auto &before = *chain.getEffect (slot), &after = *restored->getEffectsHost()->getEffect (slot);
            ASSERT_EQ (after.getName(), before.getName());

            // A hosted plug-in keeps its own values, modulation included, and may round them.
            for (int i = 0; before.isNativeEffect() && i < before.getNumParams() && before.param (i).getDisplayName().isNotEmpty(); ++i)
            {
                const auto expected = before.param (i).getUnmodulatedValue();
                EXPECT_NEAR (after.param (i).getUnmodulatedValue(), expected, 1e-3 * std::max (1.0f, std::abs (expected)))
                    << before.getName() << ": " << before.param (i).getDisplayName();
            }
        }
    }

private:
    void pickEffect (int slot)
    {
        const auto table = getEffectTable();
        chain.getPluginRef (slot)->loadPlugin (
            slot == 5 ? hosted : describeInternalPlugin (table[(size_t) random.nextInt ((int) table.size())].type), true);
    }

    void moveParams (ObjectWithParamArray& owner)
    {
        for (int i = 0; i < 3; ++i)
            owner.param (random.nextInt (owner.getNumParams())).updateValue (random.nextFloat());
    }

    void editModulators (int slot)
    {
        constexpr auto mostModulators = 8;
        const auto kind =
            std::array { AutoMod::lfoMod, AutoMod::envFollMod, AutoMod::adsrMod, AutoMod::curveMod }[(size_t) random.nextInt (4)];
        moveParams (*product.getOrCreateModFor (kind, chain.getEffect (slot)->param (random.nextInt (PluginEffect::numInitialProxies))));

        if (const auto numMods = (int) product.modulators.getMods().size(); numMods > mostModulators)
            product.removeMod (numMods - 1 - random.nextInt (3));
    }

    void saveOrLoadPreset()
    {
        if (product.getPresetFile (presetName).exists() && random.nextBool())
            return void (product.loadPreset (presetName, true));

        const juce::ScopedLock lock (product.storeLock);
        product.meta.setProperty ("name", presetName, nullptr);
        product.saveCurrentPreset();
    }

    void play (std::stop_token stop)
    {
        for (const auto input = noise (256); ! stop.stop_requested(); std::this_thread::sleep_for (std::chrono::milliseconds (1)))
        {
            player.bpm = 130 + 70 * std::sin (player.ppq);
            stayedFinite = isFinite (player.render (input)) && stayedFinite;
        }
    }

    juce::Random random;
    const juce::String presetName;
    TessarelProcessor product;
    EffectsHost& chain = *product.getEffectsHost();
    const juce::PluginDescription hosted = scanPlugin (*product.sharedData);

    Player player { product };
    std::atomic<bool> stayedFinite { true };
    std::jthread audio { [this] (std::stop_token stop) { play (stop); } };
};

/** Sanitizers keep their own heap, so there this reads as nothing. */
double heapMegabytes()
{
    const auto heap = mallinfo2();
    return (double) (heap.uordblks + heap.hblkhd) / 1e6;
}
} // namespace

TEST (SoakThreads, TwoInstancesUnderConstantChange)
{
    constexpr auto numRounds = 4, fewestActionsPerRound = 15;
    const auto seconds = juce::SystemStats::getEnvironmentVariable ("TESSAREL_SOAK_SECONDS", "2").getDoubleValue();
    const juce::SharedResourcePointer<MySharedData> sharedData;
    std::vector<double> megabytesLeft;

    for (int round = 0; round < numRounds; ++round)
    {
        {
            SoakedInstance first (2 * round), second (2 * round + 1);
            const auto end = juce::Time::getMillisecondCounterHiRes() + 1000 * seconds / numRounds;

            for (int action = 0; action < fewestActionsPerRound || juce::Time::getMillisecondCounterHiRes() < end; ++action)
            {
                first.doSomething();
                second.doSomething();
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            }

            first.expectToRestore();
            second.expectToRestore();
        }

        settleMessages();
        megabytesLeft.push_back (heapMegabytes());
        std::cout << "Heap after round " << round << ": " << megabytesLeft.back() << " MB" << std::endl;
    }

    EXPECT_LT (megabytesLeft.back() - megabytesLeft.front(), 5);
}
} // namespace tessarel::test
