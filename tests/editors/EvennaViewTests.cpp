#include "editors/EvennaEditor.h"
#include "effects/EvennaEQAP.h"
#include "tests/support/Input.h"
#include "tests/support/PaintedText.h"
#include "tests/support/Pictures.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using enum EvennaEQAP::BandParam;
using Area = juce::Rectangle<int>;

/** The rate at which the limiter panel turns samples into milliseconds. */
struct AtCdRate
{
    AtCdRate() { sharedData->sampleRate = 44100; }

    juce::SharedResourcePointer<MySharedData> sharedData;
};

struct EvennaView : testing::Test,
                    AtCdRate
{
    MidiParam& bandParam (int band, EvennaEQAP::BandParam which) { return eq.param (EvennaEQAP::paramIndex (band, which)); }

    /** Where a band's set point is drawn: its frequency across, its second parameter's position up over -24 to +24 dB. */
    juce::Point<int> markerOf (int band)
    {
        const auto hz = bandParam (band, freq).convertFrom0to1 (bandParam (band, freq).getValue());
        const auto markerDb = 48 * bandParam (band, res).getValue() - 24;
        return juce::Point (graph.getXforF (hz), graph.getYforGain (markerDb)).roundToInt();
    }

    /** The combined curve's level at the point nearest a frequency. */
    float combinedDbAt (float hz)
    {
        eq.refreshResponseCurves (graph.getWidth());
        const auto path = eq.getFreqResponse (-1);
        const auto x = path.getBounds().getWidth() * graph.getXforF (hz) / float (graph.getWidth());
        auto nearest = std::pair (std::numeric_limits<float>::max(), 0.0f);

        for (juce::Path::Iterator point (path); point.next();)
            nearest = std::min (nearest, std::pair (std::abs (point.x1 - x), point.y1));

        return nearest.second;
    }

    juce::Array<int> typeIds() const { return view.bandStrip.typeSelector.ids; }

    EvennaEQAP eq;
    EvennaEditor view { &eq };
    TestWindow window { view };
    ParaFreqGraph& graph = view.graph;
    FilterBandControls& strip = view.bandStrip;
};
} // namespace

TEST_F (EvennaView, OpensWithTheGraphTheFirstBandsStripAndANarrowColumn)
{
    EXPECT_EQ (view.getName(), "Para EQ UI");
    EXPECT_EQ (graph.getBounds(), Area (0, 0, 772, 400));
    EXPECT_EQ (strip.getBounds(), Area (4, 316, 220, 80));
    EXPECT_TRUE (strip.isVisible());
    EXPECT_EQ (strip.knobs[0].getMidiParam(), &bandParam (0, freq));
    EXPECT_EQ (view.slider (EvennaEQAP::mix).getBounds(), Area (776, 0, 20, 80));
    EXPECT_EQ (view.meter.getBounds(), Area (776, 84, 20, 160));
    EXPECT_EQ (view.limiterPanel.getBounds(), Area (776, 248, 20, 132));
    EXPECT_EQ (view.expander.getBounds(), Area (776, 380, 20, 20));
    EXPECT_EQ (view.expander.getButtonText(), "<<");
    EXPECT_FALSE (view.bandSelector.isVisible());

    // 800 Hz halves the mel axis, and the axis starts 10 % above the 24 dB that a marker can reach.
    EXPECT_NEAR (graph.getXforF (800), 386, 0.5);
    EXPECT_NEAR (graph.getYforGain (28.8f), 0, 0.5);

    // Every band's marker sits on its own curve, which boosts by 2 dB.
    for (int band = 0; band < 4; ++band)
        EXPECT_NEAR (graph.getYforGain (2), markerOf (band).y, 1) << band;
}

TEST_F (EvennaView, TheOutputFaderIsCaptionedAfterThePostGainThatItMoves)
{
    ASSERT_NE (view.meter.getSlider(), nullptr);
    EXPECT_EQ (view.meter.getSlider()->getMidiParam(), &eq.param (EvennaEQAP::postGain));

    Mouse (view.expander).click();
    ASSERT_TRUE (waitUntil ([&] { return graph.getWidth() == 726; }));
    const auto texts = paintTexts (view.meter);
    EXPECT_TRUE (std::any_of (texts.begin(), texts.end(), [] (const PaintedText& painted) { return painted.text == "Post Gain"; }));
    EXPECT_TRUE (std::none_of (texts.begin(), texts.end(), [] (const PaintedText& painted) { return painted.text.startsWith ("Vol"); }));
}

TEST_F (EvennaView, TheColumnWidensSmoothlyAndTheGraphAloneFillsASmallWindow)
{
    Mouse (view.expander).click();
    EXPECT_EQ (view.expander.getButtonText(), ">>");
    ASSERT_TRUE (waitUntil ([&] { return graph.getWidth() == 726; }));
    EXPECT_EQ (view.limiterPanel.getBounds().getX(), 730);

    Mouse (view.expander).click();
    EXPECT_EQ (view.expander.getButtonText(), "<<");
    ASSERT_TRUE (waitUntil ([&] { return graph.getWidth() == 772; }));

    view.setSize (789, 400);
    EXPECT_EQ (graph.getBounds(), Area (0, 0, 789, 400));
    view.setSize (790, 390);
    EXPECT_EQ (graph.getBounds(), Area (0, 0, 762, 390));
    EXPECT_FALSE (view.bandSelector.isVisible());

    const auto& fftButton = *findChild<juce::TextButton> (graph, "fft");
    view.setSize (600, 100);
    EXPECT_FALSE (fftButton.isVisible());
    view.setSize (600, 101);
    EXPECT_TRUE (fftButton.isVisible());
}

TEST_F (EvennaView, APressGrabsTheBandWithinSixteenPixels)
{
    const auto marker = markerOf (1), grabbed = marker - juce::Point (0, 15);
    const auto expectedPosition = graph.pixelYToParam (float (grabbed.y));
    Mouse mouse (graph);
    mouse.press (grabbed);
    EXPECT_EQ (graph.getFocusedFilter(), 1);
    EXPECT_EQ (eq.selectedBand, 1);
    EXPECT_FLOAT_EQ (bandParam (1, res).getValue(), expectedPosition);
    mouse.release();

    Mouse (graph).drag (grabbed, grabbed + juce::Point (40, 0));
    EXPECT_NEAR (bandParam (1, freq).getValue(), graph.pixelXToParam (float (grabbed.x + 40)), 1e-6);

    const auto missed = markerOf (2) + juce::Point (0, 17);
    const auto untouched = bandParam (2, res).getValue();
    Mouse (graph).click (missed);
    EXPECT_EQ (graph.getFocusedFilter(), -1);
    EXPECT_EQ (bandParam (2, res).getValue(), untouched);

    // Over two markers at once, the lower band wins.
    bandParam (3, freq).setValue (bandParam (2, freq).getValue());
    bandParam (3, res).setValue (bandParam (2, res).getValue());
    Mouse (graph).click (markerOf (2));
    EXPECT_EQ (graph.getFocusedFilter(), 2);
}

TEST_F (EvennaView, ADoubleClickOnAnEmptySpotPlacesTheNextBandThere)
{
    const juce::Point spot (600, 100);
    Mouse (graph).doubleClick (spot);
    deliverMessages();

    const auto& band = eq.bands[4];
    EXPECT_TRUE (band.set && band.enabled);
    EXPECT_EQ (eq.selectedBand, 4);
    EXPECT_EQ (graph.getFocusedFilter(), 4);
    EXPECT_NEAR (bandParam (4, freq).getValue(), 600.0f / 772, 1e-6);
    EXPECT_NEAR (bandParam (4, res).getValue(), graph.pixelYToParam (100), 1e-6);
    EXPECT_EQ (band.getTopology(), FilterTopologyType::linearSVF);
    EXPECT_EQ (band.getFilterType(), FilterType::peak);
    EXPECT_EQ (strip.knobs[1].getMidiParam(), &bandParam (4, res));
    EXPECT_EQ (strip.getPosition(), juce::Point (4, 316));
}

TEST_F (EvennaView, TheBandMenuActsOnTheParameterOfItsOwnSubmenu)
{
    Mouse (graph).click (markerOf (1), juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (waitUntil ([] { return ! openMenuItems().isEmpty(); }));
    EXPECT_EQ (openMenuItems(), juce::StringArray ("Freq 2", "Res 2"));

    ASSERT_TRUE (chooseMenuItem ("Res 2"));
    ASSERT_TRUE (chooseMenuItem ("Invert"));
    deliverMessages();
    EXPECT_TRUE (bandParam (1, res).isInverted());
    EXPECT_FALSE (bandParam (1, freq).isInverted());

    Mouse (graph).click (graph.getLocalBounds().getCentre(), juce::ModifierKeys::rightButtonModifier);
    deliverMessages();
    EXPECT_TRUE (openMenuItems().isEmpty());
}

TEST_F (EvennaView, TheGainAxisWidensAtOnceAndNarrowsAfterThirtyFrames)
{
    const auto position = bandParam (1, res).getValue();
    bandParam (1, res).setValue (1);
    graph.refreshGraph();

    // A marker at 24 dB is given 10 % room, 26.4 dB, and the axis a tenth of its span above that.
    EXPECT_NEAR (graph.getYforGain (31.44f), 0, 0.01);

    bandParam (1, res).setValue (position);

    for (int frame = 0; frame < 30; ++frame)
        graph.refreshGraph();

    EXPECT_NEAR (graph.getYforGain (31.44f), 0, 0.01);
    graph.refreshGraph();
    EXPECT_LT (graph.getYforGain (31.44f), -0.5f);
}

//==============================================================================
TEST_F (EvennaView, AMorphingModelOffersItsOwnTypesAndLeavesOtherBandsTheirs)
{
    strip.topologySelector.setSelectedId (int (FilterTopologyType::metamorph) + 1, juce::sendNotificationSync);
    deliverMessages();
    EXPECT_EQ (typeIds(), juce::Array<int> (9, 10, 11));
    EXPECT_EQ (eq.bands[0].getFilterType(), FilterType::lowBandHigh);

    graph.setFocusedFilter (1);
    deliverMessages();
    EXPECT_EQ (eq.bands[1].getFilterType(), FilterType::peak);
    EXPECT_EQ (typeIds(), juce::Array<int> (1, 2, 3, 4, 7, 5, 6));
    EXPECT_EQ (strip.knobs[0].getMidiParam(), &bandParam (1, freq));

    graph.setFocusedFilter (0);
    deliverMessages();
    strip.topologySelector.setSelectedId (int (FilterTopologyType::linearSVF) + 1, juce::sendNotificationSync);
    deliverMessages();
    EXPECT_EQ (eq.bands[0].getFilterType(), FilterType::lowPass);
    EXPECT_EQ (bandParam (0, res).getDisplayName(), "Res");

    eq.setBandTopology (0, FilterTopologyType::cleanSVF);
    deliverMessages();
    EXPECT_EQ (strip.topologySelector.getSelectedId(), 0);
}

TEST_F (EvennaView, TheStripSwitchesRoutesAndRemovesTheSelectedBand)
{
    const auto onPeakDb = combinedDbAt (94.4f);
    Mouse (strip.enableButton).click();
    EXPECT_FALSE (eq.bands[0].enabled);
    EXPECT_LT (combinedDbAt (94.4f), onPeakDb - 1);
    Mouse (strip.enableButton).click();
    EXPECT_NEAR (combinedDbAt (94.4f), onPeakDb, 0.01);

    for (const auto& [mode, left, right] : { std::tuple (0, true, false), { 1, false, true }, { 2, true, true } })
    {
        Mouse (strip.channelButton).click();
        EXPECT_EQ (strip.channelButton.channelMode, mode);
        EXPECT_EQ (eq.bands[0].use_L, left);
        EXPECT_EQ (eq.bands[0].use_R, right);
    }

    Mouse (strip.removeButton).click();
    EXPECT_FALSE (eq.bands[0].set);
    EXPECT_TRUE (eq.bands[0].enabled);
    EXPECT_EQ (eq.selectedBand, 0);
    eq.refreshResponseCurves (graph.getWidth());
    EXPECT_TRUE (eq.getFreqResponse (0).isEmpty());

    Mouse (graph).doubleClick ({ 700, 60 });
    EXPECT_TRUE (eq.bands[0].set);
    EXPECT_FALSE (eq.bands[4].set);
}

TEST_F (EvennaView, WithNoBandSelectedTheStripChangesNothing)
{
    graph.setFocusedFilter (-1);
    deliverMessages();
    const auto scene = [&]
    {
        juce::ValueTree node ("scene");
        eq.saveScene (node);
        return node;
    };
    const auto before = scene();

    for (auto* control : std::initializer_list<juce::Component*> { &strip.enableButton, &strip.channelButton, &strip.removeButton })
        Mouse (*control).click();

    EXPECT_TRUE (scene().isEquivalentTo (before));
}

TEST_F (EvennaView, TheBandSelectorPlacesTheBandItPicks)
{
    view.bandSelector.showPopup();
    ASSERT_TRUE (waitUntil ([] { return openMenuItems().size() == EvennaEQAP::numBands; }));
    ASSERT_TRUE (chooseMenuItem ("7"));
    deliverMessages();

    EXPECT_EQ (eq.selectedBand, 6);
    EXPECT_TRUE (eq.bands[6].set && eq.bands[6].enabled);
    EXPECT_EQ (graph.getFocusedFilter(), 6);
    EXPECT_EQ (strip.knobs[0].getMidiParam(), &bandParam (6, freq));
}

TEST_F (EvennaView, TheLimiterPanelSetsTheEQsOwnLimiterAndFollowsItToAnotherBand)
{
    auto& panel = view.limiterPanel;
    panel.attackKnob.setValue (10, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (eq.limiter.getAttack(), 441);

    eq.limiter.setThreshold (-9);
    EXPECT_NEAR (panel.thresholdSlider.getValue(), -6, 0.01);
    graph.setFocusedFilter (2);
    deliverMessages();
    EXPECT_NEAR (panel.thresholdSlider.getValue(), -9, 0.01);
}

TEST (EvennaViews, ReopenWithTheSpectrumTheyWereLeftWith)
{
    const AtCdRate rate;
    EvennaEQAP eq;

    {
        EvennaEditor view (&eq);
        const TestWindow window (view);
        Mouse (*findChild<juce::TextButton> (view.graph, "fft")).click();
        Mouse (*findChild<juce::TextButton> (view.graph, "Diff")).click();
        Mouse (*findChild<juce::TextButton> (view.graph, "L")).click();
    }

    EXPECT_EQ (int (eq.getSettings()["fft_display"]), 2);
    EXPECT_EQ (int (eq.getSettings()["fft_length"]), 2);

    EvennaEditor view (&eq);
    EXPECT_TRUE (findChild<juce::TextButton> (view.graph, "Diff")->getToggleState());
    EXPECT_TRUE (findChild<juce::TextButton> (view.graph, "L")->getToggleState());
}
} // namespace tessarel::test
