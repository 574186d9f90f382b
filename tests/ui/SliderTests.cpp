#include "tests/support/GestureLog.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestProcessor.h"
#include "tools/rig/Source.h"
#include "ui/FW_Slider.h"
#include "ui/ParamMenu.h"
#include "web/ServiceSettings.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Keys = juce::ModifierKeys;

struct Layout final : juce::Component,
                      ModLinkHost
{
    std::unique_ptr<juce::Component> createModLinkViewer (MidiParam& param) override
    {
        auto created = std::make_unique<juce::Component> (param.getName());
        created->setSize (100, 50);
        viewer = created.get();
        return created;
    }

    ~Layout() override { viewer.deleteAndZero(); }

    SafePointer<juce::Component> viewer;
};

struct Knob : testing::Test
{
    Knob()
    {
        layout.setSize (400, 400);
        layout.addAndMakeVisible (knob);
        knob.setBounds (50, 320, 60, 70);
        window.emplace (layout);
    }

    MidiParam& rebind (const ParamSpec& spec)
    {
        knob.setMidiParam (&other.emplace (spec));
        return *knob.getMidiParam();
    }

    void type (const juce::String& text)
    {
        mouse().doubleClick();
        ASSERT_TRUE (knob.getLabel().isBeingEdited());
        pressKey (knob, juce::KeyPress (juce::KeyPress::deleteKey));
        typeText (knob, text);
        pressKey (knob, juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_FALSE (knob.getLabel().isBeingEdited());
    }

    Mouse mouse() { return Mouse (knob); }

    juce::SharedResourcePointer<MySharedData> sharedData;
    MidiParam level { { .name = "Level", .range = { 0, 100 }, .units = "%", .reset = 50 } };
    std::optional<MidiParam> other;
    GestureLog log { level };
    Layout layout;
    FW_Slider knob { &level };
    std::optional<TestWindow> window;
};

TEST_F (Knob, ThreeHundredPixelsCoverTheRangeInOneGesture)
{
    const struct
    {
        juce::Point<int> offset;
        int keys;
        float expected;
    } drags[] { { { 300, 0 }, 0, 1.0f }, { { 150, -150 }, 0, 1.0f }, { { 0, -75 }, 0, 0.25f }, { { 300, 0 }, Keys::shiftModifier, 0.1f } };

    for (const auto& [offset, keys, expected] : drags)
    {
        level.setParamValue (0);
        log.take();
        mouse().drag ({ 30, 30 }, offset.translated (30, 30), keys);

        EXPECT_NEAR (level.getValue(), expected, 1.0e-5f);
        EXPECT_EQ (log.take(), "(v)");
        EXPECT_EQ (juce::Desktop::getMousePosition(), knob.localPointToGlobal (juce::Point (30, 30)));
    }
}

TEST_F (Knob, BarsAndFadersJumpToTheClick)
{
    knob.setBounds (0, 0, 200, 20);
    mouse().click ({ 50, 10 });
    EXPECT_FLOAT_EQ (level.getValue(), 0.25f);

    knob.setBounds (0, 0, 20, 200);
    mouse().click ({ 10, 50 });
    EXPECT_FLOAT_EQ (level.getValue(), 0.75f);

    knob.forceRotary = true;
    mouse().click ({ 10, 150 });
    EXPECT_FLOAT_EQ (level.getValue(), 0.75f);

    knob.sliderStyle = juce::Slider::LinearVertical;
    mouse().click ({ 10, 100 });
    EXPECT_FLOAT_EQ (level.getValue(), 0.5f);

    // The thumb runs from the left edge, w - 2 wide, so the last column stays empty.
    knob.forceRotary = false;
    knob.setBounds (0, 0, 40, 120);
    const auto fader = renderToImage (knob);
    const auto inkIn = [&] (int x) { return boundsOfPixels (fader.getClippedImage ({ x, 0, 1, fader.getHeight() })); };
    EXPECT_FALSE (inkIn (0).isEmpty());
    EXPECT_TRUE (inkIn (fader.getWidth() - 1).isEmpty());
}

// A view may keep a knob that its layout gives no room, and it may come to be drawn as a knob after it was placed. Its label shows
// nothing and stays within it, wherever the label was laid out last: a view laid out again finds everything where it was.
TEST_F (Knob, ALabelStaysWithinAKnobThatHasNoRoom)
{
    for (const auto isRotary : { false, true })
        for (const auto room : { juce::Rectangle (0, 0), juce::Rectangle (0, 30), juce::Rectangle (40, 0) })
        {
            knob.forceRotary = isRotary;
            knob.setBounds (room.withPosition (50, 320));
            knob.refreshUI();

            EXPECT_TRUE (knob.getLocalBounds().contains (knob.getLabel().getBounds()))
                << "rotary " << isRotary << ", room " << room.toString() << ": label at " << knob.getLabel().getBounds().toString();
        }
}

TEST_F (Knob, AResetIsOneGestureAndTheDragAfterItDoesNothing)
{
    mouse().drag ({ 30, 30 }, { 60, 30 }, Keys::altModifier);

    EXPECT_FLOAT_EQ (level.getParamValue(), 50.0f);
    EXPECT_EQ (log.take(), "(v)");
}

TEST_F (Knob, APressChangesNothingInLinkModeWhileLearningOrWhenDisabled)
{
    MessageLog notices;
    const auto drag = [this] { mouse().drag ({ 30, 30 }, { 200, 30 }); };

    sharedData->linkMode = true;
    drag();
    EXPECT_EQ (sharedData->lastTouchedParam, &level);
    sharedData->linkMode = false;

    level.mapNextMidi();
    drag();
    level.clearMap();

    knob.setEnabledByView (false);
    renderToImage (knob);
    drag();
    knob.setEnabledByView (true);

    level.setEnabled (false);
    drag();

    EXPECT_EQ (level.getValue(), 0.0f);
    EXPECT_EQ (log.take(), "");
    EXPECT_TRUE (waitUntil ([this] { return knob.getAlpha() < 0.6f; }));
}

TEST_F (Knob, IsUsableExactlyWhileItsParameterIsEnabledAndItsViewLetsIt)
{
    const auto usableAfterAPaint = [this]
    {
        renderToImage (knob);
        return knob.isEnabled();
    };

    // Whatever was done to the component, the parameter decides at the next paint.
    knob.setEnabled (false);
    EXPECT_TRUE (usableAfterAPaint());

    level.setEnabled (false);
    EXPECT_TRUE (waitUntil ([this] { return ! knob.isEnabled(); }));
    knob.setEnabled (true);
    EXPECT_FALSE (usableAfterAPaint());

    // A view may switch it off too, but not on against its parameter.
    knob.setEnabledByView (true);
    EXPECT_FALSE (usableAfterAPaint());
    level.setEnabled (true);
    EXPECT_TRUE (waitUntil ([this] { return knob.isEnabled(); }));

    knob.setEnabledByView (false);
    level.setEnabled (false);
    level.setEnabled (true);
    settleMessages();
    EXPECT_FALSE (knob.isEnabled());
    EXPECT_FALSE (usableAfterAPaint());
    knob.setEnabledByView (true);
    EXPECT_TRUE (usableAfterAPaint());
}

TEST_F (Knob, AGestureEndsWhenTheKnobIsReboundOrLosesTheFocus)
{
    auto pointer = mouse();
    pointer.press ({ 30, 30 });
    ASSERT_TRUE (level.isGesturing());
    knob.giveAwayKeyboardFocus();
    EXPECT_FALSE (level.isGesturing());
    pointer.release();

    pointer.press ({ 30, 30 });
    rebind ({ .name = "Other" });
    EXPECT_FALSE (level.isGesturing());

    other.reset();
    pointer.moveTo ({ 90, 30 });
    pointer.release();
    pointer.click();
    EXPECT_EQ (knob.getMidiParam(), nullptr);
    EXPECT_FALSE (boundsOfPixels (renderToImage (knob)).isEmpty());
}

TEST_F (Knob, ATwoStateParameterTogglesAndIgnoresDrags)
{
    auto& power = rebind ({ .name = "Power", .button = ButtonMode::toggle });
    const auto off = renderToImage (knob);

    mouse().drag ({ 30, 30 }, { 0, 69 });
    EXPECT_EQ (power.getValue(), 1.0f);
    EXPECT_GT (countDifferentPixels (off, renderToImage (knob)), 0);

    mouse().click();
    EXPECT_EQ (power.getValue(), 0.0f);
}

TEST_F (Knob, TakesTypedNumbersOnly)
{
    type ("42.5");
    EXPECT_EQ (level.getParamValue(), 42.5f);

    for (const auto* rubbish : { "12a", "", "-" })
    {
        type (rubbish);
        EXPECT_EQ (level.getParamValue(), 42.5f) << rubbish;
    }

    EXPECT_TRUE (waitUntil ([this] { return knob.getLabel().getText() == "Level"; }));
}

TEST_F (Knob, TakesARatioByItsLeftHandNumber)
{
    auto& ratio = rebind ({ .name = "Ratio", .prefix = ":1" });

    type ("4");
    EXPECT_EQ (ratio.getParamValue(), 0.75f);

    type ("0");
    mouse().doubleClick();
    pressKey (knob, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (ratio.getParamValue(), 0.75f);
}

TEST_F (Knob, TheCaptionShowsAChangeAndThenTheNameAgain)
{
    level.setParamValue (30);
    EXPECT_TRUE (waitUntil ([this] { return knob.getLabel().getText() == "30 %"; }));

    knob.setName ("Amount");
    knob.refreshLabel();
    EXPECT_TRUE (waitUntil ([this] { return knob.getLabel().getText() == "Amount"; }));
}

TEST_F (Knob, AClickOffersTheValueNames)
{
    const auto choose = [this] (const ParamSpec& spec, const char* name)
    {
        auto& param = rebind (spec);
        mouse().click();
        EXPECT_EQ (openMenuItems(), spec.valueNames);
        EXPECT_TRUE (chooseMenuItem (name));
        return param.getParamValue();
    };

    EXPECT_EQ (choose ({ .name = "Mode", .range = { 0, 3 }, .whole = true, .valueNames = { "A", "B", "C", "D" } }, "C"), 2.0f);
    EXPECT_EQ (choose ({ .name = "Only", .initial = 1, .valueNames = { "Only" } }, "Only"), 0.0f);
    EXPECT_EQ (choose ({ .name = "Rate", .range = { 0, 4 }, .valueNames = { "1/8", "4" }, .valueNamesAreNumbers = true }, "1/8"), 0.125f);

    mouse().rightClick();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);
    EXPECT_EQ (openMenuItems(), juce::StringArray ("Learn", "Mods", "Invert"));
    dismissMenus();
}

TEST_F (Knob, TheMenuQuantisesInvertsAndLearns)
{
    MessageLog notices;
    auto& pitch = rebind ({ .name = "Pitch", .beatRange = { { 0.1f, 4 } }, .pitchRange = { { 0, 127 } }, .pitchHasKey = true });

    mouse().rightClick();
    EXPECT_EQ (openMenuItems(), juce::StringArray ("Learn", "Beat Quantization", "Pitch Quantization", "Base Key", "Mods", "Invert"));
    savePicture (renderToImage (*juce::Component::getCurrentlyModalComponent(), 2.0f), "parameter-menu");
    ASSERT_TRUE (chooseMenuItem ("Pitch Quantization") && chooseMenuItem ("major"));
    EXPECT_EQ (pitch.getParam()->getPitchQuant(), 2741);

    mouse().rightClick();
    ASSERT_TRUE (chooseMenuItem ("Base Key") && chooseMenuItem ("Eb"));
    EXPECT_EQ (pitch.getParam()->getQKey(), 3);

    mouse().rightClick();
    ASSERT_TRUE (chooseMenuItem ("Beat Quantization") && chooseMenuItem ("triplets"));
    EXPECT_EQ (pitch.getParam()->getBeatQuant(), BeatQuantizations::triplets);

    mouse().rightClick();
    ASSERT_TRUE (chooseMenuItem ("Invert"));
    EXPECT_TRUE (pitch.isInverted());

    mouse().rightClick();
    ASSERT_TRUE (chooseMenuItem ("Learn") && chooseMenuItem ("Add Keyboard Trigger"));
    EXPECT_TRUE (pitch.isKeyLearnEnabled());
}

TEST_F (Knob, LearntMessagesInTheMenuCannotBeChosen)
{
    for (int controller = 1; controller <= 10; ++controller)
        level.mapMidiCommand (MidiMessageParsed (juce::MidiMessage::controllerEvent (1, controller, 0)));

    const auto menu = getMidiParamMenu (&level, false);
    int numLearnt = 0;

    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
    {
        if (const auto& item = items.getItem(); item.colour == juce::Colours::green)
        {
            EXPECT_FALSE (item.isEnabled) << item.text;
            ++numLearnt;
        }
    }

    EXPECT_EQ (numLearnt, 10);
}

TEST_F (Knob, OnlyAListedAddressSeesTheInnerState)
{
    setServiceSettings ({ .administrators = { "", "admin@example.com" } });

    for (const auto& [email, isAdmin] : { std::pair { "not.admin@example.com", false }, { "Admin@Example.com", true } })
    {
        sharedData->update_FW_UserData ({ "user", { { "id", 1 }, { "email", email } } });
        mouse().rightClick();
        EXPECT_EQ (openMenuItems().contains ("DEBUG Param"), isAdmin) << email;
        dismissMenus();
    }
}

TEST_F (Knob, TheMenuLinksToAnotherParameter)
{
    TestProcessor processor;
    auto& macro = rebind ({ .name = "Macro" });
    knob.linkTarget = &processor;

    mouse().rightClick();
    ASSERT_TRUE (chooseMenuItem ("Parameter") && chooseMenuItem ("Level"));

    EXPECT_TRUE (macro.sharesValueWith (processor.param (TestProcessor::level)));
    EXPECT_EQ (knob.getName(), "Level");
}

TEST_F (Knob, ACommandClickOpensTheLinkViewerBelowIt)
{
    mouse().click (Keys::commandModifier);

    ASSERT_NE (layout.viewer, nullptr);
    EXPECT_TRUE (layout.viewer->isOnDesktop());
    EXPECT_EQ (layout.viewer->getName(), "Level");
    EXPECT_EQ (layout.viewer->getScreenPosition(), knob.localPointToGlobal (juce::Point (30 - 50, 70 + 2)));
    EXPECT_EQ (log.take(), "");
}

//==============================================================================
TEST_F (Knob, IsDrawnInItsAreaAndTurnsWithTheValue)
{
    knob.setSize (40, 40);
    knob.hideLabels();

    const auto pictureAt = [this] (float position)
    {
        level.updateValue (position);
        return renderToImage (knob);
    };

    const auto low = pictureAt (0.0f), middle = pictureAt (0.5f), high = pictureAt (1.0f);
    const auto drawn = boundsOfPixels (high);

    EXPECT_EQ (drawn.withHeight (22), juce::Rectangle (9, 4, 22, 22));
    EXPECT_LE (drawn.getHeight(), 22);
    EXPECT_GT (countDifferentPixels (low, middle), 20);
    EXPECT_GT (countDifferentPixels (middle, high), 20);

    knob.setSize (26, 26);
    EXPECT_TRUE (boundsOfPixels (renderToImage (knob)).isEmpty());
}

TEST_F (Knob, TakesItsParametersHueAtAnySize)
{
    knob.hideLabels();

    for (const auto size : { 60, 300 })
    {
        for (const auto colour : { juce::Colours::red, juce::Colours::cyan })
        {
            knob.setSize (size, size);
            level.getParam()->setColor (colour);

            const auto cap = renderToImage (knob).getPixelAt (size * 6 / 10, size / 2);
            EXPECT_TRUE (cap.isOpaque()) << size;
            EXPECT_LT (hueDistance (cap, colour), 0.02f) << size;
            EXPECT_GT (cap.getSaturation(), 0.8f) << size;
        }
    }
}

TEST_F (Knob, KeepsItsLayersWhileHovered)
{
    level.getParam()->setColor (juce::Colours::orange);
    renderToImage (knob);
    const auto numRenders = knob.getArtwork().getNumRenders();

    mouse().moveTo ({ 30, 30 });
    ASSERT_TRUE (knob.isMouseOver());
    renderToImage (knob);
    renderToImage (knob);

    EXPECT_EQ (knob.getArtwork().getNumRenders(), numRenders);
}
} // namespace
} // namespace tessarel::test
