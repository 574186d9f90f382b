#include "editors/CircleScope.h"
#include "editors/CompHistGraph.h"
#include "editors/FilterGraph.h"
#include "editors/LimiterControl.h"
#include "editors/ParaFreqGraph.h"
#include "effects/FlowFilterProcessor.h"
#include "host/EffectsHost.h"
#include "mods/AutoMod.h"
#include "product/TessarelUI.h"
#include "shell/AP_Editor.h"
#include "tests/support/Controls.h"
#include "tests/support/Input.h"
#include "tests/support/Waiting.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"
#include "ui/FrameClock.h"
#include "ui/Goniometer.h"
#include "ui/LevelIndicators.h"
#include "ui/mods/AutoModUI.h"
#include "ui/mods/ModRow.h"
#include "ui/mods/SeqModUI.h"
#include "ui/mods/WaveGeneratorGraph.h"

#include <gtest/gtest.h>

/*  A window whose picture does not change paints nothing, and a view that has something new paints it on the next frame. Each
    window stands on the display while its frames come as in a host; the window notes every area that it paints.
*/

namespace tessarel::test
{
namespace
{
// A watch lasts for so long and until the display has shown so many frames: a loaded machine shows fewer of them in a second.
constexpr auto quietMs = 1500, watchedMs = 1000, watchedFrames = 20, framesDeadlineMs = 60'000;

// What a window may take to come to rest after it opens or changes: a minute of frames at 60 a second.
constexpr auto settleFrames = 3600;

// Counted in the display's frames, of which a virtual display shows 100 a second. Within so many frames of silence a window has
// settled: the animations of its opening have ended, and a feedback picture has faded out. A spectrum fades by the pictures that
// its own thread renders, of which a loaded machine shows fewer to a frame of the display, so the bound is generous: a window
// that settles sooner ends the wait sooner. A window that has settled paints nothing for so many frames in a row. The time-outs
// only end a watch whose frames have stopped coming.
constexpr auto silenceSettleFrames = 6000, quietFrames = 60, watchedSilentFrames = 120, msPerFrameAtWorst = 1000;

/** A top-level window around an editor, which notes each area that it paints, and counts the display's frames. */
class WatchedWindow final : public juce::Component
{
public:
    explicit WatchedWindow (juce::Component& shown) : content (shown)
    {
        setOpaque (true);
        setBounds (content.getBounds().withPosition (100, 100));
        content.setTopLeftPosition (0, 0);
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
        toFront (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // As a host's window follows its editor, when the rack opens and closes.
    void childBoundsChanged (juce::Component* child) override
    {
        if (child == &content)
            setSize (content.getRight(), content.getBottom());
    }

    // Runs after anything in the window has painted.
    void paintOverChildren (juce::Graphics& g) override { paintedAreas.push_back (g.getClipBounds()); }

    /** Turns the message loop for at least that long and until the display has shown enough frames to tell a window at rest from one
        whose clocks stopped, and returns what was painted meanwhile.
    */
    std::vector<juce::Rectangle<int>> watch (int ms)
    {
        paintedAreas.clear();
        frames = 0;
        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
        EXPECT_TRUE (
            waitUntil ([&] { return juce::Time::getMillisecondCounterHiRes() > end && frames >= watchedFrames; }, ms + framesDeadlineMs))
            << "timed out: in " << (ms + framesDeadlineMs) / 1000 << " s the display showed " << frames << " of " << watchedFrames
            << " frames";
        return std::exchange (paintedAreas, {});
    }

    /** Turns the message loop until the display has shown that many frames, and returns what was painted meanwhile. */
    std::vector<juce::Rectangle<int>> watchFrames (int numFrames)
    {
        paintedAreas.clear();
        frames = 0;
        EXPECT_TRUE (waitUntil ([&] { return frames >= numFrames; }, framesDeadlineMs + numFrames * msPerFrameAtWorst))
            << "timed out: the display showed " << frames << " of " << numFrames << " frames";
        return std::exchange (paintedAreas, {});
    }

    /** The frames that pass until the window paints over some of `area`, in the window's coordinates; none if that takes more than a
        watch's frames.
    */
    std::optional<int> framesUntilPainted (juce::Rectangle<int> area)
    {
        paintedAreas.clear();
        frames = 0;
        const auto isPainted = [&] { return std::ranges::any_of (paintedAreas, [&] (auto painted) { return painted.intersects (area); }); };

        if (! waitUntil ([&] { return isPainted() || frames > watchedFrames; }, framesDeadlineMs) || ! isPainted())
            return {};

        return frames;
    }

    /** What lies under a painted area, for a message: the innermost components that hold its centre. */
    juce::String describe (juce::Rectangle<int> area)
    {
        juce::String text = area.toString() + ":";
        auto* component = getComponentAt (area.getCentre());

        for (int i = 0; component != nullptr && component != this && i < 3; ++i, component = component->getParentComponent())
            text << " " << typeName (*component);

        return text;
    }

    int frames = 0;

    /** Called at every frame the display shows, before the views' own: a host's audio, say. */
    std::function<void()> eachFrame;

private:
    juce::Component& content;
    std::vector<juce::Rectangle<int>> paintedAreas;

    // Proves that the frames went on: a window whose clock had stopped would paint nothing as well. It asks for no paint, as a
    // host's window does not, so that the views rest as they do there.
    FrameClock frameCounter { *this, 1000.0,
                              [this]
                              {
                                  if (eachFrame)
                                      eachFrame();

                                  ++frames;
                                  return false;
                              } };
};

/** An editor as a host opens it: the processor prepared, and no audio. */
struct OpenedEditor
{
    explicit OpenedEditor (std::unique_ptr<InternalPlugin> shown) : processor (std::move (shown))
    {
        editor.reset (dynamic_cast<AP_Editor*> (processor->createEditor()));
        window = std::make_unique<WatchedWindow> (*editor);
    }

    ~OpenedEditor()
    {
        window.reset();
        editor.reset();
    }

    /** Turns the message loop until the window has painted nothing for a while, as the animations of its opening end. Fails, saying
        so, once it has waited for more than settleFrames of the display's frames: a loaded machine shows fewer of them in a second,
        so a bound in seconds would report a late rest as a paint.
    */
    bool settle()
    {
        for (int frames = 0;;)
        {
            const auto painted = window->watch (quietMs);

            if (window->frames < watchedFrames)
                return false; // The watch timed out, and said so.

            if (painted.empty())
                return true;

            if ((frames += window->frames) > settleFrames)
            {
                ADD_FAILURE() << "timed out: the window still painted after " << frames << " frames of the display, last "
                              << window->describe (painted.back());
                return false;
            }
        }
    }

    /** Lets the window settle, and then fails for each area that it still paints. */
    void expectRest()
    {
        if (settle())
            expectNothingIn (window->watch (watchedMs));
    }

    /** Fails for each area that the window paints in `painted`, saying what lies under it. */
    void expectNothingIn (const std::vector<juce::Rectangle<int>>& painted)
    {
        EXPECT_EQ (painted.size(), 0u);

        std::set<juce::String> described;

        for (const auto& area : painted)
            described.insert (window->describe (area));

        for (const auto& text : described)
            ADD_FAILURE() << "painted " << text;
    }

    /** From now on a block of silence goes through the processor at every so many frames, as a host plays it with its transport
        stopped: at each frame, or less often, as a host does whose blocks last longer than a frame of the views.
    */
    void playSilence (int framesPerBlock = 1)
    {
        player.isPlaying = false;
        window->eachFrame = [this, framesPerBlock, frame = 0]() mutable
        {
            if (frame++ % framesPerBlock != 0)
                return;

            silence.clear();
            player.process (silence);
        };
    }

    /** Turns the message loop until the window has painted nothing for a run of frames, and fails for what it still paints when
        that takes more than `maxFrames`.
    */
    void expectSettledWithin (int maxFrames)
    {
        std::vector<juce::Rectangle<int>> painted;

        for (int frames = 0; frames <= maxFrames; frames += quietFrames)
            if ((painted = window->watchFrames (quietFrames)).empty())
                return;

        ADD_FAILURE() << "timed out: still painting after " << maxFrames << " frames";
        expectNothingIn (painted);
    }

    juce::Rectangle<int> boundsInWindow (const juce::Component& component) const
    {
        return window->getLocalArea (&component, component.getLocalBounds());
    }

    /** Expects the window to paint over a component with the view's next frame. Views draw at most 40 frames a second on a display
        of 60, so that frame may come two blanks later, and the window paints what was asked for with the blank after that, or one
        more when the frame before it ran long.
    */
    void expectPaintedOnTheNextFrame (const juce::Component& component)
    {
        const auto frames = window->framesUntilPainted (boundsInWindow (component));
        ASSERT_TRUE (frames.has_value());
        EXPECT_LE (*frames, 4);
    }

    std::unique_ptr<InternalPlugin> processor;
    Player player { *processor };
    juce::AudioBuffer<float> silence { 2, 512 };
    std::unique_ptr<AP_Editor> editor;
    std::unique_ptr<WatchedWindow> window;
};

juce::Button& findTab (juce::Component& editor, const juce::String& name)
{
    auto* tab = findChild<TessarelUI::TabButton> (editor, name);

    if (tab == nullptr)
        throw std::runtime_error ("no tab " + name.toStdString());

    return *tab;
}

struct ProductWindowAtRest : testing::TestWithParam<std::tuple<const char*, bool>>
{};

struct EveryEditorAtRest : testing::TestWithParam<EffectType>
{};

/** The product's window with the rack open, and a modulator of one kind in its first slot. */
struct ModulatorInTheRack : testing::TestWithParam<AutoMod::MOD_TYPE>
{
    ModulatorInTheRack()
    {
        opened.processor->modulators.putMod (0, AutoMod::create (GetParam()));
        opened.editor->layout.setModBarVisible (true);
        deliverMessages();
    }

    /** The editor of the modulator in its tile. */
    AutoModUI& editor()
    {
        auto* shown = findChild<AutoModUI> (*opened.editor);

        if (shown == nullptr || ! shown->isShowing())
            throw std::runtime_error ("the rack shows no modulator's editor");

        return *shown;
    }

    OpenedEditor opened { makeProduct() };
};

struct ModulatorInTheRackAtRest : ModulatorInTheRack
{};

struct ModulatorInTheRackGivenSignal : ModulatorInTheRack
{};

std::string nameOfKind (const testing::TestParamInfo<AutoMod::MOD_TYPE>& info)
{
    switch (info.param)
    {
        case AutoMod::lfoMod: return "LFO";
        case AutoMod::envFollMod: return "EnvelopeFollower";
        case AutoMod::adsrMod: return "Envelope";
        case AutoMod::seqMod: return "StepSequence";
        case AutoMod::curveMod: return "Curve";
        case AutoMod::midiMod: return "MIDI";
        default: return std::to_string (info.param);
    }
}

template <typename View>
juce::Component* findView (juce::Component& editor)
{
    return findChild<View> (editor);
}

juce::AudioBuffer<float> tone (int numSamples)
{
    juce::AudioBuffer<float> played (2, numSamples);

    for (int i = 0; i < numSamples; ++i)
        for (int channel = 0; channel < 2; ++channel)
            played.setSample (channel, i, 0.5f * std::sin (0.05f * (float) i));

    return played;
}
} // namespace

TEST_P (ProductWindowAtRest, PaintsNothing)
{
    const auto [tab, isRackOpen] = GetParam();
    OpenedEditor opened (makeProduct());
    opened.editor->layout.setModBarVisible (isRackOpen);
    findTab (*opened.editor, tab).triggerClick();
    deliverMessages();
    ASSERT_TRUE (findTab (*opened.editor, tab).getToggleState());

    opened.expectRest();
}

TEST (ProductWindowAtRestInEditMode, PaintsNothing)
{
    OpenedEditor opened (makeProduct());
    findTab (*opened.editor, "Points").triggerClick();
    deliverMessages();

    auto* editButton = findChild<juce::DrawableButton> (*opened.editor, "edit");
    ASSERT_NE (editButton, nullptr);
    editButton->triggerClick();
    deliverMessages();
    ASSERT_TRUE (editMode);

    opened.expectRest();

    // The mode belongs to the process.
    editButton->triggerClick();
    deliverMessages();
    EXPECT_FALSE (editMode);
}

TEST (ViewWithAChange, AMeterGivenSignalRepaintsOnTheNextFrame)
{
    OpenedEditor opened (makeProduct());
    opened.settle();

    opened.player.render (tone (2400));

    auto* meter = findChild<AudioLevelIndicator> (*opened.editor, "Out");
    ASSERT_NE (meter, nullptr);
    ASSERT_TRUE (meter->isShowing());
    opened.expectPaintedOnTheNextFrame (*meter);
}

TEST (ViewWithAChange, ThePadGivenSignalAfterSilenceRepaintsOnTheNextFrame)
{
    OpenedEditor opened (makeProduct());
    opened.playSilence();
    opened.expectSettledWithin (silenceSettleFrames);

    opened.window->eachFrame = {};
    opened.player.render (tone (2400));
    opened.expectPaintedOnTheNextFrame (*findChild<TessGraph> (*opened.editor));
}

/*  The window opens under the pointer, which the user then takes away while silence plays. What the pointer drew, the feedback
    fades: the pad settles where it stood before, where a trail fed back at full strength would pile up, wander and darken it.
*/
TEST (PadPlayingSilence, FadesTheTrailThatThePointerLeft)
{
    OpenedEditor opened (makeProduct());
    auto& pad = *findChild<TessGraph> (*opened.editor);
    opened.playSilence();
    opened.expectSettledWithin (silenceSettleFrames);
    const auto before = pad.createComponentSnapshot (pad.getLocalBounds());

    // A hand on the mouse is never quite still.
    Mouse mouse (pad);
    mouse.moveTo ({ 350, 200 });
    opened.window->watchFrames (5);
    mouse.moveTo ({ 353, 204 });
    ASSERT_FALSE (opened.window->watchFrames (100).empty()) << "the pad drew no trail";

    mouse.moveTo ({ -2000, -2000 });
    opened.expectSettledWithin (silenceSettleFrames);
    ASSERT_FALSE (HasFailure());

    const auto after = pad.createComponentSnapshot (pad.getLocalBounds());
    const juce::Image::BitmapData was (before, juce::Image::BitmapData::readOnly), is (after, juce::Image::BitmapData::readOnly);
    auto numChanged = 0, largest = 0;

    for (int y = 0; y < is.height; ++y)
        for (int x = 0; x < is.width; ++x)
        {
            const auto a = was.getPixelColour (x, y), b = is.getPixelColour (x, y);
            const auto difference = std::max (
                { std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
            numChanged += difference > 3;
            largest = std::max (largest, difference);
        }

    EXPECT_EQ (numChanged, 0) << "pixels of the pad differ by up to " << largest << " levels from before the pointer came";
}

TEST (ViewWithAChange, ADraggedPadRepaintsOnTheNextFrame)
{
    OpenedEditor opened (makeProduct());
    auto& pad = *findChild<TessGraph> (*opened.editor);
    Mouse mouse (pad);
    mouse.press ({ 100, 100 });
    opened.settle();

    // With no audio the pad draws nothing new of its own: only the point of "X" and "Y" moves.
    for (const auto position : { juce::Point (150, 120), juce::Point (160, 300) })
    {
        mouse.moveTo (position);
        opened.expectPaintedOnTheNextFrame (pad);
        opened.settle();
    }

    mouse.release();
}

TEST (ViewWithAChange, AnEditorsScopesGraphsAndMetersGivenSignalRepaintOnTheNextFrame)
{
    constexpr INTERNAL_PLUGIN_TYPE bitCrusher = 17, ringMod = 35, evenna = 6, compressor = 40;

    const std::initializer_list<std::tuple<INTERNAL_PLUGIN_TYPE, const char*, juce::Component* (*) (juce::Component&)>> views {
        { bitCrusher, "the filter's graph", &findView<FilterGraph> },
        { bitCrusher, "the LFO's graph", &findView<WaveGeneratorGraph> },
        { bitCrusher, "the goniometer", &findView<Goniometer> },
        { ringMod, "the carrier's graph", &findView<WaveGeneratorGraph> },
        { ringMod, "the scope", &findView<CircleScope> },
        { evenna, "the spectrum", &findView<ParaFreqGraph> },
        { evenna, "the limiter", &findView<LimiterControl> },
        { compressor, "the history", &findView<CompHistGraph> },
    };

    for (const auto& [type, name, find] : views)
    {
        SCOPED_TRACE (name);
        OpenedEditor opened (makeEffect (type));
        auto* view = find (*opened.editor);
        ASSERT_NE (view, nullptr);
        ASSERT_TRUE (view->isShowing());
        opened.settle();

        opened.player.render (tone (2400));
        opened.expectPaintedOnTheNextFrame (*view);
    }
}

INSTANTIATE_TEST_SUITE_P (, ProductWindowAtRest, testing::Combine (testing::Values ("Points", "Effects", "Mix"), testing::Bool()),
                          [] (const auto& info) {
                              return std::string (std::get<0> (info.param)) + (std::get<1> (info.param) ? "WithTheRack" : "WithoutTheRack");
                          });

TEST_P (EveryEditorAtRest, PaintsNothing)
{
    auto effect = makeEffect (GetParam().type);

    if (std::unique_ptr<juce::Component> (effect->createNativeUI()) == nullptr)
        GTEST_SKIP() << "it has no editor";

    OpenedEditor (std::move (effect)).expectRest();
}

INSTANTIATE_TEST_SUITE_P (, EveryEditorAtRest, testing::ValuesIn (getEffectTable().begin(), getEffectTable().end()),
                          [] (const auto& info) { return juce::String (info.param.name).removeCharacters (" -").toStdString(); });
TEST_P (ModulatorInTheRackAtRest, PaintsNothing)
{
    ASSERT_NO_THROW (editor());
    opened.expectRest();
}

TEST_P (ModulatorInTheRackGivenSignal, RepaintsOnTheNextFrame)
{
    opened.settle();
    opened.player.render (tone (2400));
    opened.expectPaintedOnTheNextFrame (editor());
}

INSTANTIATE_TEST_SUITE_P (, ModulatorInTheRackAtRest,
                          testing::Values (AutoMod::lfoMod, AutoMod::envFollMod, AutoMod::adsrMod, AutoMod::seqMod, AutoMod::curveMod,
                                           AutoMod::midiMod),
                          nameOfKind);

// The kinds whose editors follow the audio that the processor plays.
INSTANTIATE_TEST_SUITE_P (, ModulatorInTheRackGivenSignal, testing::Values (AutoMod::lfoMod, AutoMod::envFollMod, AutoMod::adsrMod),
                          nameOfKind);

//==============================================================================
/*  With its transport stopped a host goes on calling the plug-in with silence. Every window that a user can open settles under it
    as one without audio does, and then paints nothing: blocks of silence are nothing new to show.
*/
namespace
{
struct SilentWindow
{
    std::string name;

    /** Nothing for an effect without an editor. */
    std::function<std::unique_ptr<OpenedEditor>()> open;

    /** Why its picture really goes on changing, for a window that must go on painting. */
    const char* animatesBecause = nullptr;

    friend void PrintTo (const SilentWindow& window, std::ostream* stream) { *stream << window.name; }
};

std::unique_ptr<OpenedEditor> openProduct (const char* tab, bool isRackOpen)
{
    auto opened = std::make_unique<OpenedEditor> (makeProduct());
    opened->editor->layout.setModBarVisible (isRackOpen);
    findTab (*opened->editor, tab).triggerClick();
    deliverMessages();
    return opened;
}

std::unique_ptr<OpenedEditor> openRackWith (AutoMod::MOD_TYPE kind)
{
    auto opened = std::make_unique<OpenedEditor> (makeProduct());
    opened->processor->modulators.putMod (0, AutoMod::create (kind));
    opened->editor->layout.setModBarVisible (true);
    deliverMessages();
    return opened;
}

// Modulators and oscillators run on while the transport stands still, and the graphs and knobs that show them follow.
constexpr auto lfoRuns = "its LFO runs on", carrierRuns = "its carrier runs on",
               sequenceRuns = "the rack holds the sequence of recorded automation, which plays on",
               knobModulated = "a modulator moves a knob of its slot, and the pad with it",
               scopeWanders =
                   "its scope's feedback wanders at random on every frame of a bar's first beat, where a stopped transport stays";

const char* whyEffectAnimates (const juce::String& name)
{
    static const std::map<juce::String, const char*> animated {
        { "Tremolo", lfoRuns },    { "Vibrato", lfoRuns },     { "Chorus", lfoRuns },          { "Flanger", lfoRuns },
        { "Reverb", lfoRuns },     { "Delay", lfoRuns },       { "FlowFilter", lfoRuns },      { "GlitchMachine", lfoRuns },
        { "BitCrusher", lfoRuns }, { "RingMod", carrierRuns }, { "Stereoizer", scopeWanders },
    };

    const auto found = animated.find (name);
    return found != animated.end() ? found->second : nullptr;
}

std::vector<SilentWindow> everyWindow()
{
    std::vector<SilentWindow> windows;

    for (const auto& effect : getEffectTable())
    {
        const auto name = juce::String (effect.name).removeCharacters (" -");
        windows.push_back ({ name.toStdString(),
                             [type = effect.type]() -> std::unique_ptr<OpenedEditor>
                             {
                                 auto processor = makeEffect (type);

                                 if (std::unique_ptr<juce::Component> (processor->createNativeUI()) == nullptr)
                                     return {};

                                 return std::make_unique<OpenedEditor> (std::move (processor));
                             },
                             whyEffectAnimates (name) });
    }

    // The compressor's other view, of its response.
    windows.push_back ({ "CompressorResponse", []
                         {
                             constexpr INTERNAL_PLUGIN_TYPE compressor = 40;
                             auto opened = std::make_unique<OpenedEditor> (makeEffect (compressor));
                             auto* button = findChild<juce::DrawableButton> (*opened->editor, "response");

                             if (button == nullptr)
                                 throw std::runtime_error ("the compressor has no response button");

                             button->triggerClick();
                             deliverMessages();
                             return opened;
                         } });

    for (const auto* tab : { "Points", "Effects", "Mix" })
        for (const auto isRackOpen : { false, true })
            windows.push_back ({ std::string (tab) + (isRackOpen ? "TabWithTheRack" : "Tab"),
                                 [tab, isRackOpen] { return openProduct (tab, isRackOpen); }, isRackOpen ? sequenceRuns : nullptr });

    // A filter in a slot whose own LFO moves its frequency: the slot's knob and the pad follow on the Effects tab, where no view of
    // the LFO shows.
    windows.push_back ({ "EffectsTabWithAModulatedKnob",
                         []
                         {
                             auto product = makeProduct ({ FlowFilterProcessor::type });
                             auto& filter = dynamic_cast<FlowFilterProcessor&> (*product->getEffectsHost()->getPlugin (0));
                             filter.param (FlowFilterProcessor::lfoAmp).setParamValue (50);
                             filter.modulators.getMods().front()->addModLink (filter.param (FlowFilterProcessor::freq));

                             auto opened = std::make_unique<OpenedEditor> (std::move (product));
                             findTab (*opened->editor, "Effects").triggerClick();
                             deliverMessages();
                             return opened;
                         },
                         knobModulated });

    for (const auto kind : { AutoMod::lfoMod, AutoMod::envFollMod, AutoMod::adsrMod, AutoMod::seqMod, AutoMod::curveMod, AutoMod::midiMod })
        windows.push_back ({ nameOfKind ({ kind, 0 }) + "InTheRack", [kind] { return openRackWith (kind); }, sequenceRuns });

    return windows;
}

struct WindowPlayingSilence : testing::TestWithParam<SilentWindow>
{};
} // namespace

TEST_P (WindowPlayingSilence, SettlesAndThenPaintsNothing)
{
    const auto opened = GetParam().open();

    if (opened == nullptr)
        GTEST_SKIP() << "it has no editor";

    opened->playSilence();

    if (const auto* reason = GetParam().animatesBecause)
    {
        EXPECT_FALSE (opened->window->watchFrames (watchedSilentFrames).empty()) << "it stood still, although " << reason;
        return;
    }

    opened->expectSettledWithin (silenceSettleFrames);

    if (! HasFailure())
        opened->expectNothingIn (opened->window->watchFrames (watchedSilentFrames));
}

INSTANTIATE_TEST_SUITE_P (, WindowPlayingSilence, testing::ValuesIn (everyWindow()), [] (const auto& info) { return info.param.name; });

// The product's recorded automation plays on while the transport stands: each frame moves the dots of the rack's sequences, and
// nothing else there. So the rack paints at every frame, and only the strip where the dots run, not the tiles around them.
TEST (TheRackPlayingSilence, PaintsOnlyWhereItsSequencesMove)
{
    const auto opened = openProduct ("Points", true);
    opened->playSilence();

    auto* rack = findChild<ModRow> (*opened->editor);
    auto* sequence = findChild<SeqModUI::ModGraph> (*opened->editor);
    ASSERT_NE (rack, nullptr);
    ASSERT_NE (sequence, nullptr);

    const auto overTheRack = [&]
    {
        auto painted = opened->window->watchFrames (quietFrames);
        std::erase_if (painted, [&] (auto area) { return ! area.intersects (opened->boundsInWindow (*rack)); });
        return painted;
    };

    // A dot, with its outline and smoothing, where it was and where it is, at the most a frame moves it.
    const auto dotsHeight = 12;
    const auto isStrip = [&] (auto area) { return area.getHeight() <= dotsHeight; };

    // Till the tiles have opened. A busy machine has been seen to paint the whole window once more after that, which is no frame of
    // the rack's, so the watches go on until one of them holds frames of the rack alone.
    const auto showsTheDotsAlone = [&] (const auto& painted) { return ! painted.empty() && std::ranges::all_of (painted, isStrip); };
    auto painted = overTheRack();

    for (int frames = 0; frames < silenceSettleFrames && ! showsTheDotsAlone (painted); frames += quietFrames)
        painted = overTheRack();

    ASSERT_FALSE (painted.empty()) << "the sequences stood still";

    for (const auto& area : painted)
        EXPECT_LE (area.getHeight(), dotsHeight)
            << "painted " << opened->window->describe (area) << " of a sequence " << sequence->getHeight() << " high";
}

// A host whose blocks last longer than a frame of the views leaves a picture that moves with its blocks where it stood for a frame
// or more between them, and moves it on with the next block, although nothing that marks a frame as new has moved: silence is no
// news. Such a window goes on all the same.
namespace
{
std::vector<SilentWindow> everyAnimatedWindow()
{
    auto windows = everyWindow();
    std::erase_if (windows, [] (const SilentWindow& window) { return window.animatesBecause == nullptr; });
    return windows;
}

struct WindowPlayingSilenceInLongBlocks : testing::TestWithParam<SilentWindow>
{};
} // namespace

TEST_P (WindowPlayingSilenceInLongBlocks, MovesOnWhenItsBlocksComeLessOftenThanFrames)
{
    const auto opened = GetParam().open();
    ASSERT_NE (opened, nullptr);

    constexpr auto framesPerBlock = 8;
    opened->playSilence (framesPerBlock);

    // It opens.
    opened->window->watchFrames (quietFrames);

    for (int watch = 1; watch <= 5; ++watch)
        ASSERT_FALSE (opened->window->watchFrames (quietFrames).empty())
            << "it stood still from the " << watch << ". watch of " << quietFrames << " frames on, with a block at every " << framesPerBlock
            << " frames, although " << GetParam().animatesBecause;
}

INSTANTIATE_TEST_SUITE_P (, WindowPlayingSilenceInLongBlocks, testing::ValuesIn (everyAnimatedWindow()),
                          [] (const auto& info) { return info.param.name; });
} // namespace tessarel::test
