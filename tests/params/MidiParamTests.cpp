#include "params/ModulationInput.h"
#include "params/ObjectWithParamArray.h"
#include "params/ParamLinkableComponent.h"
#include "support/MelScale.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();

/** Records what a processor and its host are told. */
struct Processor final : juce::AudioProcessorGraph,
                         ObjectWithParamArray,
                         MidiParam::Listener,
                         juce::AudioProcessorListener
{
    Processor() { addListener (this); }

    void init (bool isPrimary = false)
    {
        setParamsPrimary (isPrimary);
        registerParamsWith (*this, this);
    }

    ~Processor() override { removeListener (this); }

    void parameterValueChanged (int, float) override { ++numHeard; }
    void parameterGestureChanged (int, bool) override {}
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++numHostHeard; }
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessor::ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { gestures += "("; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { gestures += ")"; }

    std::atomic<int> numHeard { 0 }, numHostHeard { 0 };
    std::string gestures;
};

std::vector<int> itemIds (const juce::PopupMenu& menu, bool tickedOnly)
{
    std::vector<int> ids;

    for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        if (i.getItem().itemID != 0 && (i.getItem().isTicked || ! tickedOnly))
            ids.push_back (i.getItem().itemID);

    return ids;
}
} // namespace

TEST (MidiParam, TurnsPositionsIntoValuesAndText)
{
    using namespace BeatQuantizations;
    const juce::NormalisableRange<float> measure { 0, 1 }, octave { 0, 12 };

    const struct
    {
        ParamSpec spec;
        float position, real;
        const char* text;
        bool inverted = false;
    } cases[] {
        { { .name = "linear", .range = { -60, 0 } }, 0.75f, -15, "-15" },
        { { .name = "inverted", .range = { -60, 0 } }, 0.75f, -45, "-45", true },
        { { .name = "skew", .range = { 0, 100 }, .skew = 0.5 }, 0.5f, 25, "25" },
        { { .name = "mid point", .range = { 20, 20000 }, .midPoint = 1000 }, 0.5f, 1000, "1000" },
        { { .name = "mel beats a skew", .range = AudioSpectrumMel, .skew = 0.3 }, 0.5f, 800, "800" },
        { { .name = "whole", .range = { 2, 24 }, .whole = true }, 0.49f, 12, "12" },
        { { .name = "whole, towards zero", .range = { -10, 10 }, .whole = true }, 0.31f, -3, "-3" },
        { { .name = "switch", .button = ButtonMode::toggle }, 1, 1, "On" },
        { { .name = "names", .range = { 0, 2 }, .whole = true, .valueNames = { "Off", "Low", "High" } }, 0.5f, 1, "Low" },
        { { .name = "ratio", .prefix = ":1" }, 0.75f, 0.75f, "4:1" },
        { { .name = "nearest by ratio", .beatRange = measure, .beat = straight }, 0.36f, 0.5f, "1/2" },
        { { .name = "dotted", .beatRange = measure, .beat = dotted }, 0.3f, 0.375f, "3/8" },
        { { .name = "inside the range", .beatRange = measure, .beat = triplets }, 1, 2.0f / 3, "2/3" },
        { { .name = "common", .beatRange = measure, .beat = common }, 0.17f, 1.0f / 6, "1/6" },
        { { .name = "longest", .beat = straight }, 1, 4, "4" },
        { { .name = "major", .pitchRange = octave, .pitch = MusicalScales::major }, 6.2f / 12, 7, "7" },
        { { .name = "below zero", .range = { -12, 12 }, .pitch = MusicalScales::minor }, 10.8f / 24, -2, "-2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.spec.name);
        const auto tolerance = 1.0e-4f * std::max (1.0f, std::abs (c.real));

        MidiParam param (c.spec);
        param.setInverted (c.inverted);
        param.setValue (c.position);

        EXPECT_NEAR (param.getParamValue(), c.real, tolerance);
        EXPECT_EQ (param.getText (c.position, 100), c.text);

        if (! param.isDiscrete())
        {
            EXPECT_FLOAT_EQ (param.getValue(), c.position);
        }

        param.setValue (0);
        param.setValue (param.getValueForText (c.text));
        EXPECT_NEAR (param.getParamValue(), c.real, tolerance);
    }
}

TEST (MidiParam, EveryWholeNumberSurvivesATripThroughTheHost)
{
    MidiParam param ({ .name = "Steps", .range = { -127, 127 }, .skew = 0.3, .whole = true });

    for (float n = -127; n <= 127; ++n)
    {
        param.setValue (param.convertTo0to1 (n));
        ASSERT_EQ (param.getParamValue(), n);
    }
}

TEST (MidiParam, RangesKeepTheValueAndSkewsKeepThePosition)
{
    MidiParam param ("Gain");
    param.setRange (-80, -10);
    EXPECT_EQ (param.getMaxRange(), juce::Range (-80.0f, -10.0f));
    EXPECT_EQ (param.getParamValue(), -10);

    param.setParamValue (-45);
    param.setRange (-50, 20);
    EXPECT_EQ (param.getMaxRange(), juce::Range (-80.0f, 20.0f));
    EXPECT_EQ (param.getParamValue(), -45);

    param.updateValue (0);
    EXPECT_EQ (param.getParamValue(), -50);

    param.updateValue (0.5f);
    param.setSkewFactorFromMidPoint (0);
    EXPECT_EQ (param.getValue(), 0.5f);
    EXPECT_NEAR (param.getParamValue(), 0, 1.0e-4);

    param.setDefaultValue (-6, false);
    EXPECT_EQ (param.getUnskewedValue(), -6);
    EXPECT_NEAR (param.convertFrom0to1 (param.getDefaultValue()), -6, 1.0e-4);

    param.setDefaultValue (0.5f, true);
    EXPECT_NEAR (param.getUnskewedValue(), 0, 1.0e-4);
}

TEST (MidiParam, QuantisationSwitchesBlocks)
{
    MidiParam param ({ .name = "Freq", .range = { 0.1f, 10 }, .units = "Hz", .pitchRange = { { 0, 24 } }, .initial = 7.5 });
    EXPECT_FALSE (param.getParam()->offersQuantisation (QuantizeType::beat));

    param.setBeatQuant (BeatQuantizations::common);
    EXPECT_EQ (param.getUnits(), "meas");
    EXPECT_EQ (param.getParamValue(), 4);

    param.setPitchQuant (MusicalScales::major);
    param.setQKey (2);
    param.setParamValue (5.9f);
    EXPECT_EQ (param.getUnits(), "semis");
    EXPECT_EQ (param.getParamValue(), 6); // D major has F sharp.

    param.setPitchQuant (MusicalScales::none);
    param.setBeatQuant (BeatQuantizations::allInts);
    param.setParamValue (0.1f);
    EXPECT_EQ (param.getUnits(), "Hz");
    EXPECT_EQ (param.getParamValue(), 1);

    param.setBeatQuant (BeatQuantizations::none);
    param.setParamValue (2.5f);
    EXPECT_EQ (param.getParamValue(), 2.5f);

    EXPECT_EQ (itemIds (Q_Functions::getMenu (-1, false), true), std::vector { 50000 });
    EXPECT_EQ (itemIds (Q_Functions::getMenu (1257, true), true), std::vector { 41257 });

    const auto describe = [] (const juce::PopupMenu& menu)
    {
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
            items.add (juce::String (i.getItem().itemID) + " " + i.getItem().text);

        return items;
    };

    // Each item is 50000 plus its beat division's index, which runs 0, 2, ... 6.
    EXPECT_EQ (describe (Q_Functions::getMenu (0, false)).joinIntoString (", "),
               "50000 none, 50002 dotted, 50003 straight, 50004 triplets, 50005 common, 50006 all ints");

    const auto scales = describe (Q_Functions::getMenu (1, true));
    ASSERT_EQ (scales.size(), 18);
    EXPECT_EQ (scales[0], "40001 none");
    EXPECT_EQ (scales[17], "42733 Mel Minor Asc");
}

TEST (MidiParam, KeepsItsFirstName)
{
    MidiParam param ("Pre Gain (dB)"), placeholder ("none");
    param.setName ("Drive");
    placeholder.setName ("in_dB");

    EXPECT_EQ (param.getName (3), "Pre Gain (dB)");
    EXPECT_EQ (param.getDisplayName(), "Drive");
    EXPECT_EQ (param.getIdentifier(), "PreGaindB");
    EXPECT_EQ (placeholder.getIdentifier(), "in_dB");
    EXPECT_EQ (MidiParam ("", param).getName(), "PreGaindB");
    EXPECT_EQ (MidiParam ("%").getIdentifier(), "invalid");
}

TEST (MidiParam, RelinkingMovesOneParameterOnly)
{
    MidiParam a ({ .name = "A", .range = { 0, 10 }, .initial = 1 }), b ({ .name = "B", .range = { 0, 100 }, .initial = 20 });
    MidiParam first ("First", a), second ("Second", a);

    first.setParamValue (3);
    EXPECT_EQ (a.getParamValue(), 3);
    a.setParamValue (4);
    EXPECT_EQ (second.getParamValue(), 4);

    first.linkToParam (&b);
    EXPECT_EQ (first.getParamValue(), 20);
    first.setParamValue (50);
    EXPECT_EQ (b.getParamValue(), 50);
    EXPECT_EQ (second.getParamValue(), 4);
    EXPECT_EQ (first.getDisplayName(), "B");
    EXPECT_EQ (first.getParameterID(), "First");

    first.linkToParam (nullptr);
    EXPECT_FALSE (first.isEnabled());
    EXPECT_TRUE (b.isEnabled());
}

TEST (MidiParam, TellsEveryProcessorButTellsTheHostOnlyOfEdits)
{
    Processor effect, product;
    auto& inner = effect.addParam ({ .name = "Cutoff" });
    auto& outer = product.addLink (inner);
    effect.init();
    product.init (true);

    EXPECT_EQ (inner.getMasterParameter(), &outer);
    EXPECT_EQ (outer.getMasterParameter(), nullptr);

    const auto counts = [&] { return std::array { effect.numHeard.load(), product.numHeard.load(), product.numHostHeard.load() }; };

    inner.updateValue (0.25f);
    inner.updateValue (0.25f);
    EXPECT_EQ (counts(), (std::array { 1, 1, 1 }));

    outer.setValue (0.5f);
    EXPECT_EQ (counts(), (std::array { 2, 2, 1 }));

    {
        ModulationInput input (outer, juce::Colours::red);
        input.setDepth (1);
        input.setOffset (0.25f);
        input.commit();

        EXPECT_EQ (counts(), (std::array { 3, 3, 1 }));
        EXPECT_EQ (inner.getParamValue(), 0.75f);
        EXPECT_EQ (outer.getValue(), 0.5f);
        EXPECT_EQ (inner.getModulationColour(), juce::Colours::red);
    }

    EXPECT_EQ (inner.getParamValue(), 0.5f);
    EXPECT_FALSE (inner.getParam()->hasAnyModLinks());
}

TEST (MidiParam, HostAutomationShowsOnEveryLinkUntilItIsTakenOver)
{
    struct : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { wasCalled = true; }
        bool wasCalled = false;
    } control;

    MidiParam param ("A");
    MidiParam link ("B", param);
    link.addChangeListener (&control);

    param.setValue (1);
    EXPECT_TRUE (param.isAutomating() && link.isAutomating());
    EXPECT_TRUE (waitUntil ([&] { return control.wasCalled; }));

    param.setValue (1);
    EXPECT_TRUE (param.isAutomating()) << "an echo of the same value";

    const std::function<void()> takeOvers[] { [&] { link.startGesture(); }, [&] { link.updateValue (0.25f, false); },
                                              [&] { param.setParamValue (0.5f); } };

    for (const auto& takeOver : takeOvers)
    {
        param.setValue (param.getValue() < 0.9f ? 0.95f : 0.05f);
        ASSERT_TRUE (param.isAutomating());
        takeOver();
        EXPECT_FALSE (param.isAutomating());
        link.endGesture();
    }
}

TEST (MidiParam, GesturesReachTheHostInPairsAndShutOutAutomation)
{
    Processor product;
    auto knob = std::make_unique<MidiParam> ("Knob");
    auto& proxy = product.addLink (*knob);
    product.init();

    knob->endGesture();
    knob->startGesture();
    knob->startGesture();
    proxy.setValue (1);
    EXPECT_EQ (knob->getValue(), 0);

    knob.reset();
    EXPECT_EQ (product.gestures, "()");
    EXPECT_FALSE (proxy.isGesturing());
}

TEST (MidiParam, ASceneRestoresValueRangeAndQuantisationWithoutModulation)
{
    const ParamSpec spec { .name = "Time", .range = { 0.1f, 10 }, .units = "Hz" };
    MidiParam saved (spec);

    const auto reloaded = [&]
    {
        juce::ValueTree scene ("scene");
        saved.saveScene (scene);

        auto loaded = std::make_unique<MidiParam> (spec);
        loaded->loadScene (juce::ValueTree::fromXml (scene.toXmlString()));
        return loaded;
    };

    saved.setRange (-12, 6);
    saved.setParamValue (-6);

    ModulationInput input (saved, {});
    input.setOffset (0.3f);
    input.commit();

    EXPECT_EQ (reloaded()->getParamValue(), -6);
    EXPECT_EQ (reloaded()->getCurrentRange(), juce::Range (-12.0f, 6.0f));

    saved.setBeatQuant (BeatQuantizations::triplets);
    saved.setParamValue (1.0f / 6);
    EXPECT_FLOAT_EQ (reloaded()->getParamValue(), 1.0f / 6);
    EXPECT_EQ (reloaded()->getParam()->getBeatQuant(), BeatQuantizations::triplets);

    saved.setBeatQuant (BeatQuantizations::allInts);
    EXPECT_EQ (reloaded()->getUnits(), "meas");
    EXPECT_TRUE (reloaded()->isDiscrete());
}

// The audio thread reads the units and the active block from copies that each parameter keeps.
TEST (MidiParam, UnitsAndQuantisationReachEveryLinkAndLoad)
{
    const auto expectUnits = [] (const MidiParam& param, const juce::String& units, QuantizeType type)
    {
        EXPECT_EQ (param.getUnits(), units);
        EXPECT_TRUE (param.hasUnits (units)) << units;
        EXPECT_FALSE (param.hasUnits (units + "x")) << units;
        EXPECT_FALSE (param.hasUnits (units.dropLastCharacters (1))) << units;
        EXPECT_EQ (param.getQuantizeType(), type) << units;
    };

    MidiParam source ({ .name = "Time", .range = { 1, 1000 }, .units = "ms", .beatRange = { { 0, 4 } } });
    MidiParam follower ("Follower");
    follower.linkToParam (&source);
    expectUnits (follower, "ms", QuantizeType::unquantised);

    source.setBeatQuant (BeatQuantizations::common);
    expectUnits (follower, "meas", QuantizeType::beat);

    source.setBeatQuant (BeatQuantizations::none);
    follower.setUnits ("samples per beat");
    expectUnits (source, "samples per beat", QuantizeType::unquantised);
    follower.setUnits ("Hz");
    expectUnits (source, "Hz", QuantizeType::unquantised);

    juce::ValueTree scene ("scene");
    source.setBeatQuant (BeatQuantizations::triplets);
    source.saveScene (scene);
    MidiParam loaded ({ .name = "Time", .range = { 1, 1000 }, .units = "ms", .beatRange = { { 0, 4 } } });
    loaded.loadScene (scene);
    expectUnits (loaded, "meas", QuantizeType::beat);

    follower.linkToParam (nullptr);
    EXPECT_TRUE (follower.hasUnits ({}));
    EXPECT_EQ (follower.getQuantizeType(), QuantizeType::unquantised);
}

// The audio thread reads the position from a copy, which must follow the value, the scale and the links as the scale would give it.
TEST (MidiParam, PositionFollowsValueScaleModulationAndLinks)
{
    MidiParam source ({ .name = "Cutoff", .range = { 0, 100 }, .units = "%", .initial = 25 });
    MidiParam follower ("Follower");
    follower.linkToParam (&source);
    EXPECT_EQ (follower.getParamValueProp(), 0.25f);

    ModulationInput input (source, {});
    const std::vector<std::pair<const char*, std::function<void()>>> steps {
        { "value", [&] { follower.setParamValue (60); } },
        { "skew", [&] { source.setSkewFactor (0.4); } },
        { "range", [&] { source.setMaxRange (-50, 150); } },
        { "modulation", [&] { input.setOffset (0.2f), input.commit(); } },
        { "no modulation", [&] { input.setOffset (0), input.commit(); } },
        { "beat block", [&] { source.setBeatQuant (BeatQuantizations::common); } },
        { "unlinked", [&] { follower.linkToParam (nullptr); } },
    };

    for (const auto& [name, step] : steps)
    {
        step();

        for (const auto* param : { &source, &follower })
            EXPECT_EQ (param->getParamValueProp(), param->convertTo0to1 (param->getParamValue())) << name;
    }

    EXPECT_EQ (follower.getParamValueProp(), 0);
}

TEST (MidiParam, AModulatorTellsTheControlsWhenItTurnsASwitchOverButNotAtEachStepOfANumber)
{
    struct : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override { ++numCalls[source]; }
        std::map<juce::ChangeBroadcaster*, int> numCalls;
    } control;

    // Change messages come by one shared timer, all that were asked for at once: once the marker's has come, any other has.
    MidiParam marker ("Marker");
    marker.addChangeListener (&control);

    const auto deliverAllAskedFor = [&]
    {
        const auto before = control.numCalls[&marker];
        marker.setParamValue (marker.getParamValue() > 0.5f ? 0.0f : 1.0f);
        EXPECT_TRUE (waitUntil ([&] { return control.numCalls[&marker] > before; }));
        deliverMessages();
    };

    struct Case
    {
        const char* name;
        ParamSpec spec;
        std::vector<float> offsets; // Each moves the output.
        bool isTold;
    };

    const Case cases[] {
        { "switch", { .name = "Power", .initial = 0, .button = ButtonMode::toggle }, { 1.0f, 0.5f, 1.0f }, true },
        { "momentary switch", { .name = "Hold", .initial = 0, .button = ButtonMode::momentary }, { 1.0f, 0.0001f, 1.0f }, true },
        { "whole number", { .name = "Steps", .range = { 0, 100 }, .whole = true, .initial = 0 }, { 0.02f, 0.03f, 0.04f }, false },
    };

    for (const auto& [name, spec, offsets, isTold] : cases)
    {
        MidiParam param (spec);
        param.addChangeListener (&control);
        ModulationInput input (param, {});

        // The modulation comes into force, which the controls hear of either way.
        input.setOffset (0.0001f), input.commit();
        deliverAllAskedFor();

        for (const auto offset : offsets)
        {
            const auto before = param.getParamValue();
            const auto callsBefore = control.numCalls[&param];
            input.setOffset (offset), input.commit();
            ASSERT_NE (param.getParamValue(), before) << name << " at " << offset;
            deliverAllAskedFor();
            EXPECT_EQ (control.numCalls[&param] > callsBefore, isTold) << name << " at " << offset;
        }

        param.removeChangeListener (&control);
    }

    marker.removeChangeListener (&control);
}

TEST (MidiParam, BadNumbersLeaveAValueInsideTheRange)
{
    const std::pair<float, float> cases[] { { notANumber, 5 }, { infinity, 10 }, { -infinity, 1 }, { 1.0e30f, 10 }, { -7, 1 } };
    const ParamSpec spec { .name = "A", .range = { 1, 10 }, .skew = 0.3, .initial = 5 };

    for (const auto& [bad, expected] : cases)
    {
        MidiParam fromHost (spec), fromState (spec);
        fromHost.setValue (bad);

        const juce::ValueTree child ("A", { { "value", bad }, { "rangeStart", bad }, { "rangeEnd", -7 }, { "beatQuant", 77 } });
        fromState.loadScene (juce::ValueTree ("scene", {}, { child }));

        EXPECT_EQ (fromHost.getParamValue(), expected) << bad;
        EXPECT_EQ (fromState.getParamValue(), expected) << bad;
        EXPECT_EQ (fromState.getCurrentRange(), juce::Range (1.0f, 10.0f)) << bad;
    }
}

TEST (ParamArray, LinksToAnotherLeavingOutEnabled)
{
    ObjectWithParamArray effect, slot (ObjectWithParamArray::Growth::onDemand);
    effect.addParam ({ .name = "intPlugEnabled", .displayName = "Enabled" });
    effect.addParam ({ .name = "Mix" });
    effect.addParam ({ .name = "Freq" });

    EXPECT_EQ (effect.getMidiParam (3), nullptr);
    ASSERT_NE (slot.getMidiParam (39), nullptr);

    slot.linkToOtherParamArray (&effect);
    EXPECT_TRUE (slot.param (1).sharesValueWith (effect.param (2)));
    EXPECT_FALSE (slot.param (2).isEnabled());

    ParamLinkableComponent knob;
    knob.linkTarget = &slot;
    EXPECT_EQ (itemIds (knob.getParamMenu (&effect.param (2)), false), (std::vector { 30000, 30001 }));
    EXPECT_EQ (itemIds (knob.getParamMenu (&effect.param (2)), true), std::vector { 30001 });

    slot.linkToOtherParamArray (nullptr);
    EXPECT_EQ (effect.indexOfParam (slot.param (1)), -1);
}

TEST (ParamArray, SavesByKindAndKeepsNamesakesApart)
{
    const auto valuesAfter = [] (auto&& transfer)
    {
        ObjectWithParamArray from, to;

        for (auto kind : { SaveKind::state, SaveKind::state, SaveKind::session, SaveKind::settings })
        {
            from.addParam ({ .name = "Attack", .range = { 0, 9 }, .initial = from.getNumParams() + 1, .saveKind = kind });
            to.addParam ({ .name = "Attack", .range = { 0, 9 }, .saveKind = kind });
        }

        transfer (from, to, juce::ValueTree ("node"));
        return std::array { to.value (0), to.value (1), to.value (2), to.value (3) };
    };

    using Values = std::array<float, 4>;
    EXPECT_EQ (valuesAfter ([] (auto& a, auto& b, auto node) { a.saveParams (node, false), b.loadParams (node); }),
               (Values { 1, 2, 0, 0 }));
    EXPECT_EQ (valuesAfter ([] (auto& a, auto& b, auto node) { a.saveParams (node, true), b.loadParams (node); }), (Values { 1, 2, 3, 0 }));
    EXPECT_EQ (valuesAfter ([] (auto& a, auto& b, auto node) { a.saveSettings (node), b.loadSettings (node); }), (Values { 0, 0, 0, 4 }));
}

TEST (MidiParamThreads, RelinkingAndDeletingWhileAudioSetsAndReads)
{
    Processor product;
    auto& proxy = product.addParam ({ .name = "Proxy" });
    product.init (true);

    ObjectWithParamArray growing (ObjectWithParamArray::Growth::onDemand);
    ModulationInput input (proxy, {});
    std::atomic<int> numBlocks { 0 };

    std::jthread audio (
        [&] (std::stop_token stop)
        {
            for (juce::Random random; ! stop.stop_requested(); ++numBlocks)
            {
                proxy.updateValue (random.nextFloat());
                input.setOffset (random.nextFloat() - 0.5f);
                input.commit();
                EXPECT_LE (proxy.getParamValue(), 100);

                for (auto* p : growing.getParams())
                    p->getParamValue();
            }
        });

    for (int round = 0; round < 200 || numBlocks < 200; ++round)
    {
        Processor effect;
        effect.addParam ({ .name = "Target", .range = { 0, 100 } });
        effect.init();

        proxy.linkToParam (&effect.param (0));
        proxy.setRange (10, 90);
        growing.getMidiParam (round % 100);
        effect.retireParams();
    }

    MidiParam last ({ .name = "Last", .range = { 50, 60 } });
    proxy.linkToParam (&last);
    audio = {};
    input.disconnect();

    EXPECT_EQ (proxy.getParamValue(), last.getUnmodulatedValue());
}
} // namespace tessarel::test
