#include "style/StyleSheet.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestProcessor.h"
#include "ui/FW_MidiKeyboardComponent.h"
#include "ui/FW_TabButton.h"
#include "ui/MidiLearnerUI.h"
#include "ui/ParameterEditor.h"
#include "ui/Tooltips.h"
#include "ui/TriggerButton.h"
#include "ui/XY.h"

#include <gmock/gmock.h>

// Widgets that are there for editors to come: the pad, the learn panels, tabs and triggers, tooltips and the keyboard.

namespace tessarel::test
{
namespace
{
using testing::ElementsAre;

struct Toolkit : testing::Test
{
    void show (juce::Component& view, int width, int height)
    {
        view.setSize (width, height);
        window.emplace (view);
    }

    void picture (const juce::String& name) { savePicture (renderToImage (*window, 2), name); }

    juce::SharedResourcePointer<MySharedData> sharedData;
    MessageLog messages;
    std::unique_ptr<MidiParam> param = std::make_unique<MidiParam> (ParamSpec { .name = "Cutoff", .range = { 0, 100 } });
    std::optional<TestWindow> window;
};

struct Keyboard : Toolkit,
                  juce::MidiKeyboardState::Listener
{
    struct Piano : FW_MidiKeyboardComponent
    {
        using FW_MidiKeyboardComponent::FW_MidiKeyboardComponent;
        bool isKeyHeld (const juce::KeyPress& key) const override { return key.getKeyCode() == heldKey; }
        int heldKey = 0;
    };

    Keyboard() { state.addListener (this); }

    void handleNoteOn (juce::MidiKeyboardState*, int, int note, float velocity) override
    {
        events.push_back (("on " + juce::String (note) + " at " + juce::String (velocity, 2)).toStdString());
    }

    void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override { events.push_back ("off " + std::to_string (note)); }

    std::vector<std::string> events;
    juce::MidiKeyboardState state;
    Piano piano { state, Piano::horizontal };
};
} // namespace

TEST_F (Toolkit, ThePadMovesItsParametersOrAChainsAndOutlivesThem)
{
    XY pad;
    show (pad, 200, 200);
    Mouse mouse (pad);

    mouse.drag ({ 8, 100 }, { 170, 50 });
    EXPECT_FLOAT_EQ (pad.getXParam()->getValue(), 0.75f);
    EXPECT_FLOAT_EQ (pad.getYParam()->getValue(), 0.75f);
    ASSERT_TRUE (waitUntil ([&] { return findChild<FW_Slider> (pad)->getAlpha() == 1; }));
    picture ("xy");

    auto master = std::make_unique<TestProcessor>();
    master->setAsMasterProcessor (true);
    pad.setFXRef (new EffectsReferencer (master->getEffectsHost()));

    mouse.press ({ 70, 100 });
    EXPECT_TRUE (pad.pressed.getValue());
    EXPECT_FLOAT_EQ (master->getEffectsHost()->value (0), 0.25f);
    EXPECT_FLOAT_EQ (master->getEffectsHost()->value (1), 0.5f);

    master.reset();
    mouse.moveTo ({ 100, 20 });
    mouse.release();
    EXPECT_EQ (pad.getXParam(), nullptr);
    renderToImage (pad);
}

TEST_F (Toolkit, TheParameterEditorLearnsFromItsMonitorAndNarrowsTheRange)
{
    using Message = juce::MidiMessage;

    for (const auto& message : { Message::controllerEvent (1, 7, 64), Message::controllerEvent (1, 39, 1), Message::pitchWheel (1, 0) })
        sharedData->recentMidi.add (message.getRawData(), message.getRawDataSize());

    ParameterEditor editor (param.get());
    window.emplace (editor);
    Mouse mouse (editor);

    const auto learnRow = [&] (int row)
    {
        mouse.click ({ 50, 130 + 20 * row });
        mouse.click ({ 40, 110 });
    };

    learnRow (0);
    EXPECT_FALSE (param->isMappedToMidi()) << "the pitch wheel";

    learnRow (2);
    learnRow (1);
    mouse.click ({ 300, 150 });

    const auto learnt = param->getMappedMessages();
    ASSERT_EQ (learnt.size(), 2);
    EXPECT_EQ (std::pair (learnt[0].number, learnt[0].isFine), std::pair (7, false));
    EXPECT_EQ (std::pair (learnt[1].number, learnt[1].isFine), std::pair (39, true));

    auto& slider = *findChild<juce::Slider> (editor);
    slider.setMaxValue (80, juce::sendNotificationSync);
    EXPECT_EQ (param->getCurrentRange().getEnd(), 100) << "moved by code";

    Mouse (slider).drag ({ int (slider.getPositionOfValue (0)), 10 }, { int (slider.getPositionOfValue (30)), 10 });
    EXPECT_NEAR (param->getCurrentRange().getStart(), 30, 2);
    EXPECT_NEAR (param->getCurrentRange().getEnd(), 80, 0.01);
    picture ("parameter-editor");

    param.reset();
    learnRow (1);
    mouse.click ({ 300, 130 });
    renderToImage (editor);
}

TEST_F (Toolkit, TheLearnPanelLearnsAndClears)
{
    MidiLearnerUI panel (param.get());
    show (panel, 220, 50);
    Mouse mouse (panel);

    mouse.click ({ 20, 10 });
    EXPECT_EQ (panel.getStatusText(), "Learning");

    const auto message = juce::MidiMessage::controllerEvent (2, 74, 127);
    param->processMidi (juce::MidiBuffer (message));
    EXPECT_EQ (panel.getStatusText(), MidiMessageParsed (message).getDescription());
    picture ("learn-panel");

    mouse.click ({ 20, 40 });
    EXPECT_EQ (panel.getStatusText(), "not mapped");

    param.reset();
    mouse.click ({ 20, 10 });
    EXPECT_EQ (panel.getStatusText(), "");
}

TEST_F (Toolkit, OnlyATriggersLeftHalfPressesItsParameter)
{
    MidiParam hold (ParamSpec { .name = "Hold", .button = ButtonMode::toggle });
    TriggerButton trigger (&hold);
    auto numClicks = 0;

    trigger.onClick = [&] { ++numClicks; };
    trigger.isActive = trigger.isTriggered = [&] { return hold.getParamValue() != 0; };
    show (trigger, 90, 30);

    Mouse (trigger).click ({ 70, 15 });
    EXPECT_EQ (std::pair (hold.getParamValue(), numClicks), std::pair (0.0f, 1));
    const auto atRest = renderToImage (trigger);

    Mouse (trigger).click ({ 20, 15 });
    EXPECT_EQ (hold.getParamValue(), 1);
    EXPECT_GT (countDifferentPixels (renderToImage (trigger), atRest), 500);
    picture ("trigger");
}

TEST_F (Toolkit, ASelectedTabIsOpenAtTheBottom)
{
    juce::Component strip;
    FW_TabButton first ("Presets", StyleSheet::getDefault().starIcon.getPath(), juce::Colours::gold), second ("Samples");

    for (int x = 0; auto* tab : { &first, &second })
    {
        tab->setClickingTogglesState (true);
        tab->setRadioGroupId (1);
        tab->setBounds (std::exchange (x, 100), 0, 100, 24);
        strip.addAndMakeVisible (tab);
    }

    show (strip, 200, 24);
    Mouse (first).click();
    picture ("tabs");

    const auto image = renderToImage (strip);
    const auto isEdge = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha() > 200; };
    EXPECT_TRUE (isEdge (50, 0) && ! isEdge (50, 23));
    EXPECT_TRUE (isEdge (150, 23) && ! isEdge (150, 0));
}

TEST_F (Toolkit, ATooltipFollowsItsSliderAndHelpFollowsTheFocus)
{
    juce::Component view;
    Tooltip tooltip;
    HelpWindow help;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    juce::TextButton plain ("Plain");

    slider.setName ("Gain");
    slider.setRange (0, 1, 0.5);
    slider.setTooltip ("How loud the signal leaves the effect, after everything else.");
    slider.setWantsKeyboardFocus (true);
    slider.addListener (&tooltip);

    slider.setBounds (10, 10, 200, 20);
    plain.setBounds (220, 10, 60, 20);
    help.setBounds (0, 100, 300, 50);

    for (auto* child : std::initializer_list<juce::Component*> { &slider, &plain, &help })
        view.addAndMakeVisible (child);

    view.addChildComponent (tooltip);
    show (view, 300, 150);

    Mouse (slider).click();
    ASSERT_TRUE (waitUntil ([&] { return tooltip.isVisible() && juce::Process::isForegroundProcess(); }));
    EXPECT_EQ (tooltip.getText(), "Gain: 0.50");
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle (10, 34, 170, 50));

    for (auto* focused : std::initializer_list<juce::Component*> { &plain, &slider, &plain })
    {
        focused->grabKeyboardFocus();
        deliverMessages();
    }

    EXPECT_EQ (help.getText(), slider.getTooltip());
    picture ("tooltips");
}

//==============================================================================
TEST_F (Keyboard, PlaysTheKeyUnderThePointerLouderTowardsItsFront)
{
    show (piano, 400, 100);
    EXPECT_EQ (piano.getKeyPosition (60, 16), juce::Range (560, 576));
    EXPECT_EQ (piano.getKeyPosition (61, 16), juce::Range (569, 580));

    const auto x = piano.getKeyStartPosition (60) + 12;
    Mouse mouse (piano);
    mouse.press ({ x, 35 });
    mouse.moveTo ({ x, 80 });
    picture ("keyboard");
    mouse.release();

    EXPECT_THAT (events, ElementsAre ("on 61 at 0.50", "off 61", "on 60 at 0.80", "off 60"));
}

TEST_F (Keyboard, StandsUprightEitherWay)
{
    piano.setAvailableRange (60, 83);
    show (piano, 100, 240);

    for (const auto& [orientation, onLowestKey] :
         { std::pair (Piano::keysPointingLeft, juce::Point (10, 4)), { Piano::keysPointingRight, { 90, 236 } } })
    {
        piano.setOrientation (orientation);
        Mouse (piano).click (onLowestKey);

        EXPECT_THAT (std::exchange (events, {}), ElementsAre ("on 60 at 0.90", "off 60"));
        EXPECT_FALSE (findChild<juce::Button> (piano)->isVisible()) << "all keys fit";
        picture ("keyboard-upright-" + juce::String (orientation));
    }
}

TEST_F (Keyboard, ScrollsByOctavesAsFarAsItsLastKey)
{
    show (piano, 400, 60);
    piano.setLowestVisibleKey (50);

    for (const auto& [x, lowest] : { std::pair (5, 48), { 5, 36 }, { 395, 48 } })
    {
        Mouse (piano).click ({ x, 30 });
        EXPECT_EQ (piano.getLowestVisibleKey(), lowest);
    }

    piano.setLowestVisibleKey (127);
    EXPECT_NEAR (piano.getKeyPos (127).getEnd(), 400 - 12 - 8, 8);
}

TEST_F (Keyboard, PlaysFromComputerKeysAndLeavesNoNoteHanging)
{
    piano.heldKey = 'a';
    EXPECT_TRUE (piano.keyStateChanged (true));
    EXPECT_FALSE (piano.keyStateChanged (true));

    piano.heldKey = ';';
    piano.keyStateChanged (true);
    piano.setMidiChannel (2);

    EXPECT_THAT (events, ElementsAre ("on 72 at 1.00", "off 72", "on 88 at 1.00", "off 88"));
}
} // namespace tessarel::test
