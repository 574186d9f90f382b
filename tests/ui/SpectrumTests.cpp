#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"
#include "support/MelScale.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/Waiting.h"
#include "ui/FFTGraphView.h"
#include "ui/FrameCue.h"
#include "ui/Spectrogram.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
struct SpectrumPanel final : juce::Component
{
    explicit SpectrumPanel (FFTProcessor& analyser) : view (&analyser) { setSize (600, 300); }

    void paint (juce::Graphics& g) override { view.paintOn (g); }
    void resized() override { view.setSize (getWidth(), getHeight()); }

    FFTGraphView view;
};

struct SpectrumView : testing::Test
{
    /** Keeps feeding the analyser until what is drawn is as wanted. */
    [[nodiscard]] bool drawsUntil (const std::function<void()>& feed, const std::function<bool (const juce::Image&)>& isWanted)
    {
        return waitUntil (
            [&]
            {
                feed();
                return isWanted (renderToImage (panel));
            });
    }

    FFTProcessor analyser;
    Player player { analyser };
    SpectrumPanel panel { analyser };
};

TEST_F (SpectrumView, RendersAtHalfSizeWithinItsLimits)
{
    for (const auto& [width, renderWidth, numBands] :
         { std::tuple { 600, 300, 300 }, { 200, 100, 128 }, { 3000, 1024, 512 }, { 30, 20, 128 } })
    {
        panel.setSize (width, 300);
        EXPECT_EQ (panel.view.getRenderBounds(), juce::Rectangle (renderWidth, 150));
        EXPECT_EQ (panel.view.getNumBands(), numBands);
    }
}

TEST_F (SpectrumView, DrawsAToneWhereTheMelAxisPutsIt)
{
    const auto tone = sine (1000, 0.5f, 4800);
    const auto peakOf = [] (const juce::Image& picture)
    { return boundsOfPixels (picture, [] (juce::Colour c) { return c.getAlpha() > 100; }); };

    const auto isTrailFull = [&] (const juce::Image& picture)
    { return peakOf (picture).getHeight() > 60 && countPixels (picture, [] (juce::Colour c) { return c.getAlpha() > 40; }) > 2000; };

    ASSERT_TRUE (drawsUntil ([&] { player.render (tone); }, isTrailFull));

    const auto picture = renderToImage (panel);
    const auto tip = peakOf (picture.getClippedImage ({ 600, peakOf (picture).getY() + 3 }));
    EXPECT_NEAR (tip.getCentreX(), 600 * AudioSpectrumMel.convertTo0to1 (1000), 6);

    TestWindow window (panel);
    savePicture (renderToImage (window), "spectrum");
}

// Its thread draws after the blocks that a view at rest woke for, so the view must hear of the picture.
TEST_F (SpectrumView, MovesTheMarkOfTheViewsAtRestWithEachPictureThatItDraws)
{
    renderToImage (panel);         // The picture of its new size.
    analyser.getNumReadyInQueue(); // The analyser keeps what it is given once a reader has looked, as the view's thread does.
    player.render (sine (1000, 0.5f, 4800));
    const auto before = FrameCue::now (0);
    ASSERT_TRUE (waitUntil ([&] { return panel.view.hasNewFrame(); }));

    // The thread shows its picture first and then says so, so that a view woken by the mark finds the picture there.
    EXPECT_TRUE (waitUntil ([&] { return FrameCue::now (0) != before; }));
}

// The display shows fewer frames than the thread draws. Only the frame that the next paint finds is scaled up to the view's size.
TEST_F (SpectrumView, ScalesUpNoFrameWhileTheLastOneWaitsForItsPaint)
{
    renderToImage (panel);
    const AudioThread audio (player);
    ASSERT_TRUE (waitUntil ([&] { return panel.view.hasNewFrame(); }));

    const auto waiting = panel.view.getFrameCounts();
    ASSERT_TRUE (waitUntil ([&] { return panel.view.getFrameCounts().drawn >= waiting.drawn + 10; }));
    EXPECT_EQ (panel.view.getFrameCounts().shown, waiting.shown);

    // Once painted, the trail as it has moved on since is shown.
    renderToImage (panel);
    EXPECT_TRUE (waitUntil ([&] { return panel.view.getFrameCounts().shown == waiting.shown + 1; }));
}

TEST_F (SpectrumView, DrawsADifferenceOnItsScaleOfDecibels)
{
    const auto reference = noise (4800);
    auto louder = reference;
    louder.applyGain (juce::Decibels::decibelsToGain (12.0f));
    panel.view.isDiff = true;

    // +12 dB of +-24 is a quarter of the way down.
    EXPECT_TRUE (drawsUntil ([&] { analyser.process_difference (reference, louder); },
                             [] (const juce::Image& picture) { return picture.getPixelAt (300, 75).getAlpha() > 80; }));
}

using SpectrumViewThreads = SpectrumView;

TEST_F (SpectrumViewThreads, SurvivesResizingAndNewOptionsWhileAudioRuns)
{
    auto& options = panel.view.options;
    options.setSize (166, 200);
    TestWindow window (options);

    juce::Point<int> reported;
    options.onOptionChange = [&] (int display, int color) { reported = { display, color }; };
    const auto click = [&] (const char* name) { Mouse (*findChild<juce::Button> (options, name)).click(); };

    click ("Diff");
    click ("Highlight");
    EXPECT_EQ (reported, juce::Point (2, 2));

    const AudioThread audio (player);

    for (const auto& [button, fftSize] : { std::pair { "L", 16384 }, { "S", 4096 }, { "M", 8192 } })
    {
        click (button);
        EXPECT_EQ (analyser.getFFTSize(), fftSize);

        panel.setSize (panel.getWidth() - 150, panel.getHeight() - 50);
        EXPECT_TRUE (drawsUntil ([this] { panel.view.setHighlight (juce::Colours::orange, 0.5f, 0.1f); },
                                 [] (const juce::Image& picture) { return ! boundsOfPixels (picture).isEmpty(); }));
    }

    savePicture (renderToImage (window, 2.0f), "spectrum-options");
}

TEST (SpectrogramThreads, ShowsAToneOnItsGridLineAtAnyRate)
{
    for (const auto rate : { 48000.0, 96000.0 })
    {
        FFTProcessor analyser;
        analyser.recordHistory = true;
        Player player (analyser, rate);
        FFT_History history (analyser);
        history.start();

        Spectrogram view (&history);
        view.setSize (600, 300);
        EXPECT_FALSE (view.isOpaque());

        player.render (sine (1000, 0.01f, (int) (rate / 2), rate));
        ASSERT_TRUE (waitUntil ([&] { return history.getWriteIndex() > 16; }));

        const auto picture = renderToImage (view);
        const auto lit =
            boundsOfPixels (picture.getClippedImage ({ 40, 0, 20, 300 }), [] (juce::Colour c) { return c.getBrightness() > 0.7f; });
        EXPECT_NEAR (lit.getCentreY(), 300 * (1 - AudioSpectrumMel.convertTo0to1 (1000)), 2) << rate;
        savePicture (picture, "spectrogram");
    }
}
} // namespace
} // namespace tessarel::test
