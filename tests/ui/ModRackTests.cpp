#include "shell/AP_Layout.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "ui/mods/EnvFollModUI.h"
#include "ui/mods/ModContainer.h"
#include "ui/mods/ModLinkViewer.h"
#include "ui/mods/WaveGenModUI.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Keys = juce::ModifierKeys;
using Tile = ModRow::ModContainer;

/** A window's content: a view with one knob, and the rack below it with a viewport 600 wide. */
struct ModRack : testing::Test
{
    explicit ModRack (int width = 728) : layout (createView (width), processor)
    {
        layout.view->addAndMakeVisible (knob);
        knob.setBounds (10, 10, 60, 72);
        layout.setModBarVisible (true);
        window.emplace (layout);
    }

    static juce::Component* createView (int width)
    {
        auto view = std::make_unique<juce::Component>();
        view->setSize (width, 200);
        return view.release();
    }

    void settle()
    {
        deliverMessages();
        ASSERT_TRUE (waitUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
    }

    AutoMod::Ptr put (int index, AutoMod::MOD_TYPE kind)
    {
        const auto mod = AutoMod::create (kind);
        processor.modulators.putMod (index, mod);
        settle();
        return mod;
    }

    Tile& tile (int index) { return dynamic_cast<Tile&> (*viewport.getViewedComponent()->getChildComponent (index + 1)); }

    /** The buttons show only under the mouse. */
    void clickTool (int index, const juce::String& name)
    {
        Mouse (tile (index)).click ({ tile (index).getWidth() / 2, 10 });
        settle();

        auto& button = *findChild (tile (index), name);
        ASSERT_TRUE (button.isVisible()) << name;
        Mouse (button).click();
        settle();
    }

    void clickKind (int index) { Mouse (*findChild<AutoModUI> (tile (0))->getChildComponent (index)).click(), settle(); }

    TestProcessor processor { TestProcessor::master };
    MidiParam& level = processor.param (TestProcessor::level);
    const bool& linkMode = processor.sharedData->linkMode;

    FW_Slider knob { &level };
    AP_Layout layout;
    ModRow& rack = *findChild<ModRow> (layout);
    juce::Viewport& viewport = *findChild<juce::Viewport> (rack);
    std::optional<TestWindow> window;
};

struct WideModRack : ModRack
{
    WideModRack() : ModRack (1780) {}
};
} // namespace

TEST_F (ModRack, SlotsAreAddedFilledClearedAndRemoved)
{
    const auto kinds = [&]
    {
        std::vector<int> all;
        std::ranges::transform (processor.modulators.getMods(), std::back_inserter (all), [] (const auto& mod) { return mod->kind; });
        return all;
    };

    EXPECT_EQ (processor.modulators.getMetaMods().size(), 2u);
    EXPECT_NE (findChild<FW_Slider> (rack, "Meta 2"), nullptr);
    EXPECT_EQ (viewport.getX(), 124);

    Mouse (*viewport.getViewedComponent()->getChildComponent (0)).click();
    settle();
    clickKind (0);
    EXPECT_EQ (kinds(), std::vector ({ 0, 0 }));

    clickKind (2);
    EXPECT_EQ (kinds(), std::vector ({ 1, 0 }));
    EXPECT_NE (findChild<WaveGenModUI> (tile (0)), nullptr);
    EXPECT_TRUE (findChild<juce::Button> (tile (0), "IO")->getToggleState());

    clickTool (0, "IO");
    EXPECT_FALSE (tile (0).getMod()->isEnabled());
    clickTool (0, "clearButton");
    EXPECT_EQ (kinds(), std::vector ({ 0, 0 }));
    clickTool (1, "clearButton");
    EXPECT_EQ (kinds(), std::vector ({ 0 }));
}

TEST_F (ModRack, ATilesPaletteGrowsFromItsModulatorsOwnColour)
{
    const auto mod = put (0, AutoMod::lfoMod);
    StyleSheet expected { StyleSheet::WithoutIcons() };
    expected.buildColors (mod->colour);

    const auto& tileStyle = tile (0).getLookAndFeel();

    for (const auto id : { StyleSheet::seedColourId, StyleSheet::textColourId, StyleSheet::panelColourId, StyleSheet::backgroundColourId })
        EXPECT_EQ (tileStyle.findColour (id), expected.findColour (id)) << std::hex << id;
}

TEST_F (ModRack, APressOnPlusShowsTheNewTile)
{
    Mouse (*layout.view).moveTo ({ 1, 1 });

    for (int i = 0; i < 3; ++i)
        put (i, AutoMod::lfoMod);

    // The row is longer than the viewport, so the user first scrolls to the button.
    viewport.setViewPosition (viewport.getViewedComponent()->getWidth(), 0);
    Mouse (*findChild<juce::TextButton> (rack, "+")).click();
    settle();

    ASSERT_EQ (processor.modulators.getMods().size(), 4u);
    EXPECT_TRUE (viewport.getViewArea().contains (tile (3).getBounds()));
    EXPECT_TRUE (viewport.getViewArea().contains (findChild<juce::TextButton> (rack, "+")->getBounds()));
}

TEST_F (ModRack, UnpinnedTilesAreWideOnlyWhileFocused)
{
    for (int i = 0; i < 3; ++i)
    {
        put (i, AutoMod::lfoMod);
        clickTool (i, "pin");
    }

    Mouse (tile (0)).click();
    settle();

    EXPECT_EQ (tile (0).getBounds(), juce::Rectangle (62, 0, 250, 150));
    EXPECT_EQ (tile (1).getBounds(), juce::Rectangle (314, 0, 100, 150));
    EXPECT_EQ (tile (2).getBounds(), juce::Rectangle (416, 0, 100, 150));
    EXPECT_EQ (viewport.getViewedComponent()->getChildComponent (0)->getX(), 518);
    EXPECT_FALSE (findChild<WaveGenModUI> (tile (1))->isVisible());
}

// A knob too small for a caption says what it sets when the mouse rests on it.
TEST_F (ModRack, EveryKnobOfAnEnvelopeFollowersTileIsNamed)
{
    put (0, AutoMod::envFollMod);
    ASSERT_TRUE (waitUntil ([&] { return tile (0).hasValidEditor(); }));
    auto& editor = *findChild<EnvFollModUI> (tile (0));
    ASSERT_TRUE (editor.isShowing());

    for (auto* child : editor.getChildren())
        if (auto* knob = dynamic_cast<FW_Slider*> (child); knob != nullptr && knob->isVisible())
        {
            const auto name = knob->getMidiParam()->getName();
            const auto tipFirstLine = knob->getTooltip().upToFirstOccurrenceOf ("\n", false, false);
            EXPECT_TRUE (knob->getLabel().isVisible() || tipFirstLine == name) << name << ": tooltip \"" << knob->getTooltip() << "\"";
        }

    savePicture (renderToImage (tile (0)), "envelope-follower-tile");
}

TEST_F (ModRack, PointingAtAKnobLinksItWithoutTurningIt)
{
    const auto lfo = put (0, AutoMod::lfoMod);
    static_cast<WaveGenMod&> (*lfo).amp.setParamValue (50);

    clickTool (0, "link");
    Mouse (knob).drag ({ 30, 30 }, { 30, -60 });
    ASSERT_EQ (lfo->getLinks().size(), 1u);
    EXPECT_FALSE (linkMode);
    EXPECT_EQ (level.getUnmodulatedValue(), 1);

    Player (processor).render (noise (4800));
    EXPECT_GT (std::abs (level.getParamValue() - 1), 0.1f);

    lfo->getLinks()[0]->setAmount (0.3f);
    clickTool (0, "link");
    Mouse (knob).click();
    ASSERT_EQ (lfo->getLinks().size(), 1u);
    EXPECT_EQ (lfo->getLinks()[0]->getAmount(), 1);

    clickTool (0, "link");
    Mouse (knob).click (Keys::shiftModifier);
    EXPECT_FALSE (level.getParam()->hasAnyModLinks());
    EXPECT_TRUE (linkMode);

    knob.setMidiParam (nullptr);
    Mouse (knob).click (Keys::shiftModifier);
    EXPECT_TRUE (lfo->getLinks().empty());

    put (0, AutoMod::seqMod);
    EXPECT_FALSE (linkMode) << "No knob would answer the mouse again";
}

TEST_F (ModRack, AMacroKnobLinksAndIsReplacedWithItsModulator)
{
    const auto arm = [&]
    {
        Mouse (*findChild (rack, "Meta 2")).click();
        Mouse (*findChild (rack, "linkMeta")).click();
        settle();
        ASSERT_TRUE (linkMode);
    };

    arm();
    Mouse (knob).click();
    EXPECT_NE (processor.modulators.getMetaMods()[1]->findLink (level), nullptr);
    EXPECT_FALSE (linkMode);

    arm();
    processor.addMetaMod();
    settle();
    EXPECT_FALSE (linkMode);
    EXPECT_NE (findChild (rack, "Meta 3"), nullptr);

    Mouse (*findChild<juce::TextButton> (*findChild<MetaModPanel> (rack))).click();
    settle();
    EXPECT_EQ (viewport.getX(), 24);
    Mouse (*layout.view).click();
    EXPECT_EQ (viewport.getX(), 124);
}

TEST_F (ModRack, AKnobsViewerSetsDepthsAndAddsLinks)
{
    const auto link = put (0, AutoMod::lfoMod)->addModLink (level);
    const auto sequence = put (1, AutoMod::seqMod);

    Mouse (knob).click (Keys::commandModifier);
    const juce::Component::SafePointer viewer (findWindow<ModLinkViewer>());
    ASSERT_NE (viewer, nullptr);

    Mouse (*findChild (*viewer, "add")).click();
    deliverMessages();
    ASSERT_TRUE (chooseMenuItem ("Step Seq"));
    deliverMessages();
    ASSERT_NE (viewer, nullptr);
    EXPECT_NE (sequence->findLink (level), nullptr);
    EXPECT_EQ (viewer->getLocalBounds(), juce::Rectangle (114, 156));
    savePicture (renderToImage (*viewer, 2), "link-viewer");

    auto& depth = *findChild<ModSlider> (*viewer);
    depth.setValue (-50);
    EXPECT_EQ (link->getAmount(), -0.5f);
    Mouse (depth).doubleClick();
    EXPECT_EQ (link->getAmount(), 0);
    EXPECT_EQ (tile (0).getMod()->getLinks().size(), 1u);

    knob.grabKeyboardFocus();
    EXPECT_TRUE (waitUntil ([&] { return viewer == nullptr; }));
}

TEST_F (ModRack, AKnobsViewerFadesAndGoesOnceTheMouseHasLeftIt)
{
    put (0, AutoMod::lfoMod)->addModLink (level);

    // Returns how long after the start of its fade the viewer went.
    const auto showAndLeave = [&]() -> double
    {
        Mouse (knob).click (Keys::commandModifier);
        const juce::Component::SafePointer viewer (findWindow<ModLinkViewer>());

        if (viewer == nullptr)
            return ADD_FAILURE() << "no viewer", 0.0;

        Mouse mouse (*viewer);
        mouse.moveTo (viewer->getLocalBounds().getCentre());
        deliverMessages();
        const auto shownUntil = juce::Time::getMillisecondCounter() + 1000;
        (void) waitUntil ([&] { return viewer == nullptr || juce::Time::getMillisecondCounter() > shownUntil; });
        EXPECT_NE (viewer, nullptr) << "it stays while the mouse is over it";

        Mouse (*layout.view).moveTo ({ 1, 1 });
        auto& animator = juce::Desktop::getInstance().getAnimator();
        EXPECT_TRUE (waitUntil ([&] { return viewer == nullptr || animator.isAnimating (viewer.getComponent()); }, 10'000));
        const auto fadeStartMs = juce::Time::getMillisecondCounterHiRes();
        EXPECT_TRUE (waitUntil ([&] { return viewer == nullptr; }, 10'000));
        return juce::Time::getMillisecondCounterHiRes() - fadeStartMs;
    };

#if TESSAREL_SANITIZED
    // A sanitizer slows the message thread down too far to time it: here it only has to go.
    showAndLeave();
#else
    // It goes 350 ms after the start of its fade, which lasts 333 ms. A timer is never early but a loaded machine makes it
    // late, so the quickest of a few tries must come in time.
    auto quickestMs = std::numeric_limits<double>::max();

    for (int tries = 0; tries < 3 && quickestMs >= 385 && ! HasFailure(); ++tries)
    {
        const auto closingMs = showAndLeave();
        EXPECT_GE (closingMs, 333);
        quickestMs = std::min (quickestMs, closingMs);
    }

    EXPECT_LT (quickestMs, 385);
#endif
}

TEST (ModLinkViewer, RowsKeepTheirOwnTargetAndItGoesWithTheProcessor)
{
    auto processor = std::make_unique<TestProcessor>();
    const auto mod = processor->addMod (AutoMod::lfoMod);

    for (const auto index : { TestProcessor::level, TestProcessor::mix, TestProcessor::sessionOnly })
        mod->addModLink (processor->param (index));

    const juce::Component::SafePointer viewer (new ModLinkViewer (processor.get(), mod));
    viewer->addToDesktop (0);
    EXPECT_EQ (viewer->getLocalBounds(), juce::Rectangle (226, 132));

    mod->removeModLink (mod->getLinks()[0]);
    findChild<ModSlider> (*viewer)->setValue (25);
    EXPECT_EQ (mod->findLink (processor->param (TestProcessor::level))->getAmount(), 0.25f);
    EXPECT_EQ (mod->findLink (processor->mixParam)->getAmount(), 1);

    processor = nullptr;
    EXPECT_TRUE (waitUntil ([&] { return viewer == nullptr; }));
}

TEST_F (WideModRack, EveryKindIsLinkedPaintedAndReplacedWhileOtherThreadsPlay)
{
    Player player (processor);
    const AudioThread audio (player);

    for (int round = 0; round < 2; ++round)
    {
        auto index = 0;

        for (const auto kind : { AutoMod::lfoMod, AutoMod::envFollMod, AutoMod::adsrMod, AutoMod::seqMod, AutoMod::curveMod })
        {
            processor.modulators.putMod (index, new AutoMod);
            processor.setMod (index, kind);
            settle();
            clickTool (index, "link");
            Mouse (knob).click();
            Mouse (tile (index)).drag ({ 80, 40 }, { 160, 70 });
            EXPECT_EQ (tile (index++).getMod()->getLinks().size(), 1u);
        }
    }

    put (5, AutoMod::emptyMod);
    put (6, AutoMod::lfoMod);
    clickTool (6, "pin");

    for (int frame = 0; frame < 20; ++frame)
        renderToImage (tile (1));

    savePicture (renderToImage (rack), "rack");

    EXPECT_GT (audio.numBlocks, 0);
    EXPECT_EQ (audio.numAllocations, 0);
    EXPECT_TRUE (audio.stayedFinite);
}
} // namespace tessarel::test
