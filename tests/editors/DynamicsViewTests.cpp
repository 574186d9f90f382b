#include "editors/CompHistGraph.h"
#include "editors/CompressorUI.h"
#include "editors/HistoryGraph.h"
#include "editors/LimiterControl.h"
#include "effects/CompressorProcessor.h"
#include "effects/KurvalisAP.h"
#include "tests/support/Input.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
template <typename Graph, typename Effect>
struct Shown
{
    Shown() { graph.setSize (300, 300); }

    Effect effect;
    Graph graph { &effect };
};
} // namespace

TEST (DynamicsViews, DragsSetTheThresholdTheDividerAndTheZoom)
{
    Shown<CompHistGraph, CompressorProcessor> shown;
    auto& graph = shown.graph;
    TestWindow window { graph };

    Mouse (graph).drag ({ 100, int (graph.getThresholdY()) }, { 100, int (graph.get_Y_for_dB (-30)) });
    EXPECT_NEAR (shown.effect.param (CompressorProcessor::threshold).getParamValue(), -30, 0.5);

    Mouse (graph).drag ({ 10, int (300 * graph.separatorFraction) }, { 10, -50 });
    EXPECT_FLOAT_EQ (graph.separatorFraction, 0.1f);
    Mouse (graph).drag ({ 10, 30 }, { 10, 400 });
    EXPECT_FLOAT_EQ (graph.separatorFraction, 0.7f);
    graph.separatorFraction = 0.33f;

    Mouse (*findChild<CompHistGraph::ZoomButton> (graph)).drag ({ 5, 5 }, { 6, 5 });
    EXPECT_FLOAT_EQ (shown.effect.historyRate, 300);
}

TEST (DynamicsViews, TheHistoryScrollsAColumnForEachValueOnlyWhilePlaying)
{
    Shown<HistoryGraph, KurvalisAP> shown;
    auto& effect = shown.effect;

    const auto feed = [&] (int count, float levelDb)
    {
        for (int i = 0; i < count; ++i)
            for (const auto& queue : { effect.inputMeterQueue, effect.outputMeterQueue, effect.gainDbQueue })
                queue->write (levelDb);
    };

    const auto picture = [&] { return shown.graph.createComponentSnapshot (shown.graph.getLocalBounds()); };
    const auto empty = picture();
    const auto isFilledAt = [&] (int x) { return picture().getPixelAt (x, 130) != empty.getPixelAt (x, 130); };

    effect.sharedData->playHead.runFree();
    feed (20, -1);
    EXPECT_TRUE (isFilledAt (290));
    EXPECT_FALSE (isFilledAt (270));

    feed (100, -60);
    EXPECT_TRUE (isFilledAt (190));
    EXPECT_FALSE (isFilledAt (290));

    feed (30, -60);
    shown.graph.triggerRefresh();
    EXPECT_TRUE (isFilledAt (160));
    EXPECT_FALSE (isFilledAt (190));

    effect.sharedData->playHead.updateFromDAW ({});
    feed (50, -60);
    shown.graph.refreshGraph();
    EXPECT_EQ (effect.inputMeterQueue->getNumReady(), 50);
}

TEST (DynamicsViews, TheLimiterPanelOpensOnTheLimitersSettingsInMilliseconds)
{
    const juce::SharedResourcePointer<MySharedData> sharedData;
    sharedData->sampleRate = 44100;
    SimpleLimiter limiter;
    LimiterControl panel (&limiter);

    EXPECT_NEAR (panel.thresholdSlider.getValue(), -6, 0.01);
    EXPECT_NEAR (panel.attackKnob.getValue(), 2.27, 0.01);
    EXPECT_NEAR (panel.releaseKnob.getValue(), 226.76, 0.01);

    panel.attackKnob.setValue (10, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (limiter.getAttack(), 441);
}

TEST (DynamicsViews, TheCompressorsButtonsSetItsModeAndRouting)
{
    CompressorProcessor compressor;
    CompressorUI view (&compressor);
    TestWindow window { view };

    Mouse (view.responseButton).click();
    Mouse (view.expandButton).click();
    EXPECT_EQ (compressor.compressorMode, CompressorMode::ExpandDown);
    Mouse (view.upButton).click();
    EXPECT_EQ (compressor.compressorMode, CompressorMode::ExpandUp);

    Mouse (view.inputButton).click();
    Mouse (view.stereoModeButton).click();
    Mouse (view.sideToMidButton).click();
    EXPECT_TRUE (compressor.useMidSideMode);
    EXPECT_EQ (compressor.midCompBy, CompressorProcessor::sideDetector);
    EXPECT_EQ (compressor.sideCompBy, CompressorProcessor::noDetector);
    EXPECT_FALSE (view.midToMidButton.getToggleState());

    Mouse (view.midToSideButton).click();
    EXPECT_EQ (compressor.sideCompBy, CompressorProcessor::midDetector);

    Mouse (view.inputButton).click();
    EXPECT_FALSE (view.responseButton.getToggleState());
}

TEST (DynamicsViews, TheCompressorReopensAsItWasLeft)
{
    CompressorProcessor compressor;
    CompressorUI (&compressor).inputButton.setToggleState (true, juce::sendNotificationSync);
    compressor.auditionSidechain = true;

    CompressorUI view (&compressor);
    EXPECT_TRUE (view.triggerCombo.isVisible());
    EXPECT_TRUE (view.auditionButton.getToggleState());

    compressor.param (CompressorProcessor::sidechain).setValue (1);
    view.refreshUI();
    EXPECT_EQ (view.triggerCombo.getSelectedItemIndex(), 1);

    view.setSize (700, 500);
    EXPECT_TRUE (findChild<TransferCurve> (view)->isVisible());
    view.setSize (715, 520);
    EXPECT_FALSE (findChild<TransferCurve> (view)->isVisible());

    view.inputButton.setToggleState (false, juce::sendNotificationSync);
}
} // namespace tessarel::test
