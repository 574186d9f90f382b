#include "editors/CompHistGraph.h"
#include "editors/CompressorUI.h"
#include "editors/EnvFollowerUI.h"
#include "editors/EvennaEditor.h"
#include "editors/HistoryGraph.h"
#include "editors/KurvalisUI.h"
#include "editors/LimiterControl.h"
#include "effects/CompressorProcessor.h"
#include "effects/EnvFollowerProcessor.h"
#include "effects/KurvalisAP.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/PaintedText.h"
#include "tests/support/Pictures.h"
#include "tests/support/Scenes.h"
#include "tests/support/Waiting.h"
#include "tools/rig/Source.h"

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

TEST (DynamicsViews, TheGainScaleReachesOneAndAHalfTimesTheThreshold)
{
    // 300 high with the divider at 0.33: the gain area runs from y 28, below the graph's buttons, to 99 - 16 = 83, with the power 2/3.
    Shown<CompHistGraph, CompressorProcessor> shown;
    auto& graph = shown.graph;
    ASSERT_FLOAT_EQ (graph.separatorFraction, 0.33f);

    struct Case
    {
        float thresholdDb, gainDb, y;
    };

    for (const auto& [thresholdDb, gainDb, y] : std::initializer_list<Case> {
             { -15, 0, 28 },
             { -15, 6, 28 },
             { -15, -22.5f / 8, 28 + 55 * 0.25f },
             { -15, -22.5f, 83 },
             { -15, -40, 83 },
             { -1, -1.5f, 28 + 55 * std::pow (0.5f, 2.0f / 3) }, // The scale is at least 3 dB deep.
             { -1, -3, 83 },
         })
    {
        shown.effect.param (CompressorProcessor::threshold).setParamValue (thresholdDb);
        EXPECT_NEAR (graph.get_Y_for_GR (gainDb), y, 0.05) << thresholdDb << " " << gainDb;
    }
}

// At the sizes of the compressor's three views: with no reduction the gain trace rests at the top of its scale, where the graph
// keeps its buttons; and the scales' labels stay inside the edges that the graph fades out.
TEST (DynamicsViews, TheCompressorsTraceAndLabelsStayClearOfItsButtonsAndFadingEdges)
{
    for (const auto height : { 520, 436, 346 })
    {
        Shown<CompHistGraph, CompressorProcessor> shown;
        auto& graph = shown.graph;
        TestWindow window { graph };
        graph.setSize (595, height);

        // With the pointer over it the graph reads out the levels under the pointer, as a box of their own.
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition ({ 0, 0 });

        for (auto* button : { (juce::Component*) findChild<CompHistGraph::ZoomButton> (graph),
                              (juce::Component*) findChild<juce::TextButton> (graph, "i") })
        {
            ASSERT_NE (button, nullptr);

            for (const auto gainDb : { 0.0f, 5.0f })
                EXPECT_GE (graph.get_Y_for_GR (gainDb), float (button->getBottom() + 1)) << height << ": " << gainDb << " dB";
        }

        const auto clear = graph.getLocalBounds().toFloat().reduced (float (EdgeFadeFilter::getFadeWidth (graph.getWidth(), height)));
        const auto texts = recordTexts ({ graph.getWidth(), height }, [&] (juce::Graphics& g) { graph.paint (g); });
        EXPECT_TRUE (std::ranges::any_of (texts, [] (const PaintedText& painted) { return painted.text == "48"; })) << height;

        for (const auto& painted : texts)
            EXPECT_LE (painted.area.getBottom(), clear.getBottom() + 1)
                << height << ": \"" << painted.text << "\" at " << painted.area.toString();
    }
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

TEST (DynamicsViews, TheCompressorsHistoryGetsItsRateOfValuesASecondOnlyWhilePlaying)
{
    CompressorProcessor compressor;
    Player player (compressor);
    auto& queue = *compressor.inputMeterQueue;

    player.render (noise (48000));
    EXPECT_NEAR (queue.getNumReady(), 100, 1);

    compressor.historyRate = 300;
    player.render (noise (48000));
    EXPECT_NEAR (queue.getNumReady(), 400, 2);

    player.isPlaying = false;
    player.render (noise (48000));
    EXPECT_NEAR (queue.getNumReady(), 400, 2);
}

TEST (DynamicsViews, TheLimiterPanelOpensOnTheLimitersSettingsInMilliseconds)
{
    const juce::SharedResourcePointer<MySharedData> sharedData;
    sharedData->sampleRate = 44100;
    SimpleLimiter limiter;
    LimiterControl panel (&limiter);

    EvennaEQAP eq;
    EvennaEditor eqView (&eq);
    KurvalisAP kurvalis;
    KurvalisUI kurvalisView (&kurvalis);

    for (const auto* shown : { &panel, findChild<LimiterControl> (eqView), findChild<LimiterControl> (kurvalisView) })
    {
        ASSERT_NE (shown, nullptr);
        EXPECT_NEAR (shown->thresholdSlider.getValue(), -6, 0.01);
        EXPECT_NEAR (shown->attackKnob.getValue(), 2.27, 0.01);
        EXPECT_NEAR (shown->releaseKnob.getValue(), 226.76, 0.01);
    }

    panel.attackKnob.setValue (10, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (limiter.getAttack(), 441);
}

// The panel's threshold goes from -12 to -3 dB, while a preset may hold any threshold.
template <typename Effect, typename View>
void expectAShownLimiterToBeSavedAsLoaded (const char* presetName)
{
    Effect effect;
    const auto loadThreshold = [&] (float thresholdDb)
    { copyState (effect, effect, [=] (juce::ValueTree scene) { scene.setProperty ("limThreshold", thresholdDb, nullptr); }); };
    const auto savedThreshold = [&]
    {
        effect.setMetadata ({ "meta", { { "name", presetName } } });
        const auto preset = InternalPlugin::loadPresetXml (effect.saveCurrentPreset());
        return float (preset.getChildWithName (effect.getPlugID()).getProperty ("limThreshold", 0));
    };

    // Loaded while the editor shows -6 dB, and loaded before it opens.
    View openFirst (&effect);
    loadThreshold (-20);
    settleMessages();
    EXPECT_NEAR (findChild<LimiterControl> (openFirst)->thresholdSlider.getValue(), -12, 0.01) << presetName;
    EXPECT_FLOAT_EQ (savedThreshold(), -20) << presetName;

    loadThreshold (-1);
    View openedAfter (&effect);
    findChild<LimiterControl> (openedAfter)->refreshUI();
    settleMessages();
    EXPECT_FLOAT_EQ (savedThreshold(), -1) << presetName;

    // Moving the control is what sets the limiter.
    findChild<LimiterControl> (openedAfter)->thresholdSlider.setValue (-9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (savedThreshold(), -9) << presetName;
}

TEST (DynamicsViews, ALimiterSettingBeyondItsControlIsShownAtTheEndAndSavedAsItWas)
{
    expectAShownLimiterToBeSavedAsLoaded<EvennaEQAP, EvennaEditor> ("Loud EQ");
    expectAShownLimiterToBeSavedAsLoaded<KurvalisAP, KurvalisUI> ("Loud Curves");
}

TEST (DynamicsViews, TheLimiterBarGrowsDownToFullHeightAt24DecibelsOfReduction)
{
    SimpleLimiter limiter;
    LimiterControl panel (&limiter);
    panel.setSize (60, 300);

    // What the reduction adds to the picture, and how much of that area it changes: the bar must not hide under the slider.
    const auto differenceOf = [&]
    {
        const auto lit = renderToImage (panel);
        limiter.setEnabled (false);
        const auto unlit = renderToImage (panel);
        limiter.setEnabled (true);

        juce::Rectangle<int> changed;

        for (int y = 0; y < lit.getHeight(); ++y)
            for (int x = 0; x < lit.getWidth(); ++x)
                if (lit.getPixelAt (x, y) != unlit.getPixelAt (x, y))
                    changed = changed.getUnion ({ x, y, 1, 1 });

        return std::pair (changed, countDifferentPixels (lit, unlit));
    };

    EXPECT_EQ (differenceOf().second, 0) << "no reduction yet";

    // 26 dB over the threshold, for longer than the attack.
    Audio loud = constant (10, 4096);
    limiter.process (loud);
    ASSERT_LT (limiter.getCurrentGain(), 0.063f);

    const auto [changed, numChanged] = differenceOf();
    EXPECT_EQ (changed, juce::Rectangle (2, 72, 16, 300 - 74 - 4));
    EXPECT_GT (numChanged, changed.getWidth() * changed.getHeight() * 3 / 4);
}

TEST (DynamicsViews, TheCompressorsButtonsSetItsModeAndRouting)
{
    CompressorProcessor compressor;
    CompressorUI view (&compressor);
    TestWindow window { view };

    Mouse (view.responseButton).click();
    Mouse (*findChild<TransferCurve> (view)).click();
    EXPECT_NEAR (compressor.param (CompressorProcessor::threshold).getParamValue(), -21.2, 0.1);
    EXPECT_NEAR (compressor.param (CompressorProcessor::ratio).getParamValue(), 0.55, 0.01);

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
    Mouse (view.midToSideButton).click();
    EXPECT_EQ (compressor.sideCompBy, CompressorProcessor::noDetector);
    EXPECT_FALSE (view.midToSideButton.getToggleState() || view.sideToSideButton.getToggleState());

    Mouse (view.inputButton).click();
    EXPECT_FALSE (view.responseButton.getToggleState());
}

TEST (DynamicsViews, AutomaticReleaseAndMakeupGreyTheKnobsTheyTakeOver)
{
    using C = CompressorProcessor;
    CompressorProcessor compressor;
    CompressorUI view (&compressor);
    TestWindow window { view };
    std::vector<AudioLevelIndicator*> meters;

    for (auto* child : view.getChildren())
        if (auto* meter = dynamic_cast<AudioLevelIndicator*> (child))
            meters.push_back (meter);

    ASSERT_EQ (meters.size(), 2u);
    auto& outFader = *meters[1]->getSlider();

    const auto usable = [&]
    {
        view.refreshUI();
        renderToImage (view);
        return std::pair (view.slider (C::release).isEnabled(), outFader.isEnabled());
    };

    EXPECT_EQ (usable(), std::pair (true, true));
    compressor.param (C::autoRelease).setParamValue (1);
    EXPECT_EQ (usable(), std::pair (false, true));
    compressor.param (C::autoMakeup).setParamValue (1);
    EXPECT_EQ (usable(), std::pair (false, false));
    compressor.param (C::autoRelease).setParamValue (0);
    compressor.param (C::autoMakeup).setParamValue (0);
    EXPECT_EQ (usable(), std::pair (true, true));
}

TEST (DynamicsViews, TheCompressorReopensAsItWasLeft)
{
    CompressorProcessor compressor;
    CompressorUI (&compressor).responseButton.setToggleState (true, juce::sendNotificationSync);
    {
        CompressorUI reopened (&compressor);
        EXPECT_TRUE (findChild<TransferCurve> (reopened)->isVisible());
    }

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
TEST (DynamicsViews, InMidSideModeALoudSideLowersTheMidOnlyWhenItCompressesIt)
{
    constexpr double midHz = 500, sideHz = 3000;
    constexpr float midPeak = 0.02f, sidePeak = 0.5f;

    CompressorProcessor compressor;
    compressor.param (CompressorProcessor::threshold).setParamValue (-20);
    compressor.param (CompressorProcessor::ratio).setParamValue (1);
    CompressorUI view (&compressor);
    TestWindow window { view };
    Player player (compressor);

    const auto midLevelDb = [&]
    {
        const auto mid = sine (midHz, midPeak, 48000), side = sine (sideHz, sidePeak, 48000);
        Audio stereo (2, mid.getNumSamples());

        for (int i = 0; i < stereo.getNumSamples(); ++i)
        {
            stereo.setSample (0, i, mid.getSample (0, i) + side.getSample (0, i));
            stereo.setSample (1, i, mid.getSample (0, i) - side.getSample (0, i));
        }

        const auto out = tail (player.render (stereo), 24000);
        Audio outMid (1, out.getNumSamples());
        outMid.copyFrom (0, 0, out, 0, 0, out.getNumSamples());
        outMid.addFrom (0, 0, out, 1, 0, out.getNumSamples());
        outMid.applyGain (0.5f);
        return decibels (levelAt (outMid, midHz));
    };

    Mouse (view.inputButton).click();
    Mouse (view.stereoModeButton).click();
    ASSERT_TRUE (view.midToMidButton.getToggleState());
    const auto byMidDb = midLevelDb();
    EXPECT_NEAR (byMidDb, decibels (midPeak), 1) << "the quiet mid is left alone";

    Mouse (view.sideToMidButton).click();
    EXPECT_LT (midLevelDb(), byMidDb - 6);

    Mouse (view.sideToMidButton).click();
    EXPECT_NEAR (midLevelDb(), byMidDb, 1) << "with no detector the mid is not compressed";
}

TEST (DynamicsViews, TheEnvelopeDropsAtTheRightEdgeAndKeepsInStepWithTheLevels)
{
    EnvFollowerProcessor follower;
    EnvGraph graph (&follower);
    graph.setSize (800, 150);

    const auto pointsOf = [] (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;

        for (juce::Path::Iterator element (path); element.next();)
            if (element.elementType != juce::Path::Iterator::closePath)
                points.emplace_back (element.x1, element.y1);

        return points;
    };

    // Silence: the envelope runs along the top of the upper third, 8 to 58, then drops at x 796. The level, scaled from 0 at the
    // bottom of the lower two thirds (142) to 1 at their top (50), lies along that bottom.
    renderToImage (graph);
    auto envelope = pointsOf (graph.getEnvelopeTrace());
    ASSERT_EQ (envelope.size(), EnvGraph::historyLength + 1);
    EXPECT_EQ (envelope.front(), juce::Point (4.0f, 8.0f));
    EXPECT_EQ (envelope[EnvGraph::historyLength - 1], juce::Point (796.0f, 8.0f));
    EXPECT_EQ (envelope.back(), juce::Point (796.0f, 58.0f));
    EXPECT_EQ (graph.getLevelOutline().getBounds(), juce::Rectangle (4.0f, 142.0f, 792.0f, 0.0f));

    // The envelope's queue has lost two of five values. Its three are drawn where the levels of their time are, two columns left of
    // the newest level.
    for (int i = 0; i < 5; ++i)
        follower.levelQueue->write (0.5f);

    for (int i = 0; i < 3; ++i)
        follower.envelopeQueue->write (1.0f);

    renderToImage (graph);
    envelope = pointsOf (graph.getEnvelopeTrace());
    std::vector<int> fullColumns;

    for (int i = 0; i < EnvGraph::historyLength; ++i)
        if (envelope[size_t (i)].y > 57)
            fullColumns.push_back (i);

    EXPECT_EQ (fullColumns, (std::vector { 294, 295, 296 }));
    EXPECT_NEAR (graph.getLevelOutline().getBounds().getY(), 142 - 0.5f * 92, 0.01f) << "half a level is half-way up";
}

//==============================================================================
using ResizedView = testing::TestWithParam<INTERNAL_PLUGIN_TYPE>;

TEST_P (ResizedView, PaintsAtAnySizeWhileAudioRuns)
{
    const auto effect = makeEffect (GetParam());
    effect->enabledParam.setParamValue (1);
    Player player (*effect);
    player.render (noise (512));

    const AudioThread audio (player);
    const std::unique_ptr<juce::Component> view (effect->createNativeUI());
    ASSERT_NE (view, nullptr);
    const TestWindow window (*view);
    const auto designSize = view->getLocalBounds();

    // Where every part of the view is, and whether it shows.
    struct Placing
    {
        juce::Rectangle<int> bounds;
        bool isVisible;

        /** Where a hidden part lies does not matter. */
        bool looksLike (const Placing& other) const { return isVisible == other.isVisible && (! isVisible || bounds == other.bounds); }
    };

    const auto layoutOf = [&]
    {
        std::map<juce::Component*, Placing> layout;
        std::function<void (juce::Component&)> visit = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                layout[child] = { view->getLocalArea (&parent, child->getBounds()), child->isVisible() };
                visit (*child);
            }
        };

        visit (*view);
        return layout;
    };

    const auto describe = [] (const juce::Component* part, const Placing& placing)
    {
        return typeid (*part).name() + (" \"" + part->getName().toStdString() + "\" at ") + placing.bounds.toString().toStdString()
               + (placing.isVisible ? "" : " (hidden)");
    };

    const auto designLayout = layoutOf();

    for (const auto& [part, placing] : designLayout)
        if (placing.isVisible && ! placing.bounds.isEmpty())
            EXPECT_TRUE (designSize.expanded (20).contains (placing.bounds)) << describe (part, placing) << " lies outside the view";

    for (const auto size : { designSize, designSize / 2, juce::Rectangle (12, 9), designSize * 2, juce::Rectangle (0, 0), designSize })
    {
        view->setBounds (size);

        for (int frame = 0; frame < 2; ++frame)
        {
            ASSERT_TRUE (waitUntil ([&, target = audio.numBlocks + 4] { return audio.numBlocks >= target; }));
            const auto picture = renderToImage (*view);

            if (! size.isEmpty() && size.getWidth() > 100)
                EXPECT_FALSE (boundsOfPixels (picture).isEmpty()) << size.toString();
        }
    }

    // Back at its design size, it is laid out as it was at first.
    for (const auto& [part, placing] : layoutOf())
        if (const auto first = designLayout.find (part); first != designLayout.end())
            EXPECT_TRUE (placing.looksLike (first->second)) << describe (part, placing) << ", at first " << describe (part, first->second);

    EXPECT_TRUE (audio.stayedFinite);
}

INSTANTIATE_TEST_SUITE_P (, ResizedView, testing::Values (40, 3, 42, 5, 39, 1, 18, 41, 19),
                          [] (const auto& info)
                          { return juce::String (findEffectType (info.param)->name).removeCharacters (" ").toStdString(); });
} // namespace tessarel::test
