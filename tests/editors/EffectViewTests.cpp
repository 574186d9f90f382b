#include "editors/AudioVisualUI.h"
#include "editors/ChanceSequenceUI.h"
#include "editors/CompressorUI.h"
#include "editors/FilterGraph.h"
#include "editors/FlowFilterUI.h"
#include "editors/GlitchMachineUI.h"
#include "editors/ParaFreqGraph.h"
#include "editors/RingModUI.h"
#include "editors/StutterUI.h"
#include "effects/AudioVisualAP.h"
#include "effects/CompressorProcessor.h"
#include "effects/DelayProcessor.h"
#include "effects/GaterProcessor.h"
#include "effects/GlitchProcessor.h"
#include "effects/GrainProcessor.h"
#include "effects/ReverbProcessor.h"
#include "effects/RingModProcessor.h"
#include "effects/StutterProcessor.h"
#include "shell/AP_Editor.h"
#include "style/Drawing.h"
#include "style/StyleSheet.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/PaintedText.h"
#include "tests/support/Pictures.h"
#include "tests/support/Scenes.h"
#include "tests/support/Waiting.h"
#include "tools/rig/Source.h"
#include "ui/Goniometer.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Area = juce::Rectangle<int>;

/** An effect's own view, in a window. */
struct Shown
{
    explicit Shown (InternalPlugin& effect) : view (static_cast<EffectView*> (effect.createNativeUI())), window (*view) {}

    template <typename Type>
    Type& find (const juce::String& name = {}) const
    {
        return *findChild<Type> (*view, name);
    }

    juce::Button& button (const juce::String& name) const { return find<juce::Button> (name); }

    const std::unique_ptr<EffectView> view;
    TestWindow window;
};

/** Without the meta knobs that move nothing, of which a rack makes two when it opens. */
juce::ValueTree stateOf (InternalPlugin& effect)
{
    const auto state = effect.SaveStateNode (true);
    auto metaMods = state.getChildWithName ("modulators").getChildWithName ("metaMods");

    for (int i = metaMods.getNumChildren(); --i >= 0;)
        if (! metaMods.getChild (i).getChildWithName ("link").isValid())
            metaMods.removeChild (i, nullptr);

    if (metaMods.getNumChildren() == 0)
        metaMods.getParent().removeChild (metaMods, nullptr);

    return state.createCopy();
}

void clickAt (juce::Component& component, float x, float y)
{
    Mouse (component).click (component.getLocalBounds().getRelativePoint (x, y));
}

struct Design
{
    INTERNAL_PLUGIN_TYPE type;
    int width, height;
    int numWithoutSlider = 0;
};

const Design designs[] { { 2, 720, 400 },  { 21, 600, 300 },     { 17, 620, 300 },     { 4, 880, 400 },     { 10, 400, 200, 1 },
                         { 32, 450, 200 }, { 11, 900, 380 },     { 52, 700, 250 },     { 35, 620, 420 },    { 8, 600, 300 },
                         { 37, 600, 300 }, { 38, 600, 300 },     { 15, 450, 200 },     { 54, 400, 300 },    { 31, 600, 250 },
                         { 5, 450, 250 },  { 42, 450, 200, 33 }, { 41, 670, 280, 31 }, { 18, 700, 220 },    { 39, 920, 460, 1 },
                         { 3, 400, 200 },  { 1, 640, 240 },      { 40, 715, 520 },     { 6, 800, 400, 41 }, { 19, 700, 450 } };

using EffectViewThreads = testing::TestWithParam<Design>;
} // namespace

TEST_P (EffectViewThreads, OpensAtItsSizeAndChangesNothingWhileAudioRuns)
{
    const auto effect = makeEffect (GetParam().type);
    Player player (*effect);
    player.render (noise (512));
    const auto before = stateOf (*effect);

    {
        const AudioThread audio (player);
        const std::unique_ptr<AP_Editor> editor (dynamic_cast<AP_Editor*> (effect->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        const TestWindow window (*editor);

        const auto& view = dynamic_cast<EffectView&> (*editor->layout.view);
        EXPECT_EQ (view.getLocalBounds(), Area (GetParam().width, GetParam().height));
        ASSERT_EQ (view.getNumSliders(), effect->getNumParams() - GetParam().numWithoutSlider);

        for (int i = 0; i < view.getNumSliders(); ++i)
            EXPECT_EQ (view.slider (i).getMidiParam(), &effect->param (i));

        for (int frame = 0; frame < 2; ++frame)
        {
            ASSERT_TRUE (waitUntil ([&, target = audio.numBlocks + 10] { return audio.numBlocks >= target; }));
            renderToImage (*editor);
        }

        effect->editorBeingDeleted (editor.get());
    }

    deliverMessages();
    EXPECT_TRUE (stateOf (*effect).isEquivalentTo (before));
    EXPECT_EQ (effect->modulators.getMetaMods().size(), 2u) << "the rack's two meta knobs, and no more";
}

INSTANTIATE_TEST_SUITE_P (, EffectViewThreads, testing::ValuesIn (designs),
                          [] (const auto& info)
                          { return juce::String (findEffectType (info.param.type)->name).removeCharacters (" ").toStdString(); });

TEST (EffectViews, EachPadMovesItsOwnTwoParameters)
{
    const auto goniometer = [] (const Shown& shown) -> juce::Component& { return shown.find<Goniometer>(); };
    const auto wave = [] (const Shown& shown) -> juce::Component& { return shown.find<WaveGeneratorGraph>(); };
    const auto at = [] (int x, int y)
    {
        return [=] (const Shown& shown) -> juce::Component& { return *shown.view->getComponentAt (x, y); };
    };

    const std::tuple<INTERNAL_PLUGIN_TYPE, std::function<juce::Component&(const Shown&)>, juce::StringArray> cases[] {
        { 17, goniometer, { "Bits", "Rate Reduction" } },
        { 4, at (600, 200), { "Sweep 2", "Res 2" } },
        { 8, goniometer, { "Feedback", "Spread" } },
        { 8, wave, { "Amp", "Freq" } },
        { 38, wave, { "Depth", "Freq" } },
        { 37, wave, { "Amp", "Freq" } },
        { 15, wave, { "Freq", "Amp" } },
        { 35, at (200, 200), { "Mix", "Freq" } },
        { 11, wave, { "Filter LFO Freq", "Filter LFO Amp" } },
        { 10, wave, { "Filter Slope", "Filter Mode" } },
        { 54, goniometer, {} }
    };

    for (const auto& [type, findPad, expected] : cases)
    {
        const auto effect = makeEffect (type), untouched = makeEffect (type);
        const Shown shown (*effect);
        clickAt (findPad (shown), 0.7f, 0.4f);

        juce::StringArray moved;

        for (int i = 0; i < effect->getNumParams(); ++i)
            if (effect->param (i).getValue() != untouched->param (i).getValue())
                moved.add (effect->param (i).getName());

        EXPECT_EQ (moved.joinIntoString (","), expected.joinIntoString (",")) << effect->getName();
    }
}

//==============================================================================
TEST (FilterGraph, KeepsTheTypeAcrossModelsThatHaveIt)
{
    FlowFilterProcessor filter;
    filter.setFilterType (FilterType::highPass);
    FilterGraph graph (&filter);
    EXPECT_EQ (graph.typeBox.texts[graph.typeBox.selectedIndex], "HP");
    EXPECT_EQ (graph.topologyBox.getNumItems(), 12);

    for (const auto& [model, type] : { std::pair (FilterTopologyType::ladder, FilterType::highPass),
                                       { FilterTopologyType::morph, FilterType::lowBandHigh },
                                       { FilterTopologyType::linearSVF, FilterType::lowPass } })
    {
        graph.topologyBox.setSelectedId (int (model) + 1, juce::sendNotificationSync);
        EXPECT_EQ (filter.creativeFilter.getTopology(), model);
        EXPECT_EQ (filter.creativeFilter.getFilterType(), type);
        EXPECT_EQ (graph.typeBox.getSelectedId(), int (type));
    }
}

TEST (FilterGraph, ShowsWhatIsLoadedAndLeavesWhatItCannotShow)
{
    FlowFilterProcessor filter;
    const Shown shown (filter);
    auto& graph = shown.find<FilterGraph>();

    for (const auto& [model, type, modelId, typeId] : { std::tuple (14, 10, 15, 10), { 6, 4, 0, 4 }, { 13, 9, 14, 0 } })
    {
        loadKeys (filter, { { "topology", model }, { "filterType", type } });
        const FilterGraph second (&filter);
        deliverMessages();
        deliverMessages();

        EXPECT_EQ (int (filter.creativeFilter.getTopology()), model);
        EXPECT_EQ (int (filter.creativeFilter.getFilterType()), type);
        EXPECT_EQ (graph.topologyBox.getSelectedId(), modelId);
        EXPECT_EQ (graph.typeBox.getSelectedId(), typeId);
    }
}

TEST (FilterGraph, PutsTheCutoffUnderThePointerForEveryModel)
{
    FlowFilterProcessor filter;
    const Shown shown (filter);
    auto& graph = shown.find<FilterGraph>();
    Mouse mouse (graph);

    for (const auto model : { FilterTopologyType::linearSVF, FilterTopologyType::combResonator, FilterTopologyType::biquad })
    {
        filter.setTopology (model);

        for (const auto x : { graph.getWidth() / 5, graph.getWidth() / 2, graph.getWidth() * 4 / 5 })
        {
            mouse.click ({ x, graph.getHeight() / 2 });
            EXPECT_NEAR (graph.getXforF (filter.value (FlowFilterProcessor::freq)), x, 1.0) << int (model);
        }
    }
}

TEST (FilterGraph, TheScaleSettlesATenthAboveThePeak)
{
    FlowFilterProcessor filter;
    FilterGraph graph (&filter);
    graph.setSize (100, 50);

    const auto settle = [&]
    {
        for (int frame = 0; frame < 100; ++frame)
            graph.refreshGraph();

        return graph.getScaleTop();
    };

    EXPECT_FLOAT_EQ (settle(), 28.8f);
    EXPECT_EQ (graph.pixelYToParam (4), 1);
    EXPECT_EQ (graph.pixelYToParam (50), 0);

    filter.creativeFilter.response.set (20, -30);
    EXPECT_FLOAT_EQ (settle(), 35.4f);
}

// The grid's decibel labels run down the left edge, where the graph keeps its "i" button (and the filter-EQ its "fft" beside it).
TEST (FrequencyGrids, TheirDecibelLabelsStandClearOfTheGraphsButtonsInTheirColumn)
{
    struct Case
    {
        const char* name;
        INTERNAL_PLUGIN_TYPE type;
        juce::Point<int> size;
        bool inputView = false;
    };

    for (const auto& [name, type, size, inputView] : std::initializer_list<Case> {
             { "Reverb", 10, { 400, 200 } },
             { "Glitch Machine", 11, { 900, 380 } },
             { "Compressor, input view", 40, { 715, 520 }, true },
             { "Delay", 4, { 880, 400 } },
             { "Evenna EQ", 6, { 800, 400 } },
         })
    {
        const auto effect = makeEffect (type);
        const std::unique_ptr<juce::Component> view (effect->createNativeUI());
        const TestWindow window (*view);
        view->setSize (size.x, size.y);

        if (inputView)
            dynamic_cast<CompressorUI&> (*view).inputButton.setToggleState (true, juce::sendNotificationSync);

        std::vector<XY_Graph*> graphs;
        std::function<void (juce::Component&)> search = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* graph = dynamic_cast<XY_Graph*> (child);
                    dynamic_cast<FilterGraph*> (child) || dynamic_cast<ParaFreqGraph*> (child))
                    graphs.push_back (graph);

                search (*child);
            }
        };
        search (*view);
        ASSERT_FALSE (graphs.empty()) << name;

        for (auto* graph : graphs)
        {
            const auto paintLabels = [&] {
                return recordTexts ({ graph->getWidth(), graph->getHeight() }, [&] (juce::Graphics& g) { graph->paintInfo (g); });
            };

            // A flat response settles a filter graph's scale above 24 dB, which brings the 24 dB line into it. In the first frames, as
            // the scale settles, its lines crowd, and no label may run into another.
            for (int frame = 0; frame < 100; ++frame)
            {
                graph->refreshGraph();

                if (frame >= 20)
                    continue;

                const auto labels = paintLabels();

                for (size_t i = 0; i < labels.size(); ++i)
                    for (size_t j = i + 1; j < labels.size(); ++j)
                        EXPECT_FALSE (labels[i].area.intersects (labels[j].area))
                            << name << ", frame " << frame << ": \"" << labels[i].text << "\" at " << labels[i].area.toString() << " and \""
                            << labels[j].text << "\" at " << labels[j].area.toString();
            }

            // A label whose place in the column lies under a button is left out, rather than moved out of the column.
            const auto texts = paintLabels();

            for (const auto& painted : texts)
                if (painted.area.getBottom() < (float) graph->getHeight() - 14) // Not a frequency along the bottom.
                    EXPECT_NEAR (painted.area.getRight(), 18, 2) << name << ": \"" << painted.text << "\" at " << painted.area.toString();

            for (const auto& painted : texts)
                for (auto* child : graph->getChildren())
                    if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isVisible())
                        EXPECT_FALSE (painted.area.intersects (button->getBounds().toFloat()))
                            << name << ": \"" << painted.text << "\" at " << painted.area.toString() << " under \""
                            << button->getButtonText() << "\" at " << button->getBounds().toString();
        }
    }
}

TEST (FilterView, HasItsLayoutAndASyncSwitchThatStartsFromTheFlag)
{
    FlowFilterProcessor filter;
    const std::unique_ptr<AP_Editor> editor (dynamic_cast<AP_Editor*> (filter.createEditor()));
    const TestWindow window (*editor);
    auto& view = dynamic_cast<FlowFilterUI&> (*editor->layout.view);
    auto& graph = *findChild<FilterGraph> (view);

    EXPECT_EQ (view.slider (FlowFilterProcessor::res).getBounds(), Area (4, 102, 90, 90));
    EXPECT_EQ (view.slider (FlowFilterProcessor::slope).getBounds(), Area (4, 298, 90, 90));
    EXPECT_EQ (graph.getBounds(), Area (96, 0, 596, 400));
    EXPECT_EQ (graph.topologyBox.getNumItems(), 11);

    EXPECT_TRUE (view.syncButton.getToggleState());
    Mouse (view.syncButton).click();
    EXPECT_FALSE (filter.syncToHost);

    editor->setSize (500, 400);
    EXPECT_EQ (graph.getBounds(), view.getLocalBounds());
    EXPECT_FALSE (view.slider (FlowFilterProcessor::freq).isVisible());
}

TEST (DelayView, IsBuiltInThePaletteThatTheLastEditorLeftBeforeItSeedsItsOwn)
{
    // What the view takes as it is made, such as its filters' captions, comes from the palette before.
    auto& style = StyleSheet::getDefault();
    style.buildColors (juce::Colours::teal);
    const auto textBefore = style.palette.text;

    DelayProcessor delay;
    const std::unique_ptr<juce::AudioProcessorEditor> editor (delay.createEditor());
    EXPECT_EQ (style.palette.seed, juce::Colours::orange.withBrightness (0.05f));
    ASSERT_NE (style.palette.text, textBefore);

    const auto& caption = findChild<FilterGraph> (*editor)->topologyBox.nameLabel;
    EXPECT_EQ (caption.findColour (juce::Label::textColourId), textBefore);
}

TEST (ReverbView, TheFilterSwitchGreysBothGraphsAndTheLfoKnobsSayWhatTheyAre)
{
    ReverbProcessor reverb;
    const Shown shown (reverb);
    EXPECT_EQ (shown.view->slider (ReverbProcessor::filterRes).getName(), "Res") << "under the strip that says \"Filter\"";
    EXPECT_EQ (shown.view->slider (ReverbProcessor::lfoFreq).getName(), "LFO F");
    EXPECT_EQ (shown.view->slider (ReverbProcessor::lfoAmp).getName(), "LFO %");

    for (const auto isOn : { false, true })
    {
        Mouse (shown.find<FW_Button>()).click();
        EXPECT_EQ (shown.find<FilterGraph>().isGraphEnabled(), isOn);
        EXPECT_EQ (shown.find<WaveGeneratorGraph>().isGraphEnabled(), isOn);
    }
}

TEST (BitCrusherView, TheNoiseSwitchSetsAndFollowsItsParameter)
{
    const auto crusher = makeEffect (17);
    auto& noiseMode = crusher->param (5);
    noiseMode.setParamValue (0);
    const Shown shown (*crusher);

    Mouse (shown.button ("noise")).click();
    EXPECT_EQ (noiseMode.getParamValue(), 1);

    noiseMode.setValue (0);
    EXPECT_TRUE (waitUntil ([&] { return ! shown.button ("noise").getToggleState(); }));
}

TEST (RingModView, AStageButtonWakesItsKnobsAndTheCompactFormIsTheScope)
{
    RingModProcessor ringMod;
    const Shown shown (ringMod);
    Mouse (shown.button ("Chorus")).click();
    deliverMessages();

    EXPECT_EQ (ringMod.value (RingModProcessor::chorusEnable), 1);

    for (const auto knob : { 8, 9, 10, 12, 13, 14, 16, 17 })
        EXPECT_EQ (shown.view->slider (knob).isEnabled(), knob >= 12 && knob <= 14) << knob;

    const auto knobCentre = shown.view->slider (RingModProcessor::chorusMix).getBounds().getCentre();
    shown.view->setSize (619, 420);
    EXPECT_EQ (shown.view->getComponentAt (knobCentre), &shown.find<CircleScope>());

    shown.view->setSize (620, 420);
    EXPECT_NE (shown.view->getComponentAt (knobCentre), &shown.find<CircleScope>());
}

//==============================================================================
TEST (ChanceView, DrawsChancesUpToItsEdges)
{
    GaterProcessor gate;
    const Shown shown (gate);
    auto& steps = shown.find<ChanceSequenceUI>();
    gate.sequencer.probabilities[15] = 0;

    Mouse (steps).drag ({ 0, 75 }, { steps.getWidth(), 0 });
    EXPECT_NEAR (gate.sequencer.probabilities[0], 0.25, 1e-6);
    EXPECT_EQ (float (gate.SaveStateNode (false)["prob15"]), 1);
}

TEST (GlitchView, HasItsLayout)
{
    GlitchProcessor glitch;
    const Shown shown (glitch);
    shown.view->setSize (900, 380);

    EXPECT_EQ (shown.find<ChanceSequenceUI>().getBounds(), Area (44, 84, 541, 190));
    EXPECT_EQ (shown.find<FilterGraph>().getBounds(), Area (606, 84, 252, 175));
    EXPECT_EQ (shown.find<ADSR_ControlUI>().getBounds(), Area (591, 278, 267, 102));
    EXPECT_EQ (shown.view->slider (GlitchProcessor::reverseChance).getBounds(), Area (518, 294, 67, 86));
}

// Side by side over their meters, the two captions must not read as one phrase: they stand further apart than two words would.
TEST (StutterView, ItsMeterCaptionsReadAsTwo)
{
    StutterProcessor stutter;
    const Shown shown (stutter);
    const auto texts = paintTexts (*shown.view);

    const auto areaOf = [&] (const juce::String& text)
    {
        const auto found = std::ranges::find_if (texts, [&] (const PaintedText& painted) { return painted.text == text; });
        return found != texts.end() ? found->area : juce::Rectangle<float>();
    };

    const auto stutters = areaOf ("Stutters"), thru = areaOf ("Thru");
    ASSERT_FALSE (stutters.isEmpty());
    ASSERT_FALSE (thru.isEmpty());
    const auto wordSpace = juce::GlyphArrangement::getStringWidth (uiFont (12, captionKerning), " ");
    EXPECT_GT (thru.getX() - stutters.getRight(), 1.5f * wordSpace) << stutters.toString() << " and " << thru.toString();
}

TEST (StutterView, APressPlaysTheEffectAndOnlyLiveModeLetsGo)
{
    for (const auto isLive : { false, true })
    {
        StutterProcessor stutter;
        stutter.liveParam.setParamValue (isLive);
        stutter.enabledParam.setParamValue (0);

        const Shown shown (stutter);
        auto& measure = shown.find<MeasureViewer>();
        Mouse mouse (measure);
        mouse.press (measure.getLocalBounds().getRelativePoint (0.25f, 0.25f));

        EXPECT_TRUE (stutter.isTriggered());
        EXPECT_NEAR (stutter.param (StutterProcessor::grainPosition).getValue(), 0.25, 0.01);
        EXPECT_NEAR (stutter.param (StutterProcessor::grainLength).getValue(), 0.75, 0.01);

        mouse.release();
        EXPECT_EQ (stutter.isTriggered(), ! isLive);
        EXPECT_FALSE (stutter.param (StutterProcessor::grainPosition).isGesturing());
    }
}

TEST (StutterView, ItsMeterShowsTheInput)
{
    StutterProcessor stutter;
    const Shown shown (stutter);
    Player (stutter).render (noise (9600));

    const auto picture = renderToImage (shown.find<AudioLevelIndicator> ("Thru"));
    savePicture (picture, "stutter meter");
    EXPECT_GT (countPixels (picture, [] (juce::Colour colour) { return colour.getSaturation() > 0.8f && colour.getAlpha() > 128; }), 500);
}

TEST (StutterView, ItsSwitchesStartFromTheEffects)
{
    GrainProcessor grain;
    grain.setGateEnabled (true);
    const Shown shown (grain);
    EXPECT_TRUE (shown.button ("Gate").getToggleState());

    Mouse (shown.button ("Gate")).click();
    Mouse (shown.button ("Dynamics")).click();
    EXPECT_FALSE (grain.isGateEnabled());
    EXPECT_TRUE (grain.dynamicsEnabled);
}

TEST (StutterView, GoesOnDrawingWhenTheMeasureShrinks)
{
    StutterProcessor stutter;
    MeasureViewer measure (&stutter);
    measure.setSize (400, 100);
    measure.followCapture();

    Player player (stutter, testRate, 512, 60);
    player.render (constant (0, 150'000));
    measure.followCapture();

    player.bpm = 240;
    player.ppq = 0;
    player.render (constant (0.5f, 40'000));

    const auto isBright = [] (juce::Colour colour) { return colour.getBrightness() > 0.3f; };
    const auto countBright = [&] { return countPixels (renderToImage (measure).getClippedImage ({ 200, 30, 100, 40 }), isBright); };
    const auto before = countBright();
    measure.followCapture();
    EXPECT_GT (countBright(), before + 2000);
}

TEST (CaptureViewThreads, ReadWhileTheTempoChanges)
{
    GlitchProcessor glitch;
    StutterProcessor stutter;
    StutterViewer input (&glitch);
    MeasureViewer measure (&stutter);
    input.setSize (100, 20);
    measure.setSize (100, 20);

    Player glitchPlayer (glitch), stutterPlayer (stutter);
    std::atomic<int> numBlocks { 0 };

    // A change of tempo clears the glitch's capture, so the audio stops at the end of a stretch of the fastest tempo, when the
    // capture holds the most noise, whenever the views have finished.
    std::jthread audio (
        [&] (std::stop_token stop)
        {
            for (; ! (stop.stop_requested() && numBlocks % 50 == 0); ++numBlocks)
            {
                glitchPlayer.bpm = stutterPlayer.bpm = 60 + 47 * (numBlocks / 10 % 5);
                glitchPlayer.render (noise (512));
                stutterPlayer.render (noise (512));
            }
        });

    EXPECT_TRUE (waitUntil (
        [&]
        {
            measure.followCapture();
            renderToImage (measure);
            renderToImage (input);
            return numBlocks > 200;
        }));

    audio.request_stop();
    audio.join();

    // What the glitch's view reads now is loud noise, so it looks unlike the view of a silent capture.
    GlitchProcessor quietGlitch;
    StutterViewer quietInput (&quietGlitch);
    quietInput.setSize (100, 20);
    Player (quietGlitch).render (constant (0, 512 * 200));

    EXPECT_GT (countDifferentPixels (renderToImage (input), renderToImage (quietInput)), 20);
}

//==============================================================================
TEST (OscScope, DrawsFullScaleInTheMiddleWithPositiveDownwards)
{
    for (const auto& [signal, top, bottom] : { std::tuple (sine (480, 1, 2000), 18, 82), { constant (1, 2000), 82, 82 } })
    {
        AudioVisualAP effect;
        OscScope scope (&effect);
        scope.setSize (400, 100);
        scope.setEdgeFadeEnabled (false);
        Player (effect).render (signal);

        const auto isTrace = [] (juce::Colour colour) { return colour.getSaturation() > 0.6f && colour.getBrightness() > 0.3f; };
        const auto trace = boundsOfPixels (renderToImage (scope).getClippedImage ({ 150, 0, 100, 100 }), isTrace);
        EXPECT_NEAR (trace.getY(), top, 1.5);
        EXPECT_NEAR (trace.getBottom(), bottom, 1.5);
    }
}

TEST (AnalyserViewThreads, TheSpectrumRepaintsByItself)
{
    struct PaintCounter final : juce::ImageEffectFilter
    {
        void applyEffect (juce::Image& image, juce::Graphics&, float, float) override
        {
            numChanges += last.isValid() && countDifferentPixels (image, last) > 0;
            last = image.createCopy();
        }

        juce::Image last;
        int numChanges = 0;
    } counter;

    AudioVisualAP effect;
    Player player (effect);
    const AudioThread audio (player);
    const Shown shown (effect);

    juce::ComboBox* modeBox = nullptr;

    for (auto* child : shown.view->getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            modeBox = box;

    modeBox->setText ("FFT", juce::sendNotificationSync);
    EXPECT_FALSE (shown.find<OscScope>().isVisible());

    shown.view->setComponentEffect (&counter);
    EXPECT_TRUE (waitUntil ([&] { return counter.numChanges > 4; }));
}
} // namespace tessarel::test
