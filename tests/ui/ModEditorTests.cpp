#include "style/StyleSheet.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/Waiting.h"
#include "ui/mods/ADSRModUI.h"
#include "ui/mods/CurveModUI.h"
#include "ui/mods/EnvFollModUI.h"
#include "ui/mods/SeqModUI.h"
#include "ui/mods/WaveGenModUI.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
/** A modulator's editor in a window, and the part of it that a test works. */
template <typename Mod, typename Part>
struct Edited
{
    Edited (int width = 300, int height = 200)
    {
        editor->setSize (width, height);
        window.emplace (*editor);
    }

    const juce::ReferenceCountedObjectPtr<Mod> mod { new Mod };
    const std::unique_ptr<juce::Component> editor { mod->getEditor() };
    Part& part = *findChild<Part> (*editor);
    std::optional<TestWindow> window;
};

/** The curve editor is 200 x 200, so that a pixel is 0.005. */
struct CurveEditing : testing::Test,
                      Edited<CurveMod, CurveEditor>
{
    CurveEditing() : Edited (210, 300) {}

    void expectXs (const std::vector<float>& xs)
    {
        ASSERT_EQ (nodes.size(), xs.size());

        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR (nodes[i]->x, xs[i], 1e-5f) << i;
    }

    void pressCommand (int letter) { part.keyPressed ({ letter, juce::ModifierKeys::commandModifier, 0 }); }

    Mouse mouse { part };
    std::vector<Curve::ControlNode::Ptr>& nodes = mod->curve.nodes;
};
} // namespace

TEST (ModEditors, OneStrokeDrawsEveryStep)
{
    Edited<SeqMod, SeqModUI::ModGraph> edited;
    Mouse (edited.part).drag ({ 0, 0 }, edited.part.getLocalBounds().getBottomRight());

    const auto step = [&] (int index) { return edited.mod->getAutoVal (((float) index + 0.5f) / 16); };
    EXPECT_EQ (step (0), 1);
    EXPECT_EQ (step (15), -1);
    EXPECT_FALSE (edited.mod->isGesturing());

    for (int i = 1; i < 16; ++i)
        EXPECT_LT (step (i), step (i - 1)) << i;
}

TEST (ModEditors, TheFollowersWindowIsNeverEmpty)
{
    Edited<EnvFollMod, EnvFollModUI::RangeTrigger> edited;

    for (const auto [handlesDb, lowDb, highDb] : { std::array { -30.0f, -30.0f, -29.0f }, { 0, -1, 0 }, { -60, -60, -59 } })
    {
        Mouse mouse (edited.part);
        mouse.press ({ 10, 50 });
        edited.part.setMinAndMaxValues (handlesDb, handlesDb);
        EXPECT_EQ (edited.mod->envRange_min, lowDb);
        EXPECT_EQ (edited.mod->envRange_max, highDb);
        mouse.release();
    }
}

TEST (ModEditors, TheEnvelopeIsShapedAndItsThresholdSet)
{
    Edited<ADSRMod, ADSR_GenGraph> edited;
    auto& mod = *edited.mod;
    mod.attack.setParamValue (10);
    mod.decay.setParamValue (100);
    mod.sustain.setParamValue (20);

    const std::array expected { 0.0131f, 0.131f, 0.2f, 0.656f };

    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (edited.part.getStageWidths()[i], expected[i], 0.0005f);

    Mouse (edited.part).drag ({ 70, 80 }, { 70, 30 });
    EXPECT_NEAR (mod.sustain.getParamValue(), 70, 0.01f);
    Mouse (edited.part).drag ({ 200, 30 }, { 200, 50 });
    EXPECT_NEAR (mod.releaseSlope.getValue(), 0.7f, 0.001f);

    Mouse (*findChild<ADSRModUI::TriggerLevel> (*edited.editor)).click();
    EXPECT_NEAR (mod.triggerLevel, 0.0316f, 0.001f);
}

TEST (ModEditors, TheWavePickerAndTheGeneratorFollowEachOther)
{
    Edited<WaveGenMod, WaveGeneratorGraph> edited;
    auto& picker = edited.part.waveSelector;

    Mouse (edited.part).moveTo ({ 20, 20 });
    Mouse (picker).click();
    ASSERT_TRUE (chooseMenuItem (squareWave));
    EXPECT_TRUE (waitUntil ([&] { return edited.mod->generator->waveType == squareWave; }));
    EXPECT_EQ (edited.mod->amp.getParamValue(), 0) << "The press was not the pad's";

    edited.mod->generator->waveType = triangleWave;
    edited.mod->generator->triggerRefresh();
    EXPECT_TRUE (waitUntil ([&] { return picker.selectedIndex == triangleWave; }));
}

TEST (ModEditors, TheWaveScopeShowsItsNewestValuesAtTheRightAfterAShrink)
{
    WaveGeneratorGraph graph (std::make_shared<WaveGenerator>());
    graph.displayQueue = new LockFreeQueue();

    const auto show = [&] (size_t count, float value)
    {
        graph.displayQueue->writeTo (std::vector (count, value).data(), (int) count);
        return renderToImage (graph);
    };

    graph.setSize (400, 100);
    show (350, 0);
    graph.setSize (100, 100);
    const auto flat = show (100, 0), stepped = show (40, 1);

    const auto changesIn = [&] (juce::Rectangle<int> area)
    { return countDifferentPixels (flat.getClippedImage (area), stepped.getClippedImage (area)); };
    EXPECT_EQ (changesIn ({ 0, 0, 55, 100 }), 0);
    EXPECT_GT (changesIn ({ 60, 10, 35, 30 }), 500);
}

TEST_F (CurveEditing, ASelectionIsPastedOverWhatLiesThere)
{
    for (const auto x : { 40, 80, 140 })
        mouse.doubleClick ({ x, 20 });

    mouse.drag ({ 10, 2 }, { 100, 40 });
    pressCommand ('c');
    mouse.click ({ 120, 190 });
    pressCommand ('V');
    expectXs ({ 0, 0.2f, 0.4f, 0.6f, 0.8f, 1 });

    mouse.click ({ 180, 190 });
    pressCommand ('v');
    expectXs ({ 0, 0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 1 });
}

TEST_F (CurveEditing, OneNodeAlwaysStays)
{
    mouse.click ({ 2, 197 });
    mouse.click ({ 197, 2 }, juce::ModifierKeys::shiftModifier);
    part.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    expectXs ({ 1 });

    mouse.doubleClick ({ 197, 2 });
    expectXs ({ 1 });
}

TEST_F (CurveEditing, SegmentsBendAndNodesStopAtTheEdges)
{
    mouse.drag ({ 100, 100 }, { 100, 0 });
    EXPECT_NEAR (mod->curve.getValueAt (0.5f), 0.75f, 0.001f);

    mouse.drag ({ 197, 2 }, { 300, 400 });
    EXPECT_EQ (nodes[1]->x, 1);
    EXPECT_EQ (nodes[1]->y, 0);

    mouse.drag ({ 100, 195 }, { 100, 100 });
    EXPECT_EQ (nodes[0]->curve_y, 1) << "A flat segment has no height to measure by";
}
} // namespace tessarel::test
