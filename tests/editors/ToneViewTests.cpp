#include "editors/GraphicEQUI.h"
#include "editors/MBandCompressorUI.h"
#include "editors/MultiBandEQ_UI.h"
#include "editors/OscScope.h"
#include "editors/TransferCurve.h"
#include "effects/GraphicEQProcessor.h"
#include "effects/MBandCompressorProcessor.h"
#include "effects/OverdriveProcessor.h"
#include "effects/ZestoraProcessor.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
template <typename Effect>
struct Opened
{
    float valueOf (int paramIndex) { return effect.param (paramIndex).getParamValue(); }

    Effect effect;
    const std::unique_ptr<juce::Component> view { effect.createNativeUI() };
    TestWindow window { *view };
};
} // namespace

TEST (ToneViews, TheOverdrivesCurveSetsThresholdAndRatioTogether)
{
    Opened<OverdriveProcessor> drive;
    auto& curve = *findChild<TransferCurve> (*drive.view);

    EXPECT_EQ (findChild<OscScope> (*drive.view)->getBounds(), juce::Rectangle (24, 12, 280, 142));
    EXPECT_EQ (findChild<MultiBandEQ_UI> (*drive.view)->getBounds(), juce::Rectangle (308, 12, 140, 203));
    EXPECT_EQ (curve.getBounds(), juce::Rectangle (472, 12, 188, 188));

    Mouse (curve).click();
    EXPECT_NEAR (drive.valueOf (OverdriveProcessor::threshold), -21.2, 0.1);
    EXPECT_NEAR (drive.valueOf (OverdriveProcessor::ratio), 0.55, 0.01);
}

TEST (ToneViews, APressOnABarSetsItsGainByTheDepthInTheView)
{
    Opened<GraphicEQProcessor> eq;
    ASSERT_EQ (eq.view->getHeight(), 150);
    auto& bar = *findChild<EQSlider> (*eq.view);
    constexpr int firstGain = GraphicEQProcessor::firstGain;

    Mouse (bar).click ({ 5, 0 });
    EXPECT_NEAR (eq.valueOf (firstGain), 20, 0.01);

    Mouse (bar).click ({ 5, 75 });
    EXPECT_NEAR (eq.valueOf (firstGain), 0, 0.01);
    EXPECT_EQ (boundsOfPixels (renderToImage (bar)).getY(), 71);

    // Both strokes of the edge take the light at the top left: the outer one is bright there and dark at the bottom right.
    const auto edge = renderToImage (*eq.view);
    const auto [w, h] = std::pair (edge.getWidth(), edge.getHeight());
    EXPECT_GT (edge.getPixelAt (0, h / 5).getBrightness(), 1.2f * edge.getPixelAt (w - 1, h * 9 / 10).getBrightness());

    // The margin left of the first bar belongs to it.
    Mouse (bar).click ({ 5, 0 });
    Mouse (*eq.view).click ({ 1, 75 });
    EXPECT_NEAR (eq.valueOf (firstGain), 0, 0.01);
}

TEST (ToneViews, ADragAcrossTheBarsDrawsZestorasGains)
{
    Opened<ZestoraProcessor> zestora;
    constexpr int first = ZestoraProcessor::firstGain, last = first + ZestoraProcessor::numBands - 1;

    Mouse mouse (*findChild<EQSlider> (*zestora.view));
    mouse.press ({ 5, 0 });
    EXPECT_NEAR (zestora.valueOf (first), 20, 0.01);

    mouse.moveTo ({ 5, 138 });
    mouse.moveTo ({ 900, 400 });
    mouse.release();
    EXPECT_NEAR (zestora.valueOf (first), 0, 0.01);
    EXPECT_NEAR (zestora.valueOf (last), -100, 0.01);
}

TEST (ToneViews, ADragBeyondTheBandDisplayMovesTheNearestThreshold)
{
    Opened<MBandCompressorProcessor> multiband;
    Mouse mouse (*findChild<BandedAudioLevelIndicators> (*multiband.view));

    mouse.press ({ 10, 60 });
    mouse.moveTo ({ 130, -100 });
    mouse.moveTo ({ 65, 300 });
    mouse.release();

    EXPECT_NEAR (multiband.effect.hiCompressor.param (CompressorProcessor::threshold).getParamValue(), -30, 0.01);
    EXPECT_NEAR (multiband.effect.loCompressor.param (CompressorProcessor::threshold).getParamValue(), -45, 0.01);
}
} // namespace tessarel::test
