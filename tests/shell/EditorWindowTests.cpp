#include "host/EffectsHost.h"
#include "shell/AP_Editor.h"
#include "shell/ColorShifter.h"
#include "shell/EffectSelector.h"
#include "style/StyleSheet.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "ui/Screen.h"
#include "ui/SettingsWindow.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
juce::Point<int> sizeOf (const juce::Component& component)
{
    return { component.getWidth(), component.getHeight() };
}

struct EditorWindow : testing::Test
{
    AP_Editor& open (InternalPlugin& processor, int viewWidth = 600, int viewHeight = 400, bool isCompact = false)
    {
        auto view = std::make_unique<juce::Component>();
        view->setSize (viewWidth, viewHeight);
        view->getProperties().set ("miniview", isCompact);

        close();
        editor = std::make_unique<AP_Editor> (view.release(), processor);
        window = std::make_unique<TestWindow> (*editor);
        window->setSize (1200, 1000);
        return *editor;
    }

    void close()
    {
        window.reset();
        editor.reset();
    }

    void click (const juce::String& name)
    {
        Mouse (*findChild (*editor, name)).click();
        deliverMessages();
    }

    TestProcessor master { TestProcessor::master };
    std::unique_ptr<AP_Editor> editor;
    std::unique_ptr<TestWindow> window;
};
} // namespace

TEST_F (EditorWindow, TheBarOpensThePresetAndAccountPanels)
{
    const auto closePanel = []
    {
        auto* screen = findWindow<Screen>();
        const auto title = screen != nullptr ? screen->getContent()->getTitle() : juce::String();

        SettingsWindow::closeAllSettingsWindows();
        deliverMessages();
        return title;
    };

    auto& bar = open (master).layout;

    click ("browse presets");
    EXPECT_EQ (closePanel(), "Test Processor Presets");
    click ("save program");
    EXPECT_EQ (closePanel(), "Save Preset");
    bar.launchAccountUI();
    EXPECT_EQ (closePanel(), "My Account");
}

TEST_F (EditorWindow, TheAudioAndMidiPanelGoesByItsTitleOnTheDesktop)
{
    open (master);
    click ("menu");
    ASSERT_TRUE (chooseMenuItem ("Audio & Midi"));

    // The display server has the name once the program's own connection to it has flushed.
    const auto isListedAsThePanel = [] (juce::Component& window)
    { return waitUntil ([&] { return nameOnScreen (window) == "Audio & Midi"; }, 10'000); };

    auto* screen = findWindow<Screen>();
    ASSERT_NE (screen, nullptr);
    EXPECT_TRUE (isListedAsThePanel (*screen)) << nameOnScreen (*screen);

    // Dragged out of its overlay, it is a window of its own.
    auto& panel = dynamic_cast<SettingsWindow&> (*screen->getContent());
    panel.placeOnDesktop();
    EXPECT_TRUE (isListedAsThePanel (panel)) << nameOnScreen (panel);

    SettingsWindow::closeAllSettingsWindows();
    deliverMessages();
}

TEST_F (EditorWindow, TheBarGrowsAroundTheViewAndItsRows)
{
    EXPECT_EQ (master.createEditor(), nullptr) << "it has no view";
    EXPECT_EQ (open (master, 200, 100).layout.designSize, juce::Rectangle (300, 200));

    auto& bar = open (master).layout;
    editor->setSize (608, 100);
    EXPECT_EQ (sizeOf (bar), juce::Point (608, 427));

    click ("favorites");
    EXPECT_EQ (sizeOf (bar), juce::Point (608, 464));

    click ("Automation Tools");
    EXPECT_EQ (sizeOf (bar), juce::Point (608, 618));
    EXPECT_EQ (sizeOf (*editor), juce::Point (608, 622));
}

TEST_F (EditorWindow, ScalesItsBarOrShowsTheViewAloneAndRemembersItsWidth)
{
    EXPECT_EQ (open (master).layout.getTransform(), juce::AffineTransform()) << "a first window shows the bar at its own size";
    open (master).setSize (300, 200);
    EXPECT_EQ (editor->getWidth(), 608) << "it snaps back";
    EXPECT_EQ (editor->getConstrainer()->getMaximumWidth(), 1520);

    open (master, 600, 400, true).setSize (300, 200);
    EXPECT_EQ (editor->layout.view->getBounds(), juce::Rectangle (300, 200));
    EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 152);

    editor->setSize (908, 200);
    EXPECT_EQ (sizeOf (*editor->layout.view), juce::Point (600, 400));
    EXPECT_EQ (open (master).getWidth(), 908);
    EXPECT_EQ (editor->layout.getTransform(), juce::AffineTransform::scale (1.5f));

    for (const auto* key : { "width", "height", "UISeedColor", "contrast", "sat" })
        EXPECT_TRUE (master.getSettings().hasProperty (key)) << key;
}

TEST_F (EditorWindow, TheUsersColourSurvivesAnEffectsWindow)
{
    open (master);
    click ("menu");
    ASSERT_TRUE (chooseMenuItem ("Colors"));
    findChild<juce::Slider> (*editor, "Color")->setValue (0.3, juce::sendNotificationSync);

    auto& style = StyleSheet::getDefault();
    const auto chosen = style.findColour (StyleSheet::seedColourId);
    EXPECT_NEAR (chosen.getHue(), 0.3f, 0.03f);

    click ("favorites");
    EXPECT_TRUE (waitUntil ([&] { return findChild<ColorShifter> (*editor) == nullptr; }));

    style.buildColors (juce::Colours::red);
    open (master);
    EXPECT_EQ (style.findColour (StyleSheet::seedColourId), chosen);
}

TEST_F (EditorWindow, TheColourEditorChosenWithTheMouseStaysUntilAClickElsewhere)
{
    const auto waitMs = [] (juce::uint32 ms)
    {
        const auto until = juce::Time::getMillisecondCounter() + ms;
        (void) waitUntil ([&] { return juce::Time::getMillisecondCounter() > until; });
    };

    open (master);
    click ("menu");
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);

    const auto items = menu->getChildren();
    const auto colours = std::ranges::find_if (
        items,
        [] (auto* item) { return item->getAccessibilityHandler() != nullptr && item->getAccessibilityHandler()->getTitle() == "Colors"; });
    ASSERT_NE (colours, items.end());

    // A menu takes no click that comes too soon after it opens.
    Mouse mouse (**colours);
    mouse.moveTo ((*colours)->getLocalBounds().getCentre());
    waitMs (300);
    mouse.click();
    waitMs (400);
    ASSERT_NE (findChild<ColorShifter> (*editor), nullptr) << "the menu gave the focus back to its button";

    Mouse (*findChild<juce::Slider> (*editor, "Color")).click();
    waitMs (300);
    ASSERT_NE (findChild<ColorShifter> (*editor), nullptr) << "a press inside it";

    click ("favorites");
    EXPECT_TRUE (waitUntil ([&] { return findChild<ColorShifter> (*editor) == nullptr; }));
}

TEST_F (EditorWindow, InLiveModeAPressHoldsEnabledAndAlwaysLetsGo)
{
    Mouse mouse (*open (master).layout.view);
    mouse.click();
    EXPECT_EQ (master.enabledParam.getParamValue(), 1);

    master.liveParam.setParamValue (1);
    mouse.click();
    EXPECT_EQ (master.enabledParam.getParamValue(), 0);

    mouse.press ({ 50, 50 });
    EXPECT_EQ (master.enabledParam.getParamValue(), 1);

    master.liveParam.setParamValue (0);
    mouse.release();
    EXPECT_EQ (master.enabledParam.getParamValue(), 0);
    EXPECT_FALSE (master.enabledParam.isGesturing());
}

TEST_F (EditorWindow, LearnsAndPlaysKeysAndKeepsPlainCharactersFromTheHost)
{
    auto& level = master.param (TestProcessor::level);
    level.buttonMode = ButtonMode::momentary;
    level.enableKeyLearn();
    open (master);

    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('k')));
    editor->keyStateChanged (false);
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('k')));
    EXPECT_EQ (level.getValue(), 1);

    editor->keyStateChanged (false);
    EXPECT_EQ (level.getValue(), 0);

    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('j')));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
}

TEST_F (EditorWindow, AFavouriteIsStoredLoadedAndEmptiedByClicks)
{
    PresetQuickLaunch row (master);

    for (const auto& [width, numShown] : { std::pair (399, 4), { 1400, 10 }, { 750, 7 } })
    {
        row.setSize (width, 35);
        EXPECT_EQ (std::ranges::count_if (row.getChildren(), &juce::Component::isVisible), numShown) << width;
    }

    master.meta.setProperty ("name", "Mine", nullptr);
    master.factor = 0.5f;
    ASSERT_TRUE (master.saveCurrentPreset().existsAsFile());

    const TestWindow rowWindow (row);
    Mouse mouse (*row.getChildComponent (1));
    mouse.click ({ 10, 10 });
    EXPECT_EQ (master.getFavorite (1), "Mine");

    master.newProgram();
    master.factor = 1;
    mouse.click ({ 30, 10 });
    EXPECT_EQ (master.factor, 0.5f);

    mouse.click ({ row.getChildComponent (1)->getWidth() - 20, 10 });
    EXPECT_EQ (master.getFavorite (1), "");
}

TEST_F (EditorWindow, TheMenuOffersWhatTheWrapperAndTheUserAllow)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    TestProcessor hosted;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    open (hosted);
    click ("menu");
    EXPECT_EQ (openMenuItems(), juce::StringArray ("Account", "Colors", "Mods"));
    close(); // With its menu open.
    dismissMenus();

    setServiceSettings ({ .administrators = { "boss@example.com" } });
    master.sharedData->update_FW_UserData ({ "user", { { "id", 1 }, { "email", "boss@example.com" } } });
    open (master);
    click ("menu");
    EXPECT_EQ (openMenuItems(), juce::StringArray ("Account", "Audio & Midi", "Colors", "Mods", "Admin"));

    ASSERT_TRUE (chooseMenuItem ("Admin"));
    ASSERT_TRUE (chooseMenuItem ("No Audio Processing"));
    EXPECT_EQ (peakOf (Player (master).render (noise (512))), 0);
}

TEST_F (EditorWindow, ANoticeShowsDuringAnUpload)
{
    auto& notice = *findChild<NotificationScreen> (open (master));
    EXPECT_FALSE (notice.isVisible());

    master.apiAdaptor->uploading = true;
    EXPECT_TRUE (waitUntil ([&] { return notice.isVisible(); }));

    master.apiAdaptor->uploading = false;
    EXPECT_TRUE (waitUntil ([&] { return ! notice.isVisible(); }));
}

TEST_F (EditorWindow, AnEffectsPanelsGoWithIt)
{
    auto& chain = *master.getEffectsHost();
    chain.loadEffect (std::make_unique<TestProcessor>());

    const juce::Component::SafePointer own =
        &showPanelFor (*chain.getEffect (0)->getNativeEffect(), "Own", std::make_unique<juce::Label>());
    const juce::Component::SafePointer other = &showPanelFor (master, "Other", std::make_unique<juce::Label>());

    chain.getPluginRef (0)->destroyPlugin();
    EXPECT_EQ (own, nullptr);
    EXPECT_NE (other, nullptr);
}

TEST_F (EditorWindow, TheChooserLoadsWhatItOfferedEvenIfTheListChanges)
{
    auto instrument = describeInternalPlugin (900, "Synth");
    instrument.isInstrument = true;
    master.sharedData->knownPlugins.addType (instrument);

    const auto slot = master.getEffectsHost()->getPluginRef (0);
    EffectSelector chooser (slot);
    chooser.setSize (120, 22);
    const TestWindow chooserWindow (chooser);

    Mouse (chooser).click();
    EXPECT_EQ (openMenuItems(), juce::StringArray ("Ferrowind Software", "Manage Plugins", "Sort By"));
    ASSERT_TRUE (chooseMenuItem ("Sort By"));
    ASSERT_TRUE (chooseMenuItem ("ABC"));

    Mouse (chooser).click();
    EXPECT_FALSE (openMenuItems().contains ("Synth"));
    master.sharedData->knownPlugins.addType (describeInternalPlugin (901, "A Newcomer"));
    ASSERT_TRUE (chooseMenuItem ("Compressor"));
    EXPECT_TRUE (waitUntil ([&] { return slot->getEffect().getUID() == 40; }));
}
} // namespace tessarel::test
