#include "core/EffectTable.h"
#include "editors/FilterGraph.h"
#include "host/EffectsHost.h"
#include "product/EffectControl.h"
#include "product/PointEditing.h"
#include "product/TessarelProcessor.h"
#include "shell/AP_Editor.h"
#include "shell/EffectSelector.h"
#include "style/StyleSheet.h"
#include "tests/support/Audio.h"
#include "tests/support/Handles.h"
#include "tests/support/Input.h"
#include "tests/support/PaintedText.h"
#include "tests/support/Pictures.h"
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
/** Texts known to be cramped and left so, each for a reason, by their beginning. */
const std::vector<std::string> leftAsTheyAre {
    // A strip's effect menu squeezes the longest names, which belong to effects that the menu no longer offers.
    "\"Multiband Compressor\"",
    // A control point's colour swatch shows the point's own colour, which may be as dark as its row: it is told by its hue.
    "the icon of juce::DrawableButton \"color\"",
    // Evenna's collapsed column is 20 px wide and full to its foot, where its expander meets the window's resize corner.
    "the resize corner at 790 413 18 18 lies over juce::TextButton \"<<\"",
};

bool isLeftAsItIs (const std::string& fault)
{
    return std::ranges::any_of (leftAsTheyAre, [&] (const std::string& known) { return fault.starts_with (known); });
}

void expectRoomFor (juce::Component& view, const std::string& context = {})
{
    const auto isKnown = [] (const std::string& fault)
    {
        const auto begins = [&] (const std::string& known) { return fault.starts_with (known); };
        return std::ranges::any_of (leftAsTheyAre, begins);
    };

    for (const auto& fault : findCrampedParts (view))
        if (! isKnown (fault))
            ADD_FAILURE() << context << (context.empty() ? "" : ": ") << fault;
}

void expectNone (const std::vector<std::string>& faults, const std::string& context = {})
{
    for (const auto& fault : faults)
        ADD_FAILURE() << context << (context.empty() ? "" : ": ") << fault;
}

template <typename Type>
std::vector<Type*> findChildren (juce::Component& parent)
{
    std::vector<Type*> found;

    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<Type*> (child))
            found.push_back (match);

        std::ranges::copy (findChildren<Type> (*child), std::back_inserter (found));
    }

    return found;
}

std::string nameOf (const testing::TestParamInfo<EffectType>& info)
{
    return juce::String (info.param.name).removeCharacters (" -").toStdString();
}

/** A window opens with the pointer elsewhere: over a graph, it would show a read-out of its own. */
void parkPointer()
{
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition ({ 0, 0 });
}

void settle()
{
    deliverMessages();
    ASSERT_TRUE (waitUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
}

/** An effect's window as its processor makes it. */
struct EffectWindow
{
    explicit EffectWindow (INTERNAL_PLUGIN_TYPE type)
        : effect (findEffectType (type)->create()), player (*effect), editor (effect->createEditor())
    {
        parkPointer();

        if (editor != nullptr)
            window.emplace (*editor);

        settle();
    }

    void press (const juce::String& name)
    {
        auto* button = findShowingButton (*editor, name);
        ASSERT_NE (button, nullptr) << name;
        Mouse (*button).click();
        settle();
    }

    std::unique_ptr<InternalPlugin> effect;
    Player player; ///< As a host prepares it, at 48 kHz.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::optional<TestWindow> window;
};

/** The product's window with one effect in the first slot, while a host plays it. */
struct ProductWindow
{
    explicit ProductWindow (std::optional<INTERNAL_PLUGIN_TYPE> type = {})
    {
        if (type.has_value())
            product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (*type)));

        product.getEffectsHost()->completeRequests();
        editor.reset (product.createEditor());
        parkPointer();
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

struct EveryEffectView : testing::TestWithParam<EffectType>
{};
} // namespace

TEST_P (EveryEffectView, ShowsEveryControlAndTextWholeInItsWindow)
{
    EffectWindow shown (GetParam().type);

    if (shown.editor == nullptr)
        GTEST_SKIP() << "it has no window of its own";

    expectRoomFor (*shown.editor);

    // The scale of a graph grows to its curve a moment after the window opens, and so its top labels come in.
    waitForGraphsToSettle (*shown.editor);
    expectNone (findScalesOutOfLine (*shown.editor));
    expectNone (findCutHandles (*shown.editor));
}

// A band at its highest gain, or a resonant peak, raises the top of a scale and brings in a label under its buttons.
TEST (GraphScale, StandsInOneColumnWithItsTopRaised)
{
    const std::vector<std::pair<INTERNAL_PLUGIN_TYPE, juce::String>> highest { { 6, "Res 1" }, { 2, "Res" }, { 4, "Res 1" } };

    for (const auto& [type, name] : highest)
    {
        EffectWindow shown (type);
        const auto params = shown.effect->getParams();
        const auto param = std::ranges::find (params, name, [] (const auto* each) { return each->getName(); });
        ASSERT_NE (param, params.end()) << name;
        (*param)->updateValue (1.0f);

        waitForGraphsToSettle (*shown.editor);
        expectNone (findScalesOutOfLine (*shown.editor),
                    shown.effect->getName().toStdString() + " with " + name.toStdString() + " at its top");
    }
}

TEST_P (EveryEffectView, ShowsEveryControlAndTextWholeInItsSlotStrip)
{
    ProductWindow shown (GetParam().type);
    shown.press ("Effects");

    auto* strip = findChild<EffectControl> (*shown.editor);
    ASSERT_NE (strip, nullptr);
    expectRoomFor (*strip);

    // The chooser names the effect at the width of its letters, in a smaller font where the name is long, not squeezed.
    const auto texts = paintEachComponent (*strip).texts;
    const auto name = std::ranges::find_if (texts, [] (const PaintedText& painted)
                                            { return dynamic_cast<const EffectSelector*> (painted.painter) != nullptr; });
    ASSERT_NE (name, texts.end());

    if (! isLeftAsItIs ("\"" + name->text.toStdString() + "\""))
        EXPECT_EQ (name->horizontalScale, 1.0f) << name->text << " at " << name->fontHeight << " px";
}

TEST (ProductView, ShowsEveryControlAndTextWholeOnEachTab)
{
    using Handles = std::vector<std::string> (*) (ProductWindow&);
    const Handles noHandles = [] (ProductWindow&) { return std::vector<std::string>(); };
    const Handles padHandle = [] (ProductWindow& shown) { return findCutHandles (*shown.editor); };
    const Handles controlPoints = [] (ProductWindow& shown) { return findCutControlPoints (*shown.editor, shown.product); };

    struct State
    {
        const char* name;
        std::vector<INTERNAL_PLUGIN_TYPE> chain;
        std::vector<juce::String> presses;
        Handles handles; ///< Of the pad while it is played, it moves with the sound of a chain.
    };

    const std::vector<State> states {
        { "Mix", {}, {}, padHandle },
        { "Effects", {}, { "Effects" }, padHandle },
        { "Effects with two slots filled", { 4, 10 }, { "Effects" }, noHandles },
        { "Points", {}, { "Points" }, padHandle },
        { "Points, edit layout", {}, { "Points", "edit" }, controlPoints },
    };

    for (const auto& state : states)
    {
        ProductWindow shown;

        for (const auto type : state.chain)
            shown.product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (type)));

        shown.product.getEffectsHost()->completeRequests();
        settle();

        // The layout is edited in a mode of the whole process, which outlives the window.
        const juce::ScopeGuard leavesEditing { [] { editMode = false; } };

        for (const auto& name : state.presses)
            shown.press (name);

        expectRoomFor (*shown.editor, state.name);
        expectNone (state.handles (shown), state.name);
    }
}

TEST (CompressorView, ShowsEveryControlAndTextWholeInEachView)
{
    for (const auto* view : { "response", "input" })
    {
        EffectWindow shown (40);
        shown.press (view);
        expectRoomFor (*shown.editor, view);
        expectNone (findCutHandles (*shown.editor), view);
        waitForGraphsToSettle (*shown.editor);
        expectNone (findScalesOutOfLine (*shown.editor), view);
    }
}

TEST (AnalyserView, ShowsTheNameOfEachModeWhole)
{
    EffectWindow shown (21);
    const auto boxes = findChildren<juce::ComboBox> (*shown.editor);
    const auto found = std::ranges::find_if (boxes, [] (juce::ComboBox* box) { return box->getItemText (0) == "Input"; });
    ASSERT_NE (found, boxes.end());
    auto& modeBox = **found;

    for (int i = 0; i < modeBox.getNumItems(); ++i)
    {
        modeBox.setSelectedItemIndex (i, juce::sendNotificationSync);
        settle();
        expectRoomFor (modeBox, modeBox.getText().toStdString());
        EXPECT_TRUE (
            std::ranges::any_of (paintTexts (modeBox), [&] (const PaintedText& painted) { return painted.text == modeBox.getText(); }))
            << modeBox.getText();
    }

    EXPECT_NEAR (modeBox.getBounds().getCentreX(), modeBox.getParentWidth() / 2, 1) << "it stays centred";
}

// The graphs draw into an image of their own, and fade out at their edges: "15k" ending in the fade reads "15".
TEST (DelayView, EachGraphShowsItsGridLabelsAndItsPointClearOfItsEdges)
{
    EffectWindow shown (4);

    for (int line = 0; line < 2; ++line)
    {
        auto& graph = *findChildren<FilterGraph> (*shown.editor)[(size_t) line];
        // The canvas fades over 3 % of its shorter side, at most 40 px.
        const auto fade = std::min ((float) (int) (0.03f * (float) std::min (graph.getWidth(), graph.getHeight())), 40.0f);
        const auto clear = graph.getLocalBounds().toFloat().reduced (fade);
        const auto texts = recordTexts ({ graph.getWidth(), graph.getHeight() }, [&] (juce::Graphics& g) { graph.paintInfo (g); });
        EXPECT_TRUE (std::ranges::any_of (texts, [] (const PaintedText& painted) { return painted.text == "10k"; })) << line;

        // The frequencies are labelled right of their lines; towards the right edge a label must end before the fade.
        for (const auto& painted : texts)
            EXPECT_LE (painted.area.getRight(), clear.getRight() + 1)
                << line << ": \"" << painted.text << "\" at " << painted.area.toString();

        // Line 2's sweep stands near the top of its range. The graph moves on between two pictures when the machine is slow
        // enough for a frame to come between them, so this takes the first pair that differs by no more than a point.
        juce::Rectangle<float> dot;
        const auto differsByAPoint = [&]
        {
            graph.showIndicators = false;
            const auto without = renderToImage (graph);
            graph.showIndicators = true;
            dot = boundsOfDifferences (without, renderToImage (graph)).toFloat();
            return dot.getWidth() < (float) graph.getWidth() / 4 && dot.getHeight() < (float) graph.getHeight() / 4;
        };

        EXPECT_TRUE (waitUntil (differsByAPoint)) << line << ": " << dot.toString();
        EXPECT_TRUE (clear.contains (dot)) << line << ": " << dot.toString() << " outside " << clear.toString();
        EXPECT_GE (dot.getWidth(), 10) << line;
    }
}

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

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST (EveryEffectView);
INSTANTIATE_TEST_SUITE_P (, EveryEffectView, testing::ValuesIn (getEffectTable().begin(), getEffectTable().end()), nameOf);
} // namespace tessarel::test
