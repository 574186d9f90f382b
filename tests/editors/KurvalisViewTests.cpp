#include "editors/KurvalisUI.h"
#include "editors/LevelTrail.h"
#include "editors/TransferCurve.h"
#include "effects/KurvalisAP.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/Scenes.h"
#include "tests/support/ToneResponse.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using enum KurvalisAP::Param;
using Area = juce::Rectangle<int>;

struct KurvalisView : testing::Test
{
    /** Where the curve shows a node of these levels. */
    juce::Point<int> pointFor (float inputDb, float outputDb) const
    {
        const auto& graph = view->curveGraph;
        return { juce::roundToInt (float (graph.getWidth()) * (1 - TransferCurve::get_prop_for_db (inputDb))),
                 juce::roundToInt (float (graph.getHeight()) * TransferCurve::get_prop_for_db (outputDb)) };
    }

    void open()
    {
        view = std::make_unique<KurvalisUI> (&effect);
        window = std::make_unique<TestWindow> (*view);
        deliverMessages();
    }

    KurvalisAP effect;
    std::unique_ptr<KurvalisUI> view;
    std::unique_ptr<TestWindow> window;
};
} // namespace

TEST_F (KurvalisView, OpeningDrawsBothBanksIntoTheirTables)
{
    // The effect's own reading of the default nodes differs from the curve's by up to 1.3 dB.
    ASSERT_NEAR (effect.getGainResponse (0, 500), 15.74, 0.01);
    open();

    for (int bank = 0; bank < KurvalisAP::numBanks; ++bank)
        for (const auto& [index, attenuationDb] : { std::pair (0, 60.0f), { 333, 20.03f }, { 500, 16.36f }, { 999, 3.15f } })
            EXPECT_NEAR (effect.getGainResponse (bank, index), attenuationDb, 0.005) << bank << " " << index;
}

TEST_F (KurvalisView, LaysOutItsGraphsOverTheHistorysLevelScale)
{
    open();
    EXPECT_EQ (view->curveGraph.getBounds(), Area (20, 110, 424, 333));
    EXPECT_EQ (view->fftBand.getBounds(), Area (0, 0, 636, 30));
    EXPECT_EQ (view->limiterPanel.getBounds(), Area (640, 324, 60, 126));
    EXPECT_EQ (view->morphContainer.getBounds(), Area (226, 371, 120, 75));
    EXPECT_EQ (view->controlContainer.getBounds(), Area (354, 371, 200, 75));
    EXPECT_EQ (view->morphContainer.morphKnob.getBounds(), Area (35, 20, 50, 47));

    view->setSize (650, 450);
    EXPECT_EQ (view->historyGraph.getBounds(), Area (-17, 0, 667, 450));
    EXPECT_EQ (view->curveGraph.getBounds(), Area (0, int (view->historyGraph.get_Y_for_dB (0)), 650, 450).withBottom (450));
    EXPECT_EQ (view->morphContainer.getBounds(), Area (226, 371, 120, 75));
}

TEST_F (KurvalisView, ANodeAddedOnTheCurveIsHeardAndDeleteTakesItAway)
{
    Player player (effect);
    const Tone tone { .amplitude = 0.05f };
    open();
    const auto before = measureGainDb (player, tone);

    Mouse mouse (view->curveGraph);
    mouse.doubleClick (pointFor (-30, -54));
    ASSERT_EQ (effect.nodeBanks[0].size(), 4);
    EXPECT_EQ (view->curveGraph.selectedNode, effect.nodeBanks[0][2]);
    EXPECT_NEAR (effect.nodeBanks[0][2]->in_dB.getParamValue(), -30, 0.3);
    EXPECT_LT (measureGainDb (player, tone), before - 10);

    // Keys with a modifier are used up, but change nothing.
    EXPECT_TRUE (pressKey (*view, { juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier, 0 }));
    EXPECT_EQ (effect.nodeBanks[0].size(), 4);

    EXPECT_TRUE (pressKey (*view, juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (effect.nodeBanks[0].size(), 3);
    EXPECT_EQ (view->curveGraph.selectedNode, nullptr);
    EXPECT_NEAR (measureGainDb (player, tone), before, 0.05);
    EXPECT_EQ (effect.nodeBanks[1].size(), 3);

    // With nothing selected a key does nothing; Backspace takes a selected node as Delete does, and so does a second double-click.
    EXPECT_TRUE (pressKey (*view, juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_EQ (effect.nodeBanks[0].size(), 3);

    mouse.doubleClick (pointFor (-30, -54));
    ASSERT_EQ (effect.nodeBanks[0].size(), 4);
    EXPECT_TRUE (pressKey (*view, juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_EQ (effect.nodeBanks[0].size(), 3);

    mouse.doubleClick (pointFor (-30, -54));
    ASSERT_EQ (effect.nodeBanks[0].size(), 4);
    mouse.doubleClick (pointFor (-30, -54));
    EXPECT_EQ (effect.nodeBanks[0].size(), 3);
    EXPECT_EQ (view->curveGraph.selectedNode, nullptr);
}

TEST_F (KurvalisView, DragsMoveNodesWithinTheGraphAndBendSegments)
{
    open();
    auto& nodes = effect.nodeBanks[0];
    Mouse mouse (view->curveGraph);
    const auto press = pointFor (-50, -50), beyond = view->curveGraph.getLocalBounds().getBottomRight() + juce::Point (50, 50);

    // Between the first two nodes, a press bends their segment: the handle follows the pointer, within the segment's box.
    mouse.drag (press, { press.x, beyond.y });
    EXPECT_FLOAT_EQ (nodes[0]->curve_y, 0);
    EXPECT_NEAR (nodes[0]->curve_x, press.x / (view->curveGraph.getWidth() * (1 - TransferCurve::get_prop_for_db (-40))), 0.01);
    EXPECT_FLOAT_EQ (nodes[1]->curve_y, 0.5f);

    const auto* moved = nodes[1];
    mouse.drag (pointFor (-40, -20), beyond);
    EXPECT_FLOAT_EQ (moved->in_dB.getParamValue(), 0);
    EXPECT_FLOAT_EQ (moved->out_dB.getParamValue(), -60);
    EXPECT_NEAR (effect.getGainResponse (0, 999), 60, 0.01);
}

TEST_F (KurvalisView, WithMorphingOffOnlyTheBankButtonsAreGreyed)
{
    // A new effect blends by its Morph knob, at bank A, until morphing is switched on and off.
    open();
    auto& panel = view->morphContainer;
    renderToImage (*view);
    EXPECT_FALSE (panel.morphSwitch.getToggleState());
    EXPECT_FALSE (panel.aButton.isEnabled() || panel.bButton.isEnabled());
    EXPECT_TRUE (panel.morphKnob.isEnabled());

    Mouse (panel.morphSwitch).click();
    EXPECT_TRUE (panel.aButton.isEnabled() && panel.bButton.isEnabled() && panel.morphKnob.isEnabled());
}

TEST_F (KurvalisView, TheMorphPanelChoosesTheBankThatIsEdited)
{
    effect.setMorphEnabled (true);
    effect.setBankB (true);
    open();
    auto& panel = view->morphContainer;
    EXPECT_TRUE (panel.bButton.getToggleState());
    EXPECT_EQ (view->curveGraph.getSelectedBank(), 1);

    Mouse (panel.aButton).click();
    deliverMessages();
    EXPECT_EQ (view->curveGraph.getSelectedBank(), 0);
    EXPECT_FALSE (bool (effect.getPresetProperty ("bankB")));

    Mouse (panel.bButton).click();
    deliverMessages();
    Mouse (view->curveGraph).doubleClick (pointFor (-10, -30));
    EXPECT_EQ (effect.nodeBanks[1].size(), 4);
    EXPECT_EQ (effect.nodeBanks[0].size(), 3);

    // Switched off, the bank stays until the next refresh, which goes back to bank A.
    Mouse (panel.morphSwitch).click();
    EXPECT_FALSE (effect.param (morph).isEnabled());
    EXPECT_FALSE (panel.aButton.isEnabled() || panel.bButton.isEnabled() || panel.morphKnob.isEnabled());
    EXPECT_TRUE (panel.bButton.getToggleState());

    view->refreshUI();
    deliverMessages();
    EXPECT_TRUE (panel.aButton.getToggleState());
    EXPECT_FALSE (bool (effect.getPresetProperty ("bankB")));
    EXPECT_EQ (view->curveGraph.getSelectedBank(), 0);
}

TEST_F (KurvalisView, TheBandStripMovesTheCrossoversButKeepsThemApart)
{
    open();
    auto& strip = view->fftBand;
    auto &low = effect.param (loCrossover), &high = effect.param (hiCrossover);
    Mouse mouse (strip);

    mouse.drag ({ 2, 15 }, { strip.getWidth() + 100, 15 });
    EXPECT_FLOAT_EQ (low.getValue(), high.getValue() - 0.01f);

    low.setValue (0.3f);
    high.setValue (0.6f);
    const auto middle = juce::roundToInt (0.45f * float (strip.getWidth()));
    mouse.drag ({ middle, 5 }, { middle, 45 });
    EXPECT_NEAR (low.getValue(), 0.2, 1e-5);
    EXPECT_NEAR (high.getValue(), 0.7, 1e-5);

    mouse.drag ({ middle, 5 }, { middle, 405 });
    EXPECT_FLOAT_EQ (low.getValue(), 0);
    EXPECT_FLOAT_EQ (high.getValue(), 1);

    // Near both lines of a narrow band, the low one is taken.
    low.setValue (0.5f);
    high.setValue (0.51f);
    const auto between = juce::roundToInt (0.505f * float (strip.getWidth()));
    mouse.drag ({ between, 15 }, { between - 60, 15 });
    EXPECT_LT (low.getValue(), 0.45f);
    EXPECT_FLOAT_EQ (high.getValue(), 0.51f);
}

TEST_F (KurvalisView, TheLimiterPanelTheMakeupAndTheAuditionFollowTheEffect)
{
    effect.sharedData->sampleRate = 44100;
    effect.limiter.setRelease (4410);
    open();
    auto& panel = view->limiterPanel;
    EXPECT_NEAR (panel.thresholdSlider.getValue(), -6, 0.01);
    EXPECT_NEAR (panel.attackKnob.getValue(), 2.27, 0.01);
    EXPECT_NEAR (panel.releaseKnob.getValue(), 100, 0.01);

    panel.attackKnob.setValue (10, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (effect.limiter.getAttack(), 441);

    effect.param (autoMakeup).setValue (1);
    EXPECT_TRUE (waitUntil ([&] { return ! view->outMeter.getSlider()->isEnabled(); }));

    Mouse (view->auditionButton).click();
    EXPECT_TRUE (effect.bandOnly);
    loadKeys (effect, { { "bandOnly", false } });
    deliverMessages();
    EXPECT_FALSE (view->auditionButton.getToggleState());
}

TEST (LevelTrail, FadesAndDrawsInAsJUCEWouldDrawIt)
{
    LevelTrail trail;
    trail.setSize (200, 120);
    juce::Image expected (juce::Image::ARGB, 200, 120, true);

    {
        juce::Graphics dots (trail.advance());
        juce::Graphics same (expected);
        juce::Random random (3);

        for (int i = 0; i < 40; ++i)
        {
            const auto area = juce::Rectangle (random.nextFloat() * 200, random.nextFloat() * 120, 4.0f, 4.0f);
            const auto colour = juce::Colour (random.nextInt()).withAlpha (random.nextFloat());

            for (auto* g : { &dots, &same })
            {
                g->setColour (colour);
                g->fillEllipse (area);
            }
        }
    }

    for (int frame = 0; frame < 3; ++frame)
    {
        trail.advance();

        auto previous = expected.createCopy();
        previous.multiplyAllAlphas (0.9f);
        expected.clear (expected.getBounds());
        juce::Graphics g (expected);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (previous, juce::AffineTransform::scale (0.995f, 0.995f, 100, 108));
    }

    // Premultiplied, as both are drawn.
    const juce::Image::BitmapData ours (trail.getNewest(), juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData juces (expected, juce::Image::BitmapData::readOnly);
    int largestDifference = 0;

    for (int y = 0; y < 120; ++y)
        for (int i = 0; i < 200 * ours.pixelStride; ++i)
            largestDifference =
                std::max (largestDifference, std::abs (int (ours.getLinePointer (y)[i]) - int (juces.getLinePointer (y)[i])));

    EXPECT_LE (largestDifference, 4);
}
} // namespace tessarel::test
