#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "ui/Displays.h"
#include "ui/ImageBox.h"
#include "ui/Screen.h"
#include "ui/SettingsWindow.h"
#include "ui/Shine.h"
#include "web/LocalFiles.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
struct Panel : testing::Test
{
    // A panel that a test leaves open would stay on the desktop, and its clock would pace the views of the tests that follow.
    ~Panel() override { panel.deleteAndZero(); }

    void open (float scale = 1.0f) { panel = &showPanel ("Save Preset", makeContent(), scale); }
    void openFor (const InternalPlugin& owner) { panel = &showPanelFor (owner, "Save Preset", makeContent()); }

    std::unique_ptr<juce::Component> makeContent()
    {
        auto created = std::make_unique<juce::Component>();
        created->setSize (400, 300);
        content = created.get();
        return created;
    }

    [[nodiscard]] bool closes()
    {
        return waitUntil ([this] { return content == nullptr && panel == nullptr && findWindow<Screen>() == nullptr; });
    }

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::Component::SafePointer<juce::Component> content;
    juce::Component::SafePointer<SettingsWindow> panel;
};

/** A window of this process that the user works in, as an editor's is. */
struct OwnWindow
{
    OwnWindow()
    {
        editor.setSize (300, 200);
        editor.setWantsKeyboardFocus (true);
        editor.grabKeyboardFocus();
    }

    std::uintptr_t handle() const { return reinterpret_cast<std::uintptr_t> (window.getPeer()->getNativeHandle()); }

    juce::Component editor;
    TestWindow window { editor };
};

TEST_F (Panel, FramesItsContentInTheMiddleOfTheDisplayAndGoesWhenThatHides)
{
    for (const auto& [scale, size] : { std::pair { 1.0f, juce::Rectangle (408, 332) }, { 1.5f, { 608, 482 } } })
    {
        open (scale);
        EXPECT_EQ (panel->getScreenBounds(), size.withCentre (getMainDisplayArea().getCentre()));
        EXPECT_EQ (content->getLocalBounds(), juce::Rectangle (400, 300));
        savePicture (renderToImage (*panel), "panel");

        content->setSize (200, 100);
        EXPECT_EQ (panel->getWidth(), size.getWidth() - (int) (200 * scale));
        EXPECT_EQ (panel->getScreenBounds().getCentre(), getMainDisplayArea().getCentre());

        content->setVisible (false);
        EXPECT_TRUE (closes());
    }
}

TEST_F (Panel, ClosesByItsButtonOrAClickBesideItButNotOneInside)
{
    juce::Component editor;
    editor.setSize (200, 200);
    TestWindow window (editor);

    open();
    Mouse (*content).click();
    deliverMessages();
    ASSERT_NE (panel, nullptr);
    Mouse (*findChild<juce::TextButton> (*panel, "X")).click();
    EXPECT_TRUE (closes());

    open();
    const auto isDimmed = findWindow<Screen>()->getBounds() == getMainDisplayArea();
    EXPECT_EQ (isDimmed, juce::Desktop::canUseSemiTransparentWindows());
    Mouse (isDimmed ? *findWindow<Screen>() : editor).click ({ 5, 5 });
    EXPECT_TRUE (closes());
}

TEST_F (Panel, ItsTitleBarDragsItOntoTheDesktopWhereItGoesWithTheMaster)
{
    auto master = std::make_unique<TestProcessor> (TestProcessor::master);
    openFor (*master);
    const auto start = panel->getScreenPosition();

    Mouse (*panel).drag ({ 1, 35 }, { 50, 80 });
    EXPECT_FALSE (panel->isOnDesktop());

    Mouse mouse (*panel);
    mouse.press ({ 100, 10 });
    mouse.moveTo ({ 150, 40 });
    mouse.release();
    EXPECT_TRUE (waitUntil ([] { return findWindow<Screen>() == nullptr; }));
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isOnDesktop());
    EXPECT_EQ (panel->getScreenPosition(), start.translated (50, 30));

    const auto firstContent = content;
    openFor (*master);
    master.reset();
    EXPECT_EQ (firstContent, nullptr);
    EXPECT_EQ (content, nullptr);
    EXPECT_TRUE (closes());
}

TEST_F (Panel, StaysInItsOverlayUntilTheFocusIsLost)
{
    OwnWindow own;
    open();

    int numFrames = 0;
    FrameClock clock (*panel, 10.0, [&] { ++numFrames; });
    ASSERT_TRUE (waitUntil ([&] { return numFrames > 3; }));
    EXPECT_FALSE (panel->isOnDesktop());

    juce::Component::unfocusAllComponents();
    EXPECT_TRUE (waitUntil ([this] { return panel->isOnDesktop(); }));

    // The user has turned to another program, which keeps the focus.
    deliverMessages();
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nullptr);
}

std::uintptr_t handleOf (const juce::Component& shown)
{
    auto* peer = shown.getTopLevelComponent()->getPeer();
    return peer != nullptr ? reinterpret_cast<std::uintptr_t> (peer->getNativeHandle()) : 0;
}

juce::String runCommand (const juce::String& command)
{
    juce::ChildProcess process;
    const auto output = process.start (command, juce::ChildProcess::wantStdOut) ? process.readAllProcessOutput() : juce::String();
    process.waitForProcessToFinish (10'000);
    return output.trim();
}

TEST_F (Panel, BelongsToTheWindowItWasOpenedOverAndAsksToStayAboveNothingElse)
{
    OwnWindow own;
    open();

    const auto expectOwned = [&] (juce::Component& shown, const char* what)
    {
        const auto hints = readWindowManagerHints (shown);
        EXPECT_EQ (hints.transientFor, own.handle()) << what;
        EXPECT_FALSE (hints.bypassesWindowManager) << what;
        EXPECT_FALSE (hints.asksToStayAbove) << what;
        EXPECT_EQ (hints.type, "_NET_WM_WINDOW_TYPE_DIALOG") << what;
    };

    expectOwned (*findWindow<Screen>(), "the overlay");

    Mouse mouse (*panel);
    mouse.press ({ 100, 10 });
    mouse.moveTo ({ 150, 40 });
    mouse.release();
    ASSERT_TRUE (waitUntil ([this] { return panel != nullptr && panel->isOnDesktop(); }));
    expectOwned (*panel, "the panel on the desktop");

    // The overlay that it has left goes, and the panel stays.
    EXPECT_TRUE (waitUntil ([] { return findWindow<Screen>() == nullptr; }));
    deliverMessages();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isShowing());
}

TEST_F (Panel, AnotherProgramsWindowThatTheUserBringsForwardCoversIt)
{
    juce::ChildProcess windowManager, otherProgram;
    ASSERT_TRUE (windowManager.start ("openbox", 0));
    const juce::ScopeGuard stopWindowManager { [&] { windowManager.kill(); } };
    ASSERT_TRUE (waitUntil ([] { return runCommand ("xdotool get_num_desktops").getIntValue() > 0; }, 20'000));

    OwnWindow own;
    open();

    // A window that is still on its way could take the focus back from the other program.
    ASSERT_TRUE (
        waitUntil ([&] { return runCommand ("xdotool getwindowfocus").getLargeIntValue() == (juce::int64) handleOf (*panel); }, 20'000));

    ASSERT_TRUE (otherProgram.start ("xlogo -geometry 600x600+0+0", 0));
    const juce::ScopeGuard stopOtherProgram { [&] { otherProgram.kill(); } };
    juce::String other;
    ASSERT_TRUE (waitUntil ([&] { return (other = runCommand ("xdotool search --onlyvisible --class xlogo")).isNotEmpty(); }, 20'000));
    const auto otherHandle = (std::uintptr_t) other.getLargeIntValue();

    runCommand ("xdotool windowactivate --sync " + other);
    EXPECT_TRUE (waitUntil ([&] { return panel != nullptr && isStackedAbove (otherHandle, handleOf (*panel)); }, 20'000));

    runCommand ("xdotool windowactivate --sync " + juce::String (own.handle()));
    EXPECT_TRUE (waitUntil (
        [&] { return panel != nullptr && isStackedAbove (handleOf (*panel), own.handle()) && isStackedAbove (own.handle(), otherHandle); },
        20'000));
}

TEST (Overlay, SizesEmptyContentAndReportsItOnClosing)
{
    auto* content = new juce::Component();
    juce::Rectangle<int> reported;
    new Screen (content, [&] (juce::Component* last) { reported = last->getLocalBounds(); });

    content->setVisible (false);
    EXPECT_TRUE (waitUntil ([] { return findWindow<Screen>() == nullptr; }));
    EXPECT_EQ (reported, juce::Rectangle (300, 450));
}

TEST (Overlay, CopesWithoutADisplay)
{
    setenv ("DISPLAY", ":none", 1);

    if (! getMainDisplayArea().isEmpty())
        GTEST_SKIP() << "This process has a display already";

    const juce::Component::SafePointer panel (&showPanel ("Nobody sees this", std::make_unique<juce::Component>()));
    panel->placeOnDesktop();
    EXPECT_TRUE (std::isfinite (getLightAngle (*panel)));
    EXPECT_TRUE (waitUntil ([&] { return panel == nullptr; }));
}

//==============================================================================
struct PictureBox : testing::Test
{
    PictureBox() { box.setSize (400, 80); }

    /** A square of that colour with a white top left corner. */
    juce::String serve (const juce::String& path, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, 40, 40, false);
        image.clear (image.getBounds(), colour);
        image.clear ({ 10, 10 }, juce::Colours::white);

        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        return service.addFile (path, { static_cast<const char*> (png.getData()), png.getDataSize() });
    }

    bool shows (juce::Colour colour) { return box.getImage().getPixelAt (20, 20) == colour; }

    juce::SharedResourcePointer<MySharedData> sharedData;
    StandInService service;
    ImageBox box;
};

TEST_F (PictureBox, DownloadsOnceAndTilesThePicture)
{
    const auto link = serve ("media/red.png", juce::Colours::red);
    box.setImageURL (link);
    ASSERT_TRUE (waitUntil ([this] { return shows (juce::Colours::red); }));

    const auto picture = renderToImage (box);

    for (int x = 0; x < 400; x += 80)
    {
        EXPECT_LT (picture.getPixelAt (x + 10, 10).getSaturation(), 0.1f) << x;
        EXPECT_GT (picture.getPixelAt (x + 50, 10).getSaturation(), 0.9f) << x;
    }

    box.setImageURL ({});
    EXPECT_TRUE (box.getImage().isNull());

    for (const auto& source : { link, getLocalFileForDownload (juce::URL (link)).getFullPathName(), juce::String ("just words") })
    {
        box.setImageURL (source);
        EXPECT_TRUE (shows (juce::Colours::red)) << source;
    }

    EXPECT_EQ (service.countRequestsTo ("media/red.png"), 1);
}

TEST_F (PictureBox, ASlowEarlierDownloadDoesNotReplaceTheCurrentPicture)
{
    const auto slow = serve ("media/slow.png", juce::Colours::red);
    service.stall ("media/slow.png");
    box.setImageURL (slow);
    ASSERT_TRUE (waitUntil ([this] { return service.countRequestsTo ("media/slow.png") == 1; }));

    box.setImageURL (serve ("media/quick.png", juce::Colours::blue));
    ASSERT_TRUE (waitUntil ([this] { return shows (juce::Colours::blue); }));

    service.behaveNormally ("media/slow.png");
    ASSERT_TRUE (waitUntil ([&] { return getLocalFileForDownload (juce::URL (slow)).existsAsFile(); }));
    EXPECT_FALSE (waitUntil ([this] { return shows (juce::Colours::red); }, 200));
}
} // namespace
} // namespace tessarel::test
