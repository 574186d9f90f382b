#include "params/ObjectWithParamArray.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Midi = juce::MidiMessage;

/** Returns the real value afterwards. */
float play (MidiParam& param, std::initializer_list<Midi> messages)
{
    juce::MidiBuffer buffer;

    for (const auto& message : messages)
        buffer.addEvent (message, 0);

    param.processMidi (buffer);
    return param.getParamValue();
}

/** Teaches one parameter, and returns another that has loaded its settings. */
std::unique_ptr<MidiParam> learnAndReload (const ParamSpec& spec, const std::function<void (MidiParam&)>& teach)
{
    MidiParam taught (spec);
    teach (taught);

    juce::ValueTree settings ("settings");
    taught.saveSettings (settings);
    taught.saveSettings (settings);

    auto reloaded = std::make_unique<MidiParam> (spec);
    reloaded->loadSettings (settings);
    return reloaded;
}

auto learning (Midi message)
{
    return [message] (MidiParam& param)
    {
        param.mapNextMidi();
        play (param, { Midi::midiClock(), Midi::allNotesOff (1), Midi::noteOff (1, 1), message });
        EXPECT_FALSE (param.isMidiLearnEnabled());
    };
}
} // namespace

TEST (MidiLearn, AControllerSetsTheValue)
{
    const auto param = learnAndReload ({ .name = "A", .range = { 0, 127 } }, learning (Midi::controllerEvent (2, 7, 1)));
    ASSERT_EQ (param->getMappedMessages().size(), 1);

    EXPECT_FLOAT_EQ (play (*param, { Midi::controllerEvent (2, 7, 100) }), 100);
    EXPECT_FLOAT_EQ (play (*param, { Midi::controllerEvent (1, 7, 5), Midi::controllerEvent (2, 8, 5), Midi::noteOn (2, 7, 1.0f) }), 100);

    param->setInverted (true);
    EXPECT_EQ (play (*param, { Midi::controllerEvent (2, 7, 127) }), 0);

    param->clearMap();
    EXPECT_EQ (play (*param, { Midi::controllerEvent (2, 7, 0) }), 0);
}

TEST (MidiLearn, APairOfControllersGivesFourteenBits)
{
    const auto param = learnAndReload ({ .name = "A", .range = { 0, 16383 } },
                                       [] (MidiParam& p)
                                       {
                                           const MidiMessageParsed fine (Midi::controllerEvent (1, 33, 0));
                                           p.mapMidiCommand (MidiMessageParsed (Midi::controllerEvent (1, 1, 0)));
                                           p.mapMidiCommand (fine);
                                           p.setAsFineMessage (fine, true);
                                       });

    EXPECT_NEAR (play (*param, { Midi::controllerEvent (1, 1, 100), Midi::controllerEvent (1, 33, 5) }), 12805, 0.01);
    EXPECT_NEAR (play (*param, { Midi::controllerEvent (1, 33, 6) }), 12806, 0.01);
}

TEST (MidiLearn, ThePitchWheelRestsInTheMiddle)
{
    const auto param = learnAndReload ({ .name = "A", .range = { -2, 2 } }, learning (Midi::pitchWheel (1, 9000)));

    EXPECT_EQ (play (*param, { Midi::pitchWheel (1, 16383) }), 2);
    EXPECT_EQ (play (*param, { Midi::pitchWheel (1, 8192) }), 0);
    EXPECT_EQ (play (*param, { Midi::pitchWheel (1, 0) }), -2);
}

TEST (MidiLearn, ButtonsToggleOrHold)
{
    const auto on = Midi::noteOn (1, 60, 0.1f), off = Midi::noteOff (1, 60);
    const auto pedal = [] (int value) { return Midi::controllerEvent (1, 64, value); };

    const struct
    {
        ButtonMode mode;
        std::vector<Midi> messages;
        std::vector<float> values;
    } cases[] {
        { ButtonMode::toggle, { on, off, on, off }, { 1, 1, 0, 0 } },
        { ButtonMode::momentary, { on, off, on, Midi::noteOn (1, 60, 0.0f) }, { 1, 0, 1, 0 } },
        { ButtonMode::toggle, { pedal (70), pedal (90), pedal (0), pedal (127), pedal (127) }, { 1, 1, 1, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        const auto param = learnAndReload ({ .name = "A", .button = c.mode }, learning (c.messages.front()));
        std::vector<float> values;

        for (const auto& message : c.messages)
            values.push_back (play (*param, { message }));

        EXPECT_EQ (values, c.values);
    }
}

TEST (MidiLearn, AKeyActsOncePerPressAndOnlyIfItWasHeld)
{
    const juce::KeyPress key ('k');

    const auto teach = [&] (MidiParam& p)
    {
        p.enableKeyLearn();
        EXPECT_TRUE (p.handleKeyPress (key, true));
    };

    const auto held = learnAndReload ({ .name = "A", .initial = 1, .button = ButtonMode::momentary }, teach);
    EXPECT_FALSE (held->handleKeyPress (key, false));
    EXPECT_FALSE (held->handleKeyPress (juce::KeyPress ('j'), true));
    EXPECT_EQ (held->getParamValue(), 1);

    held->handleKeyPress (key, true);
    held->handleKeyPress (key, false);
    EXPECT_EQ (held->getParamValue(), 0);

    const auto toggled = learnAndReload ({ .name = "A", .button = ButtonMode::toggle }, teach);
    toggled->handleKeyPress (key, true);
    toggled->handleKeyPress (key, true);
    toggled->handleKeyPress (key, false);
    EXPECT_EQ (toggled->getParamValue(), 1);
}

TEST (MidiLearn, ItsMenuOffersTheTriggersAndShowsTheKeyAndTheMessagesNewestFirst)
{
    MidiParam param ({ .name = "A" });
    param.enableKeyLearn();
    param.handleKeyPress (juce::KeyPress ('q'), true);

    for (const auto& message : { Midi::controllerEvent (1, 7, 0), Midi::noteOn (2, 60, 0.5f) })
        learning (message) (param);

    juce::StringArray items;
    const auto menu = param.getMidiLearnMenu();

    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
    {
        const auto& entry = item.getItem();
        const auto colour = entry.colour == juce::Colours::cyan ? " cyan" : entry.colour == juce::Colours::green ? " green" : "";
        items.add (entry.isSectionHeader ? "[" + entry.text + "]"
                                         : juce::String (entry.itemID) + colour + (entry.itemID == 9999 && ! entry.isEnabled ? " off" : "")
                                               + (entry.itemID > 1000 || entry.itemID < 10 ? "" : " " + entry.text));
    }

    EXPECT_EQ (items.joinIntoString (", "), "221 Add Midi Trigger, 223 Add Keyboard Trigger, 222 Clear Triggers, [Keyboard Shortcut:], "
                                            "9999 cyan off, [Mapped MIDI:], 4 green, 3 green");
}

TEST (MidiLearn, AFollowerLearnsOnItsMaster)
{
    struct Primary : ObjectWithParamArray
    {
        Primary() { setParamsPrimary (true); }
    } product;

    MidiParam follower ({ .name = "Freeze", .button = ButtonMode::toggle });
    auto& master = product.addLink (follower);
    const auto note = Midi::noteOn (1, 60, 0.5f);

    follower.mapNextMidi();
    play (follower, { note });
    EXPECT_EQ (play (master, { note }), 1);
    EXPECT_TRUE (follower.isMappedToMidi());

    follower.clearMap();
    EXPECT_FALSE (master.isMappedToMidi());
}
} // namespace tessarel::test
