#include "core/EffectTable.h"
#include "host/EffectsHost.h"
#include "host/PluginReferencer.h"
#include "host/PluginWindow.h"
#include "product/EffectControl.h"
#include "product/TessarelProcessor.h"
#include "product/XY_ControlPoint.h"
#include "shell/AP_Layout.h"
#include "tests/support/Audio.h"
#include "tests/support/DisplayFrames.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/Waiting.h"
#include "tools/rig/Source.h"
#include "ui/LevelIndicators.h"

#include <gtest/gtest.h>

/*  What a window shows on the display, as against what a fresh painting of it would be. */

namespace tessarel::test
{
namespace
{
bool isWithin (juce::Colour shown, juce::Colour fresh, int tolerance)
{
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
    return near (shown.getRed(), fresh.getRed()) && near (shown.getGreen(), fresh.getGreen()) && near (shown.getBlue(), fresh.getBlue());
}

/** Lets the windows come and paint: what a window is asked to paint, it paints with the next blank or two of the display. */
void waitForPainting (juce::Component& shown)
{
    EXPECT_TRUE (waitForFrames (shown, 3));
}

/** The pixels where the display shows other than a fresh painting, in an area of the window, leaving out the live parts. */
int countStalePixels (juce::Component& window, juce::Component& content, juce::Rectangle<int> area, const juce::RectangleList<int>& live)
{
    const auto shown = grabFromScreen (window);
    const auto fresh = content.createComponentSnapshot (content.getLocalBounds());
    savePicture (shown, "product-window-on-screen");
    auto count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! live.containsPoint ({ x, y }) && shown.getPixelAt (x, y) != fresh.getPixelAt (x, y).withAlpha (1.0f))
                ++count;

    return count;
}

/** The pixels of a component's ground, where a fresh painting shows the colour that it has at `groundPoint`, that the window
    shows otherwise.
*/
int countStaleGround (juce::Component& window, juce::Component& content, juce::Component& component, juce::Point<int> groundPoint)
{
    // The ground varies by a level or so, and an antialiased edge of a control may come out a few levels apart in the window.
    constexpr auto groundVariation = 2, sameColour = 4;

    const auto shown = grabFromScreen (window);
    const auto fresh = content.createComponentSnapshot (content.getLocalBounds());
    const auto area = content.getLocalArea (&component, component.getLocalBounds());
    const auto ground = fresh.getPixelAt (area.getX() + groundPoint.x, area.getY() + groundPoint.y);
    auto count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isWithin (fresh.getPixelAt (x, y), ground, groundVariation)
                && ! isWithin (shown.getPixelAt (x, y), fresh.getPixelAt (x, y), sameColour))
                ++count;

    return count;
}

/** The product's window with a compressor in its first slot, where a panel that lights up under the pointer is worked as a user
    does: its menus opened and closed, the pointer left on a knob or taken away.
*/
struct LitPanel : testing::Test
{
    LitPanel()
    {
        product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (40)));
        product.getEffectsHost()->completeRequests();
    }

    void show (const juce::String& tab) { Mouse (*findShowingButton (*editor, tab)).click(); }

    /** `menuSource` opens a menu with a click, `knob` with a right-click; `groundPoint` lies clear of the panel's controls. */
    void expectsOneBrightness (juce::Component& panel, juce::Component& menuSource, juce::Component& knob, juce::Point<int> groundPoint)
    {
        const juce::Point onThePad (200, 300);

        struct Opening
        {
            const char* menu;
            std::function<void()> open;
        };

        struct Ending
        {
            const char* pointer;
            juce::Component* over;
        };

        for (const auto& [menu, open] : { Opening { "no menu", nullptr }, Opening { "a menu", [&] { Mouse (menuSource).click(); } },
                                          Opening { "knob's menu", [&] { Mouse (knob).rightClick(); } } })
        {
            std::map<juce::String, float> groundBrightness;

            for (const auto& [pointer, over] : { Ending { "on the pad", nullptr }, Ending { "over a knob", &knob } })
            {
                const auto name = juce::String (menu) + ", pointer " + pointer;
                Mouse (*editor).moveTo (onThePad);
                waitForPainting (*editor);

                if (open != nullptr)
                {
                    open();
                    ASSERT_TRUE (waitUntil ([] { return ! openMenuItems().isEmpty(); })) << name;
                    waitForPainting (*editor);
                    const auto menuArea = editor->getLocalArea (nullptr, topWindow().getScreenBounds());
                    closeWithEscape();
                    ASSERT_TRUE (waitUntil ([] { return openMenuItems().isEmpty(); })) << name;

                    // The display asks for what a closing menu uncovers to be painted again. The virtual display of the tests
                    // now and then leaves that out, and the menu stays in the picture, so the request is made here as well.
                    editor->repaint (menuArea);
                }

                if (over != nullptr)
                    Mouse (*over).moveTo ({ 5, 5 });
                else
                    Mouse (*editor).moveTo (onThePad);

                waitForPainting (*editor);
                auto stale = countStaleGround (window, *editor, panel, groundPoint);

                // The last of the paints may still be on their way on a loaded machine.
                for (int frame = 0; stale > 0 && frame < 30; ++frame, stale = countStaleGround (window, *editor, panel, groundPoint))
                    ASSERT_TRUE (waitForFrames (*editor, 1));

                EXPECT_EQ (stale, 0) << name;
                groundBrightness[pointer] =
                    panel.createComponentSnapshot (panel.getLocalBounds()).getPixelAt (groundPoint.x, groundPoint.y).getBrightness();
            }

            EXPECT_GT (groundBrightness["over a knob"], groundBrightness["on the pad"])
                << menu << ": the ground lights up under the pointer";
        }
    }

    static juce::Component& topWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        return *desktop.getComponent (desktop.getNumComponents() - 1);
    }

    static void closeWithEscape() { pressKey (topWindow(), juce::KeyPress (juce::KeyPress::escapeKey)); }

    TessarelProcessor product;
    const std::unique_ptr<juce::AudioProcessorEditor> editor { product.createEditor() };
    TestWindow window { *editor };
};
} // namespace

// Each effect's window seeds the palette that every window draws with. The product's window repainted only where one had lain
// over it, and kept those patches in another palette, black behind the menu for a dark one, until it was resized.
TEST (ProductWindow, ShowsOnePaletteAfterEveryEffectsWindowHasOpenedAndClosed)
{
    TessarelProcessor product;
    auto& chain = *product.getEffectsHost();
    chain.completeRequests();
    Player player { product };
    const std::unique_ptr<juce::AudioProcessorEditor> editor (product.createEditor());
    TestWindow window (*editor);
    const AudioThread host { player };
    Mouse (*findShowingButton (*editor, "Effects")).click();

    const auto load = [&] (INTERNAL_PLUGIN_TYPE type)
    {
        chain.getPluginRef (0)->loadPlugin (describeInternalPlugin (type), true);
        chain.completeRequests();
        ASSERT_TRUE (waitUntil ([&] { return chain.getPluginRef (0)->isLoaded(); }));
        deliverMessages();
    };

    for (const auto& effect : getEffectTable())
    {
        if (! effect.offered)
            continue;

        load (effect.type);
        Mouse (*findShowingButton (*editor, "view")).click();
        waitForPainting (*editor);

        auto* opened = findWindow<PluginWindow>();
        ASSERT_NE (opened, nullptr) << effect.name;
        opened->closeButtonPressed();
        waitForPainting (*editor);
    }

    load (39);
    Mouse (*findShowingButton (*editor, "menu")).moveTo ({ 10, 10 });
    waitForPainting (*editor);

    auto& bar = *findChild<AP_Layout> (*editor);
    juce::RectangleList<int> meters;

    for (auto* meter : bar.getChildren())
        if (dynamic_cast<AudioLevelIndicator*> (meter) != nullptr)
            meters.add (editor->getLocalArea (&bar, meter->getBounds()));

    // The last of the paints may still be on their way on a loaded machine: what is stale stays so, frame after frame.
    const auto strip = editor->getLocalArea (&bar, bar.getLocalBounds().withHeight (24));
    auto stale = countStalePixels (window, *editor, strip, meters);

    for (int frame = 0; stale > 0 && frame < 60; ++frame, stale = countStalePixels (window, *editor, strip, meters))
        ASSERT_TRUE (waitForFrames (*editor, 1));

    EXPECT_EQ (stale, 0);
}
// The pointer reaches a slot's strip mostly by way of its controls, and leaves it for a menu's window. The strip's ground lit up only
// where something repainted, such as a knob that the pointer crossed or the area that a closing menu had covered, and light patches
// stayed behind the knobs once the pointer had gone.
TEST_F (LitPanel, ASlotStripShowsOneBrightnessAfterItsMenusClose)
{
    show ("Effects");
    auto& strip = *findChild<EffectControl> (*editor);
    expectsOneBrightness (strip, *findChild<EffectSelector> (strip), *findChild<FW_Slider> (strip), { 15, 150 });
}

// The editor of a control point lit up the same way, behind its effect list.
TEST_F (LitPanel, AControlPointsEditorShowsOneBrightnessAfterItsMenusClose)
{
    show ("Points");
    auto& point = *findChild<XY_ControlPoint> (*editor);
    expectsOneBrightness (point, *findChild<juce::ComboBox> (point, "plug"), *findChild<FW_Slider> (point), { 5, point.getHeight() - 5 });
}
} // namespace tessarel::test
