#include "host/EffectsHost.h"
#include "product/EffectControl.h"
#include "product/TessarelProcessor.h"
#include "shell/AP_Editor.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/PaintedText.h"
#include "tests/support/Room.h"
#include "tests/support/Waiting.h"
#include "tools/rig/Source.h"
#include "ui/mods/ModContainer.h"

#include <gtest/gtest.h>

/*  Everything that a view shows can be reached and read at the view's own size, as a user first meets it. */

namespace tessarel::test
{
namespace
{
void expectRoomFor (juce::Component& view, const std::string& context = {})
{
    for (const auto& fault : findCrampedParts (view))
        ADD_FAILURE() << context << (context.empty() ? "" : ": ") << fault;
}

void settle()
{
    deliverMessages();
    ASSERT_TRUE (waitUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
}

/** The product's window with one effect in the first slot, while a host plays it. */
struct ProductWindow
{
    explicit ProductWindow (std::optional<INTERNAL_PLUGIN_TYPE> type = {})
    {
        if (type.has_value())
            product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (*type)));

        product.getEffectsHost()->completeRequests();
        editor.reset (product.createEditor());
        window.emplace (*editor);
        settle();
    }

    void press (const juce::String& name)
    {
        auto* button = findShowingButton (*editor, name);
        ASSERT_NE (button, nullptr) << name;

        // A button that lies beyond a row's end is scrolled to first.
        if (auto* viewport = button->findParentComponentOfClass<juce::Viewport>())
            viewport->setViewPosition (viewport->getViewedComponent()->getLocalArea (button, button->getLocalBounds()).getPosition());

        Mouse (*button).click();
        settle();
    }

    TessarelProcessor product;
    Player player { product };
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::optional<TestWindow> window;
    AudioThread host { player };
};

} // namespace

TEST (ModulatorTile, ShowsEveryControlAndTextWholeForEveryKind)
{
    for (const auto* kind : { "meta", "adsr", "lfo", "env fol", "Seq", "Curve" })
    {
        ProductWindow shown;
        shown.press ("Automation Tools");
        shown.press ("+");
        shown.press (kind);

        auto& rack = *findChild<ModRow> (*shown.editor);
        auto* tile = findChild<ModRow::ModContainer> (rack);

        for (auto* child : tile->getParentComponent()->getChildren())
            if (auto* each = dynamic_cast<ModRow::ModContainer*> (child))
                tile = each;

        expectRoomFor (*tile, kind);
    }
}

} // namespace tessarel::test
