#include "style/StyleSheet.h"
#include "tests/support/Audio.h"
#include "tests/support/DisplayFrames.h"
#include "tests/support/GestureLog.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "ui/FrameClock.h"
#include "ui/Goniometer.h"
#include "ui/LevelIndicators.h"
#include "ui/Shine.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
struct RedGraph final : XY_Graph
{
    explicit RedGraph (InternalPlugin& owner) : XY_Graph (&owner, TestProcessor::level, TestProcessor::sessionOnly) { setSize (200, 100); }

    void refreshGraph() override
    {
        getBackImage().clear (getBackImage().getBounds(), juce::Colours::red);
        flipImages();
        ++numFrames;
    }

    int numFrames = 0;
};

TEST (Graph, APressSetsThePointAndTheTrigger)
{
    TestProcessor processor;
    MidiParam engage ({ .name = "Engage", .button = ButtonMode::momentary });
    auto &x = processor.param (TestProcessor::level), &y = processor.param (TestProcessor::sessionOnly);
    GestureLog xLog (x), engageLog (engage);

    RedGraph graph (processor);
    graph.triggerParam = &engage;
    TestWindow window (graph);
    Mouse mouse (graph);

    mouse.press ({ 50, 25 });
    EXPECT_EQ (juce::Point (x.getValue(), y.getValue()), juce::Point (0.25f, 0.75f));
    EXPECT_EQ (engage.getValue(), 1.0f);
    EXPECT_NE (renderToImage (graph).getPixelAt (50, 25).getGreen(), renderToImage (graph).getPixelAt (70, 25).getGreen());

    mouse.moveTo ({ 300, 200 });
    mouse.release();
    EXPECT_EQ (juce::Point (x.getValue(), y.getValue()), juce::Point (1.0f, 0.0f));
    EXPECT_EQ (xLog.take() + engageLog.take(), "(v)(v)");

    graph.linkXY (&processor, TestProcessor::level, 99);
    mouse.click ({ 50, 25 });
    EXPECT_EQ (xLog.take(), "");
}

TEST (Graph, SwitchedOffItDrawsOnceAndIsGreyWhicheverImageIsInFront)
{
    TestProcessor processor;
    RedGraph graph (processor);
    const auto saturation = [&] { return renderToImage (graph).getPixelAt (100, 50).getSaturation(); };

    for (int round = 1; round <= 3; ++round)
    {
        processor.enabledParam.setParamValue (0);
        EXPECT_LT (saturation(), 0.1f);
        EXPECT_LT (saturation(), 0.1f);
        EXPECT_EQ (graph.numFrames, round);

        processor.enabledParam.setParamValue (1);
        EXPECT_GT (saturation(), 0.9f);
    }
}

TEST (Graph, KeepsDrawingOnScreenAndFadesItsEdges)
{
    TestProcessor processor;
    RedGraph graph (processor);
    TestWindow window (graph);
    EXPECT_TRUE (waitUntil ([&] { return graph.numFrames > 3; }));

    // 3 % of the shorter side.
    const auto picture = renderToImage (graph);
    EXPECT_LT (picture.getPixelAt (100, 0).getAlpha(), 128);
    EXPECT_EQ (picture.getPixelAt (100, 3).getAlpha(), 255);
}

/** Premultiplied noise over a plain ground, which it may or may not tell its canvas of. */
struct NoiseGraph final : XY_Graph
{
    NoiseGraph (InternalPlugin& owner, bool tellsGround, bool fadesEdges)
        : XY_Graph (&owner, TestProcessor::level, TestProcessor::sessionOnly), tellsGround (tellsGround)
    {
        canvas.setFadesEdges (fadesEdges);
        setOpaque (true);
        setSize (121, 93);
    }

    void refreshGraph() override
    {
        auto& image = getBackImage();
        juce::Random random (7);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

        flipImages();
    }

    void paint (juce::Graphics& g) override
    {
        XY_Graph::paint (g);
        g.fillAll (ground);
    }

    void paintInfo (juce::Graphics& g) override
    {
        g.setGradientFill (
            juce::ColourGradient::horizontal (juce::Colours::white.withAlpha (0.4f), 0, juce::Colours::transparentWhite, 60));
        g.fillRect (getLocalBounds().removeFromLeft (60));
    }

    std::optional<juce::Colour> getGroundColour() const override { return tellsGround ? std::optional (ground) : std::nullopt; }

    /** The plain way to soften the canvas's edges: the fade as a component effect over layers that the renderer lays. */
    void fadeThroughComponentEffect (juce::ImageEffectFilter& fade)
    {
        canvas.setFadesEdges (false);
        canvas.setComponentEffect (&fade);
    }

    const bool tellsGround;
    const juce::Colour ground { 0xff203040 };
};

TEST (Graph, APlainGroundChangesNoPixel)
{
    TestProcessor processor;
    processor.param (TestProcessor::level).setParamValue (0.3f);

    for (const auto [format, fadesEdges] :
         { std::pair (juce::Image::RGB, false), { juce::Image::ARGB, false }, { juce::Image::RGB, true } })
    {
        const auto paintGraph = [&, fadesEdges] (bool tellsGround)
        {
            NoiseGraph graph (processor, tellsGround, fadesEdges);
            juce::Image screen (format, graph.getWidth(), graph.getHeight(), true);
            juce::Graphics g (screen);
            graph.paintEntireComponent (g, false);
            return screen;
        };

        EXPECT_EQ (countDifferentPixels (paintGraph (true), paintGraph (false)), 0)
            << (format == juce::Image::RGB ? "RGB" : "ARGB") << (fadesEdges ? ", faded edges" : "");
    }
}

TEST (Graph, FadesItsEdgesAsTheComponentEffectWould)
{
    TestProcessor processor;
    processor.param (TestProcessor::level).setParamValue (0.3f);

    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        for (const auto scale : { 1.0f, 1.5f })
        {
            const auto paintGraph = [&] (bool isPlain)
            {
                NoiseGraph graph (processor, false, true);
                EdgeFadeFilter fade;

                if (isPlain)
                    graph.fadeThroughComponentEffect (fade);

                juce::Image screen (format, juce::roundToInt ((float) graph.getWidth() * scale),
                                    juce::roundToInt ((float) graph.getHeight() * scale), true);
                juce::Graphics g (screen);
                g.addTransform (juce::AffineTransform::scale (scale));
                graph.paintEntireComponent (g, false);
                return screen;
            };

            EXPECT_EQ (countDifferentPixels (paintGraph (false), paintGraph (true)), 0)
                << (format == juce::Image::RGB ? "RGB" : "ARGB") << " at " << scale;
        }
}

TEST (Shine, KeptFromFrameToFrameItPaintsWhatItWouldPaintAfresh)
{
    juce::Component parent, view;
    parent.setBounds (0, 0, 300, 200);
    parent.addAndMakeVisible (view);
    view.setBounds (30, 20, 170, 110);
    view.setColour (StyleSheet::outlineColourId, juce::Colour (0xff7088a0)); // Which the glare is lit with.
    CachedShine shine;

    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        for (const auto clip : { juce::Rectangle (0, 0, 300, 200), juce::Rectangle (60, 40, 50, 70) })
        {
            juce::Image ground (format, 300, 200, false);
            ground.clear (ground.getBounds(), juce::Colour (0xff405060));

            const auto paint = [&] (bool isKept)
            {
                auto screen = ground.createCopy();
                juce::Graphics g (screen);
                g.reduceClipRegion (clip);
                g.setOrigin (view.getPosition());
                isKept ? shine.paint (g, view) : paintShine (g, &view);
                return screen;
            };

            EXPECT_GT (countDifferentPixels (paint (false), ground), 0);

            // Twice: drawn afresh, then kept.
            for (int frame = 0; frame < 2; ++frame)
                EXPECT_EQ (countDifferentPixels (paint (true), paint (false)), 0) << frame;
        }
}

TEST (FrameClock, KeepsToItsRateAndRestsWhileHidden)
{
    juce::Component view;
    view.setSize (10, 10);
    TestWindow window (view);

    int ticks = 0;
    FrameClock clock (view, 40.0, [&] { ++ticks; });

    auto ticksInASecond = [&, second = 0]() mutable
    {
        for (int blank = 0; blank < 100; ++blank)
            clock.advanceTo (1 + second + blank / 100.0);

        ++second;
        return std::exchange (ticks, 0);
    };

    EXPECT_EQ (ticksInASecond(), 34); // Every third blank at 100 Hz.
    window.setVisible (false);
    EXPECT_EQ (ticksInASecond(), 0);
}

TEST (FrameClock, SlowFramesLeaveTheMessageLoopRoom)
{
    // Two windows take turns with frames longer than the display's interval, so a blank is always due, and one frame runs
    // long enough for the timer to post again behind it. Clocks that ticked whenever a blank was due would keep the loop
    // painting that backlog for good and never let waitUntil look at its condition; the views turn quick after a while, so
    // such a fault fails here instead of hanging.
    struct Frames
    {
        int painted = 0, sinceTheLoopReturned = 0;
    } frames;

    struct SlowView final : juce::Component
    {
        explicit SlowView (Frames& counts) : frames (counts) { setSize (50, 50); }

        void paint (juce::Graphics&) override
        {
            ++frames.sinceTheLoopReturned;

            // As a view that asks the window system something: the answer brings the other window's paint back with it.
            juce::ignoreUnused (juce::Desktop::getMousePosition());

            // Stands for a picture that takes that long to draw. A turn of the timers stops after 100 ms, so the windows take
            // turns; the timer posts again after waiting 300 ms for a turn to end.
            if (++frames.painted < 25)
                juce::Thread::sleep (frames.painted == 6 ? 350 : 110);
        }

        Frames& frames;
    };

    SlowView left (frames), right (frames);
    TestWindow leftWindow (left), rightWindow (right);
    const FrameClock leftClock (left, 40.0, [&] { left.repaint(); }), rightClock (right, 40.0, [&] { right.repaint(); });

    int longestRun = 0;
    EXPECT_TRUE (waitUntil (
        [&]
        {
            longestRun = std::max (longestRun, std::exchange (frames.sinceTheLoopReturned, 0));
            return frames.painted >= 10;
        }));

    // Clocks that painted the backlog for good show it as a run of some twenty frames. Paced, a run is two or three, and on a
    // busy machine a frame or two more that were queued behind a late one.
    EXPECT_LE (longestRun, 8);
}

TEST (FrameWindow, TicksTheClocksOfTheWindowThatHoldsTheirViewAndWakesTheRestingOnesWhenTheMarkMoves)
{
    juce::Component view, otherView;
    view.setSize (10, 10);
    otherView.setSize (10, 10);
    auto window = std::make_unique<TestWindow> (view);
    const TestWindow otherWindow (otherView);

    int busyTicks = 0, restingTicks = 0;
    const FrameClock busy (view, 40.0,
                           [&]
                           {
                               ++busyTicks;
                               return false;
                           });
    FrameClock resting (view, 40.0,
                        [&]
                        {
                            ++restingTicks;
                            return false;
                        });
    resting.restWhileNothingMoves();

    // Ticks are counted over a run of frames that another window's clock counts, however long a loaded machine takes to show them.
    FrameWitness witness;
    const auto ticksOver = [&] (int& ticks, int numFrames)
    {
        ticks = 0;
        EXPECT_TRUE (witness.waitFor (numFrames));
        return ticks;
    };

    ASSERT_TRUE (waitUntil ([&] { return busyTicks > 0 && restingTicks > 0; }));
    EXPECT_GT (ticksOver (busyTicks, 18), 3);
    EXPECT_EQ (ticksOver (restingTicks, 18), 0) << "nothing moved";

    restingTicks = 0;
    FrameCue::noteRepaint();
    EXPECT_TRUE (waitUntil ([&] { return restingTicks > 0; })) << "the mark moved";

    // The view goes to another window, whose blanks now tick its clocks, and the one that held it goes.
    otherView.addAndMakeVisible (view);
    window.reset();
    EXPECT_GT (ticksOver (busyTicks, 18), 3);

    // Off the desktop, no blank reaches them.
    otherView.removeChildComponent (&view);
    EXPECT_EQ (ticksOver (busyTicks, 18), 0);
}

TEST (FrameWindow, PassesOverAHiddenClockUntilItsViewOrOneThatHoldsItIsShown)
{
    // Nothing in the mark moves here: only the showing of a view, or of one that holds it, brings its clock back.
    juce::Component panel ("panel"), view ("view"), otherHolder;
    auto holder = std::make_unique<juce::Component> ("holder");
    panel.setSize (10, 10);
    holder->setSize (10, 10);
    view.setSize (10, 10);
    panel.addAndMakeVisible (*holder);
    holder->addAndMakeVisible (view);
    const TestWindow window (panel);

    int ticks = 0;
    const FrameClock clock (view, 40.0,
                            [&]
                            {
                                ++ticks;
                                return false;
                            });

    FrameWitness witness;
    const auto ticksOver = [&] (int numFrames)
    {
        ticks = 0;
        EXPECT_TRUE (witness.waitFor (numFrames));
        return ticks;
    };

    ASSERT_TRUE (waitUntil ([&] { return ticks > 0; }));

    for (auto* shown : { &panel, holder.get(), &view })
    {
        shown->setVisible (false);
        EXPECT_EQ (ticksOver (18), 0) << shown->getName();
        shown->setVisible (true);
        EXPECT_GT (ticksOver (18), 3) << "shown again";
    }

    // Hidden, then moved into a parent that shows.
    holder->setVisible (false);
    EXPECT_EQ (ticksOver (18), 0);
    otherHolder.setSize (10, 10);
    panel.addAndMakeVisible (otherHolder);
    EXPECT_EQ (ticksOver (18), 0);
    otherHolder.addAndMakeVisible (view);
    EXPECT_GT (ticksOver (18), 3) << "moved";

    // A parent that it has left may go before the clock.
    holder.reset();
    EXPECT_GT (ticksOver (18), 3);
}

TEST (FramePacer, RestsAsLongAsAFrameTookUpToAQuarterSecond)
{
    for (const auto [frameMs, restMs] : { std::pair (20.0, 20.0), { 160.0, 160.0 }, { 2000.0, 250.0 } })
    {
        FramePacer pacer;
        pacer.ticked (1000.0);
        EXPECT_TRUE (pacer.mayTick (1000.0 + frameMs / 2)) << frameMs; // Another clock, in the same frame.
        pacer.ticked (1000.0 + frameMs / 2);

        const auto endMs = 1000.0 + frameMs;
        pacer.frameEnded (endMs);
        EXPECT_FALSE (pacer.mayTick (endMs + restMs - 1.0)) << frameMs;
        EXPECT_TRUE (pacer.mayTick (endMs + restMs)) << frameMs;
    }
}

TEST (Shine, FacesTheTopCentreOfTheScreen)
{
    juce::Component view;

    for (const auto& [centre, angle] : { std::pair { juce::Point (960, 600), 0.0f }, { { 460, 500 }, 45.0f }, { { 1460, 500 }, -45.0f } })
    {
        view.setBounds (juce::Rectangle (100, 100).withCentre (centre));
        EXPECT_NEAR (juce::radiansToDegrees (getLightAngle (view)), angle, 0.01f);
    }
}

//==============================================================================
struct Scope : testing::Test
{
    Scope() { scope.setSize (200, 200); }

    void feed (int count, const std::function<juce::Point<float> (int)>& sample)
    {
        for (int i = 0; i < count; ++i)
        {
            left->write (sample (i).x);
            right->write (sample (i).y);
        }
    }

    LockFreeQueue::Ptr left { new LockFreeQueue() }, right { new LockFreeQueue() };
    Goniometer scope { left, right };
};

TEST_F (Scope, WaitsForTwentyValuesAndPlotsLeftAcrossAndRightDown)
{
    const auto empty = renderToImage (scope);

    feed (19, [] (int) { return juce::Point (1.0f, -0.5f); });
    EXPECT_EQ (countDifferentPixels (empty, renderToImage (scope)), 0);

    feed (1, [] (int) { return juce::Point (1.0f, -0.5f); });
    const auto picture = renderToImage (scope);
    EXPECT_EQ (countDifferentPixels (empty, picture), 1);
    EXPECT_NE (picture.getPixelAt (150, 75), empty.getPixelAt (150, 75));
}

TEST_F (Scope, SurvivesValuesFarOutOfRangeOrNotFinite)
{
    const std::array wild { 2.0f, -2.0f, 1.0e30f, -1.0e30f, NAN, INFINITY, 0.5f };
    const auto empty = renderToImage (scope);

    feed (49, [&] (int i) { return juce::Point (wild[(size_t) i % 7], wild[(size_t) i / 7]); });
    const auto picture = renderToImage (scope);

    EXPECT_NE (picture.getPixelAt (125, 125), empty.getPixelAt (125, 125));
}

//==============================================================================
TEST (Meter, FillsToTheLevelOnTheVolumeRange)
{
    auto node = std::make_unique<AudioNode> ("out");
    AudioLevelIndicator meter (node.get(), "Out");
    meter.setSize (20, 200);
    meter.setSliderVisible (false);

    auto audio = constant (0.5f, 48000);
    audio.clear (1, 0, audio.getNumSamples());
    node->processAudio (audio);

    // -6 dB on -80 to +6 dB. The peak marker lies just inside the bar.
    const auto picture = renderToImage (meter);
    EXPECT_NEAR (boundsOfPixels (picture).getY(), 28, 1);
    EXPECT_FALSE (picture.getPixelAt (5, 100).isTransparent());
    EXPECT_TRUE (picture.getPixelAt (15, 100).isTransparent());

    node.reset();
    EXPECT_TRUE (boundsOfPixels (renderToImage (meter)).isEmpty());
}

TEST (Meter, ItsFaderResetsTheVolumeToZeroDecibelsAndHidesWhenSmall)
{
    AudioNode node ("out");
    AudioLevelIndicator meter (&node, "Out");
    meter.setSize (20, 200);
    TestWindow window (meter);

    Mouse (meter).click();
    EXPECT_NEAR (node.volumeParam.getParamValue(), -12.0f, 0.01f);

    Mouse (meter).click (juce::ModifierKeys::altModifier);
    EXPECT_EQ (node.volumeParam.getParamValue(), 0.0f);

    meter.setSize (10, 200);
    EXPECT_FALSE (meter.getSlider()->isVisible());
}
} // namespace
} // namespace tessarel::test
