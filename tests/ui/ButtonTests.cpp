#include "account/LoginLayout.h"
#include "editors/FilterBandControls.h"
#include "product/TessarelUI.h"
#include "style/StyleSheet.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/GestureLog.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Waiting.h"
#include "ui/CustomMenuItem.h"
#include "ui/FW_Button.h"
#include "ui/FW_ComboBox.h"
#include "ui/FW_IconComboBox.h"
#include "ui/FW_TabButton.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
struct ParamButton : testing::Test
{
    ParamButton()
    {
        button->setSize (80, 30);
        window.emplace (*button);
        mouse.emplace (*button);
    }

    MidiParam freeze { { .name = "Freeze", .button = ButtonMode::toggle } };
    GestureLog log { freeze };
    std::optional<FW_Button> button { &freeze };
    std::optional<TestWindow> window;
    std::optional<Mouse> mouse;
};

TEST_F (ParamButton, AClickTogglesInsideAGestureAndThenCallsBack)
{
    std::vector<float> seen;
    button->onClick = [&] { seen.push_back (freeze.getValue()); };

    mouse->click();
    mouse->click();

    EXPECT_EQ (seen, (std::vector { 1.0f, 0.0f }));
    EXPECT_EQ (log.take(), "(v)(v)");
}

TEST_F (ParamButton, AMomentaryOneIsOnOnlyWhileHeldHoweverThePressEnds)
{
    MessageLog notices;
    button->setAsButton (true);

    for (const auto& interruption :
         std::initializer_list<std::function<void()>> { [] {}, [this] { freeze.mapNextMidi(); }, [this] { button.reset(); } })
    {
        freeze.clearMap();
        mouse->press ({ 10, 10 });
        EXPECT_EQ (freeze.getValue(), 1.0f);

        interruption();
        mouse->release();
        EXPECT_EQ (freeze.getValue(), 0.0f);
        EXPECT_FALSE (freeze.isGesturing());
    }
}

TEST_F (ParamButton, GlowsWhileTheHostAutomatesItUntilItIsTakenOver)
{
    const auto glowsSoon = [this] (bool shouldGlow)
    { return waitUntil ([&] { return (button->getComponentEffect() != nullptr) == shouldGlow; }); };

    freeze.setValue (1);
    EXPECT_TRUE (glowsSoon (true)) << "the host moved it";

    mouse->click();
    EXPECT_TRUE (glowsSoon (false)) << "a click takes it over";

    freeze.setValue (1);
    ASSERT_TRUE (glowsSoon (true));
    freeze.updateValue (0);
    EXPECT_TRUE (glowsSoon (false)) << "so does any move of our own";
}

TEST_F (ParamButton, ARightClickOpensTheLearnMenuOnce)
{
    MessageLog notices;
    mouse->rightClick();

    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 1);
    ASSERT_TRUE (chooseMenuItem ("Add Midi Trigger"));
    EXPECT_TRUE (waitUntil ([this] { return button->getComponentEffect() != nullptr; }));
    EXPECT_EQ (log.take(), "");
}

// The address sanitizer is what would notice a listener left behind.
TEST_F (ParamButton, ItsKeyListenerGoesWithIt)
{
    button->addShortcut (juce::KeyPress ('f'));

    auto second = std::make_unique<FW_Button> (&freeze);
    window->addChildComponent (*second);
    second->addShortcut (juce::KeyPress ('g'));
    second.reset();

    EXPECT_FALSE (pressKey (*window, juce::KeyPress ('g')));
}

// JUCE's Button::paint is where a triggered click's flash ends: a button that drew itself in paint() instead stayed down for good,
// with the timer that should lift it calling back ten times a second.
TEST (OwnButtonDrawing, ComesUpOnceATriggeredClickHasBeenDrawn)
{
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<juce::Button>()>>> kinds {
        { "tab", [] { return std::make_unique<FW_TabButton> ("Presets"); } },
        { "product's tab", [] { return std::make_unique<TessarelUI::TabButton> ("Mix"); } },
        { "channel mode", [] { return std::make_unique<FilterBandControls::ChannelModeButton>(); } },
        { "sign-in tile", [] { return std::make_unique<LoginImageButton> ("Google", juce::Image (juce::Image::ARGB, 8, 8, true)); } },
    };

    for (const auto& [kind, make] : kinds)
    {
        const auto button = make();
        button->setSize (80, 30);
        const TestWindow window (*button); // Its look gives the colours that the buttons draw with.
        button->triggerClick();
        ASSERT_TRUE (waitUntil ([&] { return button->getState() == juce::Button::buttonDown; })) << kind;

        button->createComponentSnapshot (button->getLocalBounds());
        EXPECT_TRUE (waitUntil ([&] { return button->getState() == juce::Button::buttonNormal; })) << kind;
    }
}

TEST (IconComboBox, ItsEntriesAskForAHundredByTwentyFiveWhateverTheirText)
{
    for (const auto* text : { "", "LP", "A band-pass filter of the second order, with a long name" })
    {
        CustomMenuItem item (&StyleSheet::getDefault().lowPassIcon, text);
        int width = 0, height = 0;
        item.getIdealSize (width, height);
        EXPECT_EQ (std::pair (width, height), std::pair (100, 25)) << text;
    }
}

TEST (IconComboBox, ReportsOnlyAPickThatChangesTheSelection)
{
    FW_IconComboBox box ("Shape");
    box.addIconItem (StyleSheet::getDefault().lowPassIcon, -1, "LP");
    box.addIconItem (StyleSheet::getDefault().peakIcon, 7, "Peak");
    box.setSize (80, 24);

    TestWindow window (box);
    ChangeCounter changes (box);
    std::vector<int> picked;
    box.onChange = [&] { picked.push_back (box.getSelectedId()); };

    for (const auto index : { 0, 1, 1, 0 })
    {
        Mouse (box).click();
        ASSERT_TRUE (chooseMenuItem (index));
        deliverMessages();
    }

    Mouse (box).click();
    dismissMenus();

    EXPECT_EQ (picked, (std::vector { 7, 1 }));
    EXPECT_EQ (changes.count, 2);

    box.clear();
    EXPECT_EQ (box.getSelectedId(), 0);
}

TEST (ParamComboBox, KeepsItsSelectionInASceneAndNeverWritesItsParameter)
{
    MidiParam model ("Model");
    juce::Component panel ("Band 1");
    FW_ComboBox box ("Model", &model);
    panel.addChildComponent (box);
    box.addItemList ({ "A", "B", "C" }, 1);
    box.setSelectedItemIndex (2, juce::sendNotificationSync);

    juce::ValueTree scene ("scene");
    box.saveToScene (scene);
    EXPECT_EQ ((int) scene.getChildWithName ("FWcomboboxBand1")["selectedIndex"], 2);

    box.setSelectedItemIndex (0);
    box.loadFromScene (scene);
    EXPECT_EQ (box.getText(), "C");
    EXPECT_EQ (model.getValue(), 0.0f);
}
} // namespace
} // namespace tessarel::test
