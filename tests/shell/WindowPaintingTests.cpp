#include "core/EffectTable.h"
#include "host/EffectsHost.h"
#include "host/PluginReferencer.h"
#include "host/PluginWindow.h"
#include "product/TessarelProcessor.h"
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
} // namespace tessarel::test
