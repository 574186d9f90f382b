#include "core/EffectTable.h"
#include "effects/AudioVisualAP.h"
#include "effects/BitCrusherProcessor.h"
#include "effects/FlowFilterProcessor.h"
#include "effects/ZestoraProcessor.h"
#include "host/EffectsHost.h"
#include "params/SettingChanges.h"
#include "product/TessarelProcessor.h"
#include "support/TreeFormats.h"
#include "tests/support/Audio.h"
#include "tests/support/Plugins.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using P = TessarelProcessor;

struct Product : testing::Test
{
    TestProcessor& addEffect()
    {
        auto effect = std::make_unique<TestProcessor>();
        auto& hosted = *effect;
        chain.loadEffect (std::move (effect));
        chain.completeRequests();
        return hosted;
    }

    /** A real effect, which a load can rebuild. */
    PluginEffect& addFilter (bool isLive)
    {
        chain.loadEffect (InternalPlugin::CreatePluginInstance (2));
        chain.completeRequests();
        auto index = chain.getNumSlots() - 1;

        while (! chain.getEffect (index)->isLoaded())
            --index;

        auto& slot = *chain.getEffect (index);
        slot.setLiveMode (isLive);
        return slot;
    }

    void reload()
    {
        restore (product, stateOf (product));
        chain.completeRequests();
        ASSERT_TRUE (waitUntil ([this] { return ! product.isLoading(); }));
    }

    void set (int index, float value) { product.param (index).setParamValue (value); }

    void putIntoSlot (int slot, INTERNAL_PLUGIN_TYPE type)
    {
        chain.getPluginRef (slot)->loadPlugin (describeInternalPlugin (type), true);
        chain.completeRequests();
        deliverMessages();
    }

    float gainAfter (double seconds) { return lastSample (player.render (constant (0.1f, (int) (seconds * rate)))) / 0.1f; }

    static constexpr auto rate = 96000.0;
    TessarelProcessor product;
    EffectsHost& chain = *product.getEffectsHost();
    Player player { product, rate, 96 };
};

/** The product with a real plug-in in its second slot, whose threshold the pad has turned down. */
struct HostingProduct : Product
{
    HostingProduct()
    {
        chain.getPluginRef (1)->loadPlugin (scanPlugin (*product.sharedData), true);
        chain.completeRequests();
        auto& slot = *chain.getEffect (1);

        while (! slot.param (threshold).getDisplayName().startsWith ("Threshold"))
            ++threshold;

        product.editControlPoint (3, [] (auto& point) { point.enabled = false; });
        product.editControlPoint (2, [] (auto& point) { point.end = { 0.9f, 0.3f }; });
        product.linkControlToParam (P::firstControl + 2, threshold);
        set (P::padX, 60);
        set (P::padY, 80);
        set (P::engage, 1);
        player.render (noise (960));
        set (P::engage, 0);
        deliverMessages();
    }

    int threshold = 0;
};
} // namespace

TEST_F (Product, ShowsTheHostFifteenParametersAndKeepsFourOutOfPresets)
{
    juce::StringArray names;

    for (const auto* param : product.getParameters())
        names.add (param->getName (100) + (param->isMetaParameter() ? "*" : ""));

    EXPECT_EQ (names.joinIntoString (","), "Mix,Fade Speeed,Makeup Gain,Engage,X,Y,Control 1*,Control 2*,Control 3*,Control 4*,Control 5*,"
                                           "Control 6*,Control 7*,Control 8*,Rec Auto");

    for (const auto* key : { "Engage", "X", "Y", "RecAuto" })
    {
        EXPECT_TRUE (product.SaveStateNode (true).getChildWithName (key).isValid()) << key;
        EXPECT_FALSE (product.SaveStateNode (false).getChildWithName (key).isValid()) << key;
    }
}

TEST_F (Product, APresetIsUnmodifiedStraightAfterASaveOrALoadAndItsRefreshGoesBackToItsFile)
{
    // A filter in the first slot, so that the first Controls are linked: a preset holds them by position, not in hertz.
    putIntoSlot (0, 2);
    product.setMetadata ({ "meta", { { "name", "First Sketch" } } });
    ASSERT_TRUE (product.saveCurrentPreset().existsAsFile());
    EXPECT_FALSE (product.isPresetModified()) << "after the save";

    set (P::firstControl + 1, 440);
    EXPECT_TRUE (product.isPresetModified());

    putIntoSlot (2, 10);
    product.refreshPreset();
    chain.completeRequests();
    deliverMessages();

    EXPECT_EQ (chain.getEffect (2)->getNativeEffect(), nullptr) << "the file has the third slot empty";
    EXPECT_NE (product.getControl (1).getParamValue(), 440);
    EXPECT_FALSE (product.isPresetModified()) << "after the load";
}

TEST_F (Product, APresetOfEveryEffectPlaysUnmarkedAndUntouchedCountsNoChange)
{
    std::vector<INTERNAL_PLUGIN_TYPE> types;

    for (const auto& effect : getEffectTable())
        if (effect.offered)
            types.push_back (effect.type);

    const AudioThread audio (player);

    for (size_t first = 0; first < types.size(); first += EffectsHost::maxSlots)
    {
        for (int slot = 0; slot < EffectsHost::maxSlots; ++slot)
            chain.getPluginRef (slot)->loadPlugin (describeInternalPlugin (types[std::min (first + (size_t) slot, types.size() - 1)]),
                                                   true);

        chain.completeRequests();
        ASSERT_TRUE (waitUntil ([this] { return ! product.isLoading(); }));
        product.setMetadata ({ "meta", { { "name", "Every Effect" } } });
        ASSERT_TRUE (product.saveCurrentPreset().existsAsFile());
        ASSERT_TRUE (product.loadPreset ("Every Effect", true));
        chain.completeRequests();
        ASSERT_TRUE (waitUntil ([this] { return ! product.isLoading(); }));

        // Once it has settled, playing moves nothing that a preset keeps, so the mark is not even looked for again.
        [[maybe_unused]] const auto settled = waitUntil ([] { return false; }, 200);
        const auto changes = SettingChanges::get();
        [[maybe_unused]] const auto played = waitUntil ([] { return false; }, 500);
        EXPECT_EQ (SettingChanges::get(), changes) << "from effect " << first;
        EXPECT_FALSE (product.isPresetModified()) << "from effect " << first;
    }

    EXPECT_TRUE (audio.stayedFinite);
}

TEST_F (Product, ANewZestoraInASlotPassesItsInputAndANewBitCrusherWidensIt)
{
    TessarelProcessor withoutEffects;
    Player emptyChain (withoutEffects, rate, 96);
    const auto input = sine (440, 0.3f, 19200, rate);
    const auto dry = emptyChain.render (input);

    // As a chain stored without their switches would bring them back.
    chain.loadEffect (std::make_unique<ZestoraProcessor>());
    chain.completeRequests();
    EXPECT_EQ (largestDifference (player.render (input), dry), 0) << "switched off as it is made";

    // Broadband, so that the widener's random phases spread it whatever they are.
    auto mono = noise (19200);
    mono.copyFrom (1, 0, mono, 0, 0, 19200);
    chain.loadEffect (std::make_unique<BitCrusherProcessor>()); // Into the second slot, after the Zestora.
    chain.completeRequests();
    auto sides = tail (player.render (mono), 9600);
    sides.addFrom (0, 0, sides, 1, 0, 9600, -1);
    EXPECT_GT (rmsOf (sides, 0), 0.01) << "on as it is made, at a spread of 150 %";
}

TEST_F (Product, MakeupGainFollowsTheFirstSlotWhileTheChainIsOn)
{
    set (P::makeupGain, 6);
    EXPECT_NEAR (gainAfter (0.01), 1, 1e-4);
    EXPECT_EQ (product.displayQueue->getNumReady(), 10) << "a block of 96 samples has room for one value";

    addEffect().mixParam.setParamValue (50);
    EXPECT_NEAR (gainAfter (0.05), 1.498, 1e-3);

    chain.enableParam.setParamValue (0);
    EXPECT_NEAR (player.render (constant (0.1f, 96)).getSample (0, 0) / 0.1f, 1.995, 1e-3) << "at once";
    EXPECT_NEAR (gainAfter (0.1), 1.995, 1e-3);
}

TEST (ProductDisplay, TakesOneValueEveryFiftySamplesAndCarriesThePhaseOver)
{
    // At 96 kHz the product runs at the host's rate, so these are its own blocks.
    TessarelProcessor product;
    Player player (product, 96000, 512);
    auto& queue = *product.displayQueue;

    // Phases after each block: 12, 40, 20, 30, 0, 0. Without the phase the 60 and the 70 would give a value each.
    for (const auto& [length, expected] : { std::pair (512, 10), { 28, 0 }, { 30, 0 }, { 60, 0 }, { 70, 0 }, { 50, 1 } })
    {
        queue.discard (queue.getNumReady());
        player.render (constant (0.25f, length), length);
        EXPECT_EQ (queue.getNumReady(), expected) << length;
    }
}

TEST_F (Product, ASceneWithoutItsPointsGetsThemAndLeavesThePointsAsTheyWere)
{
    product.editControlPoint (5, [] (auto& point) { point.invert = true; });
    juce::ValueTree scene ("scene");
    product.loadScene (scene);

    for (int i = 0; i < P::numControlPoints; ++i)
        EXPECT_TRUE (scene.getChildWithName ("ControlPoint" + juce::String (i)).isValid()) << i;

    EXPECT_TRUE (product.getControlPoint (5).invert);
}

TEST_F (Product, HoldsItsOutputAtFullScaleAndIsSilentWithoutAudioProcessing)
{
    // The master's limiter sits at 0 dBFS, not at the -6 dB that a limiter inside an effect starts from.
    const auto loud = player.render (sine (1000, 4.0f, 19200, rate));
    EXPECT_NEAR (peakOf (tail (loud, 9600)), 1.0f, 0.01f);

    product.sharedData->noAudioProcessing = true;
    const auto silent = player.render (sine (1000, 0.5f, 960, rate));
    product.sharedData->noAudioProcessing = false;
    EXPECT_EQ (peakOf (silent), 0.0f);
}

TEST_F (Product, LiveSlotsFollowEngageAtTheFadeSpeed)
{
    auto& live = addEffect();
    auto& plain = addEffect();
    live.factor = 0;
    live.liveParam.setParamValue (1);
    set (P::engage, 1);
    gainAfter (0.05);

    for (const auto& [speed, seconds] : { std::pair (100.0f, 0.1), { 50.0f, 0.55 }, { 0.0f, 1.0 } })
    {
        set (P::fadeSpeed, speed);
        set (P::engage, 1 - product.value (P::engage));
        EXPECT_NEAR (gainAfter (seconds / 2), 0.5, 0.01) << speed;
        EXPECT_EQ (gainAfter (seconds / 2 + 0.01), 1 - product.value (P::engage)) << speed;
        EXPECT_EQ (plain.enabledParam.getParamValue(), 1);
    }
}

TEST_F (Product, EngageKeepsAFractionThroughALoadAndPassesItToTheLiveSlots)
{
    addFilter (true);
    addFilter (false);
    set (P::engage, 0.5f);
    reload();

    auto& engage = product.param (P::engage);
    EXPECT_EQ (engage.getParamValue(), 0.5f) << "restored as saved";
    EXPECT_TRUE (engage.isBoolean());

    for (const auto value : { 1.0f, 0.5f })
    {
        set (P::engage, value);
        gainAfter (0.001);
        EXPECT_EQ (chain.getEffect (0)->enabledParam.getParamValue(), value) << "the Live slot";
        EXPECT_EQ (chain.getEffect (1)->enabledParam.getParamValue(), 1) << "the other";
        EXPECT_EQ (product.getControl (0).isGesturing(), value == 1);
    }
}

TEST_F (Product, AFadeSpeedThatALoadRestoresReachesTheSlots)
{
    addFilter (true);
    set (P::fadeSpeed, 100);
    set (P::engage, 1);
    const auto state = stateOf (product);

    TessarelProcessor other;
    Player otherPlayer (other, rate, 96);
    otherPlayer.render (constant (0.1f, 960));
    restore (other, state);
    other.getEffectsHost()->completeRequests();
    ASSERT_TRUE (waitUntil ([&] { return ! other.isLoading(); }));
    otherPlayer.render (constant (0.1f, 9600));

    // A tenth of a second at 100 %, where the fade that the product started with takes a second.
    auto& slot = *other.getEffectsHost()->getEffect (0);
    other.param (P::engage).setParamValue (0);
    otherPlayer.render (constant (0.1f, (int) (0.05 * rate)));
    EXPECT_NEAR (slot.getWetLevel(), 0.5, 0.02);
    otherPlayer.render (constant (0.1f, (int) (0.06 * rate)));
    EXPECT_EQ (slot.getWetLevel(), 0);
}

TEST_F (Product, RecAutoRecordsThePadWithoutHoldingTheControls)
{
    auto& recAuto = product.param (P::recordAutomation);
    auto& x = product.param (P::padX);

    recAuto.setParamValue (1);
    EXPECT_TRUE (product.isRecordingMods());

    x.startGesture();
    EXPECT_FALSE (product.getControl (0).isGesturing()) << "recording moves the Controls from the audio thread";
    x.endGesture();

    recAuto.setParamValue (0);
    EXPECT_FALSE (product.isRecordingMods());

    x.startGesture();
    EXPECT_TRUE (product.getControl (7).isGesturing()) << "all eight, enabled or not";
    x.endGesture();
    EXPECT_FALSE (product.getControl (7).isGesturing());
}

TEST_F (Product, ThePadMovesALinkedParameterInsideItsRange)
{
    auto& level = addEffect().param (TestProcessor::level);
    product.editControlPoint (0, [] (auto& point) { point.enabled = false; });
    EXPECT_EQ (product.getControlPoint (1).paramName, "Level");

    const auto levelAt = [&] (float x, float y)
    {
        set (P::padX, x);
        set (P::padY, y);
        gainAfter (0.001);
        return level.getParamValue();
    };

    EXPECT_EQ (levelAt (0, 0), 1) << "not engaged";

    product.param (P::padX).startGesture();
    EXPECT_NEAR (levelAt (25, 0), 0.646 * 8, 0.01) << "but dragged";
    product.param (P::padX).endGesture();

    set (P::engage, 1);
    EXPECT_EQ (levelAt (0, 0), 8);
    EXPECT_EQ (levelAt (50, 50), 0);

    product.editControlPoint (1, [] (auto& point) { point.radial = false; });
    product.getControl (1).setRange (2, 6);
    EXPECT_NEAR (levelAt (25, 0), 5, 1e-4);

    product.editControlPoint (1, [] (auto& point) { point = { .start = point.end, .invert = true }; });
    EXPECT_EQ (levelAt (50, 50), 6) << "a point with no length";
}

TEST_F (Product, AStoredNameFindsItsParameterAndStoredCoordinatesStayOnThePad)
{
    auto& effect = addEffect();
    product.editControlPoint (2,
                              [] (auto& point) {
                                  point.load ({ "p", { { "plugIndex", 0 }, { "paramName", "Session" }, { "start_x", 1.5 } } });
                              });
    chain.completeRequests();

    EXPECT_TRUE (product.getControl (2).sharesValueWith (effect.param (TestProcessor::sessionOnly)));
    EXPECT_EQ (product.getParamLinkForControl (P::firstControl + 2), 2);
    EXPECT_EQ (product.getControlPoint (2).start.x, 1);
}

TEST_F (Product, AControlKeepsItsColourThroughItsSlotBeingEmptiedAndRefilled)
{
    addEffect();
    const auto colour = product.getControl (1).getParam()->getColor();
    const auto relinked = [&] (const MidiParam& param)
    { return product.getControl (1).sharesValueWith (param) && param.getParam()->getColor() == colour; };

    chain.getPluginRef (0)->removePlugin();
    chain.completeRequests();
    EXPECT_EQ (product.getControl (1).getParam()->getColor(), colour);
    EXPECT_EQ (product.getControlPoint (1).paramName, "Level");

    auto& next = addEffect();
    EXPECT_TRUE (relinked (next.param (TestProcessor::level))) << "found again by its name";

    chain.getPluginRef (0)->loadPlugin (describeInternalPlugin (FlowFilterProcessor::type), true);
    chain.completeRequests();
    ASSERT_EQ (chain.getEffect (0)->getName(), "FlowFilter");
    auto& filter = *chain.getEffect (0)->getNativeEffect();
    EXPECT_TRUE (relinked (filter.param (FlowFilterProcessor::freq))) << "a name that is not there: the same place";
    EXPECT_EQ (product.getControlPoint (1).paramName, "Cutoff");
}

TEST_F (Product, AControlKeepsItsValueThroughAnEmptySlotUntilAnEditorChoosesAnother)
{
    auto& effect = addEffect();
    auto& control = product.getControl (1);
    ASSERT_TRUE (control.sharesValueWith (effect.param (TestProcessor::level)));
    const ParameterValueObject::Ptr holder (control.getParam());
    const auto colour = holder->getColor();

    chain.getPluginRef (0)->removePlugin();
    chain.completeRequests();
    EXPECT_EQ (control.getParam(), holder) << "its slot was emptied";

    product.linkControlToPlug (P::firstControl + 1, 2);
    product.linkControlToParam (P::firstControl + 1, 1);
    EXPECT_EQ (control.getParam(), holder) << "a slot without that parameter";

    product.chooseParamForControl (P::firstControl + 1, 1);
    EXPECT_NE (control.getParam(), holder) << "an editor's choice lets go";
    EXPECT_EQ (control.getParam()->getColor(), colour);
}

TEST_F (Product, AControlThatJoinsAndLeavesAnotherOnesParameterGivesItsColourBack)
{
    addEffect();
    addEffect();
    auto& third = product.getControl (2);
    auto& fifth = product.getControl (4);
    const auto thirdColour = third.getParam()->getColor(), fifthColour = fifth.getParam()->getColor();
    ASSERT_NE (thirdColour, fifthColour);

    product.linkControlToPlug (P::firstControl + 4, 1);
    product.linkControlToParam (P::firstControl + 4, product.getControlPoint (2).paramIndex);
    ASSERT_TRUE (fifth.sharesValueWith (third));
    EXPECT_EQ (third.getParam()->getColor(), fifthColour) << "the last to join colours the parameter";

    product.linkControlToParam (P::firstControl + 4, product.getControlPoint (2).paramIndex + 2);
    EXPECT_FALSE (fifth.sharesValueWith (third));
    EXPECT_EQ (third.getParam()->getColor(), thirdColour);
    EXPECT_EQ (fifth.getParam()->getColor(), fifthColour);

    juce::ValueTree scene ("scene");
    product.saveScene (scene);
    EXPECT_EQ (scene.getChildWithName ("ControlPoint2")["color"], juce::var (thirdColour.toString()));
}

TEST_F (HostingProduct, AModulatorsLinkIntoASlotComesBack)
{
    product.getOrCreateModFor (AutoMod::lfoMod, chain.getPluginRef (1)->param (threshold));

    TessarelProcessor other;
    restore (other, stateOf (product));
    EXPECT_TRUE (other.getEffectsHost()->getEffect (1)->param (threshold).getParam()->hasAnyModLinks());
    EXPECT_FALSE (other.getEffectsHost()->getEffect (1)->param (threshold + 1).getParam()->hasAnyModLinks());
}

TEST_F (HostingProduct, ALoadDuringAudioShowsAtOnceAndLeavesTheOldEffectAlone)
{
    const auto state = stateOf (product);
    const auto position = product.getControl (2).getValue();

    TessarelProcessor other;
    Player otherPlayer (other);
    other.getEffectsHost()->loadEffect (std::make_unique<TestProcessor>());
    other.linkControlToPlug (P::firstControl + 2, 0);
    other.linkControlToParam (P::firstControl + 2, 1);
    otherPlayer.render (noise (512));

    restore (other, state);
    EXPECT_NEAR (other.getControl (2).getValue(), position, 1e-6);
    EXPECT_EQ (other.getEffectsHost()->getEffect (0)->value (1), 1);
    EXPECT_EQ (stateOf (other), state);

    ASSERT_TRUE (waitUntil ([&] { return ! other.isLoading(); }));
    EXPECT_TRUE (other.getControl (2).sharesValueWith (other.getEffectsHost()->getEffect (1)->param (threshold)));
    EXPECT_NEAR (other.getControl (2).getValue(), position, 1e-5);
    EXPECT_EQ (other.getControl (2).getParam()->getColor(), product.getControl (2).getParam()->getColor());
}

TEST_F (HostingProduct, SoundsTheSameRestoredThroughTheBuiltPluginBeforeItIsPrepared)
{
    const auto input = sine (440, 0.5f, 12000);
    const auto playFromState = [&] (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
    {
        restore (processor, state);
        return Player (processor).render (input);
    };

    TessarelProcessor direct;
    const auto expected = playFromState (direct, stateOf (product));
    EXPECT_LT (rmsOf (tail (expected, 2400)), 0.5f * rmsOf (input)) << "the compressor is at work";

    const auto first = loadBuiltProduct(), second = loadBuiltProduct();
    EXPECT_LT (largestDifference (playFromState (*first, toHostState (stateOf (product))), expected), 1e-4f);
    EXPECT_LT (largestDifference (playFromState (*second, stateOf (*first)), expected), 1e-4f);
    EXPECT_NEAR (hostParam (*second, "X").getValue(), 0.6f, 1e-5);
    EXPECT_NEAR (hostParam (*second, "Control 3").getValue(), product.getControl (2).getValue(), 1e-4);
}

TEST (ProductAtLowRate, PlacesAnAnalysersHistoryAtTheTransportsPlaceInTheMeasure)
{
    // Below 96 kHz the chain runs at twice the host's rate, so the measure and the transport are counted in those samples.
    constexpr double hostRate = 44100;
    constexpr int thirdBeat = 44100, burstFrame = 64, hop = 2 * 88200 / 128;

    TessarelProcessor product;
    Player player (product, hostRate);
    auto ownAnalyser = std::make_unique<AudioVisualAP>();
    auto& effect = *ownAnalyser;
    product.getEffectsHost()->loadEffect (std::move (ownAnalyser));
    product.getEffectsHost()->completeRequests();
    ASSERT_EQ (effect.getProcessingRate(), 2 * hostRate);
    effect.analyser.setResolution (1024);

    player.render (constant (0, 4096));
    ASSERT_TRUE (waitUntil ([&] { return effect.history.getWriteIndex() > 2; }));

    // Half the analyser's window at the chain's rate, so that only the frame that starts with it holds all of it.
    const auto burstStart = thirdBeat - 4096;
    player.render (generate (50000, [=] (int i) { return i >= burstStart && i < burstStart + 512 ? std::sin (0.1425 * i) : 0; }));
    ASSERT_TRUE (waitUntil ([&] { return effect.history.getWriteIndex() > burstFrame + 4; }));

    std::vector<float> levels;

    for (int i = 10; i < burstFrame + 4; ++i)
        effect.history.visitFrame (i, [&] (const FFT_Frame& frame) { levels.push_back (frame.melSpectrum.at (69)); });

    EXPECT_EQ (10 + int (std::ranges::max_element (levels) - levels.begin()), burstFrame);
    effect.history.visitFrame (burstFrame,
                               [] (const FFT_Frame& frame) { EXPECT_FLOAT_EQ (frame.startProportion, burstFrame * hop / 176400.0f); });
}

TEST (ProductReopened, KeepsTheKeysAndMessagesLearntOnASlotsKnobsAndInItsEffectsWindow)
{
    const juce::KeyPress onStrip ('w'), inWindow ('q');
    const auto controller = juce::MidiMessage::controllerEvent (1, 21, 0);
    const auto teachKey = [] (MidiParam& param, const juce::KeyPress& key)
    {
        param.enableKeyLearn();
        param.handleKeyPress (key, true);
        param.handleKeyPress (key, false);
    };
    const auto knobNamed = [] (PluginReferencer& slot, const juce::String& name) -> MidiParam&
    {
        for (auto* param : slot.getParams())
            if (param->getDisplayName() == name)
                return *param;

        ADD_FAILURE() << name;
        return slot.param (0);
    };

    // A slot beyond the four that the product starts with, which only the restored chain brings back.
    constexpr int slotIndex = 4;
    juce::MemoryBlock state;

    {
        TessarelProcessor product;
        auto& slot = *product.getEffectsHost()->getPluginRef (slotIndex);
        slot.loadPlugin (describeInternalPlugin (2), true);
        product.getEffectsHost()->completeRequests();
        auto& filter = *slot.getEffect().getNativeEffect();

        teachKey (knobNamed (slot, "Slope"), onStrip);
        teachKey (filter.param (FlowFilterProcessor::res), inWindow);
        knobNamed (slot, "Cutoff").mapMidiCommand (MidiMessageParsed (controller));
        state = stateOf (product);
    } // Closing the application keeps its settings.

    TessarelProcessor product;
    Player player (product, testRate, 512);
    restore (product, state);
    product.getEffectsHost()->completeRequests();
    ASSERT_TRUE (waitUntil ([&] { return ! product.isLoading() && product.getEffectsHost()->getEffect (slotIndex)->isLoaded(); }));
    auto& filter = *product.getEffectsHost()->getEffect (slotIndex)->getNativeEffect();

    for (const auto& [key, index] : { std::pair (onStrip, (int) FlowFilterProcessor::slope), { inWindow, FlowFilterProcessor::res } })
    {
        EXPECT_LT (filter.param (index).getValue(), 1) << index;
        EXPECT_TRUE (product.offerLearntKey (key, true)) << index;
        EXPECT_EQ (filter.param (index).getValue(), 1) << "held at the top";
        product.offerLearntKey (key, false);
    }

    player.midi.addEvent (controller, 0);
    player.render (noise (512));
    EXPECT_EQ (filter.param (FlowFilterProcessor::freq).getValue(), 0);
}

TEST (BuiltProduct, PassesAudioAndMidiWithAnEmptyChain)
{
    const auto plugin = loadBuiltProduct();
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Ferrowind Software");
    EXPECT_TRUE (plugin->acceptsMidi() && plugin->producesMidi());

    Player player (*plugin);
    EXPECT_NEAR (levelAt (player.render (sine (1000, 0.5f, 4800)), 1000), 0.5, 0.005);

    auto block = noise (512);
    juce::MidiBuffer midi (juce::MidiMessage::noteOn (1, 60, 1.0f));
    plugin->processBlock (block, midi);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

TEST (Rig, RendersAFileAndSaysWhatItCannotDo)
{
    const auto rig = [] (const juce::String& arguments)
    { return WEXITSTATUS (std::system (("cd ~ && '" + builtFile ("tessarel-rig").getFullPathName() + "' " + arguments).toRawUTF8())); };

    ASSERT_EQ (rig ("loop in.wav"), 0);
    ASSERT_EQ (rig ("render --chain none --set Mix=40 --save-state state in.wav out.wav"), 0);
    EXPECT_EQ (juce::File ("~/out.wav").getSize(), juce::File ("~/in.wav").getSize());
    EXPECT_EQ (readTreeFile (juce::File ("~/state")).getChildWithName ("Tessarel").getChildWithName ("Mix")["value"], juce::var (40));

    for (const auto* mistake :
         { "--effect 999 in.wav", "--chain none --set Nothing=1 in.wav", "--chain none missing.wav", "--state in.wav in.wav" })
        EXPECT_EQ (rig ("render " + juce::String (mistake) + " out.wav"), 1) << mistake;
}
} // namespace tessarel::test
