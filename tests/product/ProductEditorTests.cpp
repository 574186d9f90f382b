#include "effects/BitCrusherProcessor.h"
#include "effects/ChorusProcessor.h"
#include "effects/FlowFilterProcessor.h"
#include "host/EffectsHost.h"
#include "host/PluginWindow.h"
#include "mods/WaveGenMod.h"
#include "product/TessarelUI.h"
#include "shell/AP_Editor.h"
#include "shell/AP_Layout.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/PaintedText.h"
#include "tests/support/Pictures.h"
#include "tests/support/Plugins.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"
#include "ui/ParamMenu.h"
#include "ui/PresetsComboBox.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
#if TESSAREL_SANITIZED
constexpr auto isSanitized = true;
#else
constexpr auto isSanitized = false;
#endif

namespace
{
using P = TessarelProcessor;

constexpr INTERNAL_PLUGIN_TYPE filterType = 2, delayType = 4, reverbType = 10, compressorType = 40;

struct ProductEditor : testing::Test
{
    ProductEditor()
    {
        for (const auto type : { filterType, compressorType })
            product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (type)));

        chain.completeRequests();
    }

    void open()
    {
        editor.reset (static_cast<AP_Editor*> (product.createEditor()));
        editor->setSize (808, 600);
        window = std::make_unique<TestWindow> (*editor);
        pad = findChild<TessGraph> (*editor);
    }

    void click (const juce::String& name)
    {
        Mouse (*findChild<juce::Button> (*editor, name)).click();
        deliverMessages();
    }

    XY_ControlPoint& pointEditor (int index) const
    {
        return static_cast<XY_ControlPoint&> (*findChild<XY_ControlPoint> (*editor)->getParentComponent()->getChildComponent (index));
    }

    EffectControl& stripOf (int slot) const
    {
        for (auto* child : findChild<EffectControl> (*editor)->getParentComponent()->getChildren())
            if (auto* strip = dynamic_cast<EffectControl*> (child); strip != nullptr && strip->slot == chain.getPluginRef (slot))
                return *strip;

        throw std::runtime_error ("no strip shows slot " + std::to_string (slot));
    }

    static std::vector<FW_Slider*> knobsOf (EffectControl& strip)
    {
        std::vector<FW_Slider*> knobs;

        for (auto* child : strip.getChildren())
            if (auto* knob = dynamic_cast<FW_Slider*> (child))
                knobs.push_back (knob);

        return knobs;
    }

    void picture (const juce::String& name) const { savePicture (renderToImage (*editor), "product-" + name); }

    TessarelProcessor product;
    EffectsHost& chain = *product.getEffectsHost();
    Player player { product };
    std::unique_ptr<AP_Editor> editor;
    std::unique_ptr<TestWindow> window;
    TessGraph* pad = nullptr;
};

using ProductEditorThreads = ProductEditor;

/** The software renderer, counting the pixels that it fills with a plain colour and with gradients. */
struct FillCountingRenderer final : juce::LowLevelGraphicsSoftwareRenderer
{
    using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void setFill (const juce::FillType& fill) override
    {
        isGradient = fill.isGradient();
        LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

    void fillRect (const juce::Rectangle<int>& area, bool replace) override
    {
        count (area.toFloat());
        LowLevelGraphicsSoftwareRenderer::fillRect (area, replace);
    }

    void fillRect (const juce::Rectangle<float>& area) override
    {
        count (area);
        LowLevelGraphicsSoftwareRenderer::fillRect (area);
    }

    void count (juce::Rectangle<float> area)
    {
        const auto filled = area.getIntersection (getClipBounds().toFloat());
        (isGradient ? gradientPixels : plainPixels) += filled.getWidth() * filled.getHeight();
    }

    float plainPixels = 0, gradientPixels = 0;
    bool isGradient = false;
};
} // namespace

TEST_F (ProductEditor, LaysOutItsThreeTabs)
{
    open();
    EXPECT_EQ (pad->getBounds(), juce::Rectangle (4, 4, 552, 552));
    EXPECT_EQ (findChild (*editor, "Points")->getBounds(), juce::Rectangle (560, 4, 78, 25));
    EXPECT_EQ (findChild<TessarelUI::TabButton> (*editor, "Mix")->getBounds(), juce::Rectangle (717, 4, 78, 25)) << "560 + 2 x 236 / 3";
    EXPECT_TRUE (findChild<MixControls> (*editor)->isShowing());

    click ("Effects");
    auto& strip = *findChild<EffectControl> (*editor);
    EXPECT_EQ (strip.getHeight(), 172);
    EXPECT_EQ (findChild<FW_Slider> (strip)->getMidiParam()->getDisplayName(), "Mix");
    picture ("effects");

    Mouse (strip.removeButton).click();
    EXPECT_TRUE (waitUntil ([&] { return strip.getHeight() == 75; }));

    click ("Points");
    EXPECT_EQ (pointEditor (4).getBounds().getVerticalRange(), juce::Range (480, 540));

    Mouse (*findChild (pointEditor (0), "enable")).click();
    deliverMessages();
    EXPECT_EQ (pointEditor (4).getY(), 420);
    EXPECT_FALSE (product.getControlPoint (0).enabled);
}

TEST_F (ProductEditor, APressPlaysThePadAndAudioMovesItsPicture)
{
    product.editControlPoint (0, [] (auto& point) { point = { .start = { 0.4f, 0.6f }, .end = { 1, 0 } }; });
    open();
    Mouse mouse (*pad);
    mouse.press ({ 138, 414 });
    EXPECT_NEAR (product.value (P::padX), 25, 0.5);
    EXPECT_NEAR (product.value (P::padY), 25, 0.5);
    EXPECT_EQ (product.value (P::engage), 1);
    EXPECT_NEAR (chain.getEffect (0)->param (1).getValue(), 0.5, 0.01);

    juce::Image before, after;

    for (int frame = 0; frame < 12; ++frame)
    {
        player.render (sine (220, 0.5f, 1200));
        before = std::exchange (after, renderToImage (*pad));
    }

    const auto colour = product.getControl (0).getParam()->getColor();
    EXPECT_GT (countDifferentPixels (before, after), 1000);
    EXPECT_GT (countPixels (after, [&] (juce::Colour c) { return c.getSaturation() > 0.4f && hueDistance (c, colour) < 0.05f; }), 100);
    picture ("played");

    mouse.release();
    EXPECT_EQ (product.value (P::engage), 0);
    EXPECT_FALSE (product.getControl (1).isGesturing());
}

TEST_F (ProductEditor, APlayedPadPaintsItsPictureAloneAtEachFrame)
{
    product.editControlPoint (0, [] (auto& point) { point = { .start = { 0.4f, 0.6f }, .end = { 1, 0 } }; });
    open();
    const auto padArea = (float) pad->getWidth() * (float) pad->getHeight();
    juce::Image screen (juce::Image::ARGB, pad->getWidth(), pad->getHeight(), true);
    juce::Image before;

    for (int frame = 0; frame < 4; ++frame)
    {
        player.render (sine (220, 0.5f, 1200));
        before = screen.createCopy();
        FillCountingRenderer renderer (screen);
        {
            juce::Graphics g (renderer);
            pad->paintEntireComponent (g, false);
        }

        // The first frame may paint the ground beneath, before the picture is known to cover it.
        if (frame == 0)
            continue;

        // What is laid over the picture, such as the indicator, is small beside a ground filled beneath it.
        EXPECT_LT (renderer.plainPixels, 0.01f * padArea) << "frame " << frame;
    }

    EXPECT_GT (countDifferentPixels (before, screen), 1000) << "the picture moves with the audio";
}

TEST_F (ProductEditor, ThePadsEdgeFadesAreDrawnOnceAndLaidAtEachFrame)
{
    open();
    juce::Image screen (juce::Image::ARGB, pad->getWidth(), pad->getHeight(), true);
    FillCountingRenderer renderer (screen);
    juce::Graphics g (renderer);

    for (int frame = 0; frame < 3; ++frame)
        pad->paintInfo (g);

    EXPECT_EQ (renderer.gradientPixels, 0);
    EXPECT_TRUE (screen.getPixelAt (1, pad->getHeight() / 2).isOpaque()) << "the rims take the background's colour";
    EXPECT_TRUE (screen.getPixelAt (pad->getWidth() / 2, pad->getHeight() / 2).isTransparent()) << "the middle is left clear";
}

TEST_F (ProductEditor, APadAndAHandleStayWhereLetGoWhenTheWindowFoundTheButtonUpBeforeTheDrag)
{
    product.editControlPoint (2, [] (auto& point) { point.end = { 0.8f, 0.25f }; });
    open();
    deliverMessages();

    const auto xdotool = [&] (const juce::String& actions)
    {
        juce::ChildProcess process;
        ASSERT_TRUE (process.start ("xdotool " + actions, 0));
        process.waitForProcessToFinish (10'000);
    };
    const auto onPad = [&] (juce::Point<int> point)
    {
        const auto onScreen = pad->localPointToGlobal (point);
        return " mousemove " + juce::String (onScreen.x) + " " + juce::String (onScreen.y);
    };
    const auto dragAsABusyWindowReadsIt = [&] (juce::Point<int> from, juce::Point<int> to, const std::function<bool()>& hasLetGo)
    {
        xdotool (onPad (from));
        ASSERT_TRUE (waitUntil ([&] { return pad->isMouseOver(); }, 5000));

        // A busy window reads the press, the drag and the release only once all three have happened. A pop-up menu reads the
        // buttons afresh while it is open, after which JUCE reads them again for the next move, and finds them up: the release
        // then comes at the drag's end, with no drag before it.
        xdotool ("mousedown 1" + onPad (to) + " mouseup 1");
        juce::ModifierKeys::getCurrentModifiersRealtime();

        // Reading the buttons took in what had come from the display, so nothing is left for the window to wake to until the
        // pointer moves on, as it does.
        xdotool (onPad (to + juce::Point (6, 0)));
        ASSERT_TRUE (waitUntil (hasLetGo, 5000));
    };

    const auto untouched = product.value (P::padX);
    dragAsABusyWindowReadsIt ({ 138, 414 }, { 414, 138 },
                              [&] { return product.value (P::padX) != untouched && product.value (P::engage) == 0; });
    EXPECT_NEAR (product.value (P::padX), 75, 0.5);
    EXPECT_NEAR (product.value (P::padY), 75, 0.5);

    click ("Points");
    click ("edit");
    dragAsABusyWindowReadsIt ({ 445, 140 }, { 700, 278 }, [&] { return editingCPIndex == 2 && ! pad->isMouseButtonDown(); });
    EXPECT_EQ (product.getControlPoint (2).end, juce::Point (1.0f, 0.5f));
}

TEST_F (ProductEditor, InEditModeADragMovesAHandleAndStopsAtTheEdge)
{
    product.editControlPoint (2, [] (auto& point) { point.end = { 0.8f, 0.25f }; });
    open();
    click ("Points");
    click ("edit");

    Mouse (*pad).drag ({ 445, 140 }, { 700, 278 });
    deliverMessages();
    EXPECT_EQ (editingCPIndex, 2);
    EXPECT_EQ (product.getControlPoint (2).end, juce::Point (1.0f, 0.5f));
    EXPECT_EQ (product.getControlPoint (2).start, juce::Point (0.0f, 0.0f));
    EXPECT_EQ (product.value (P::padX), 0);
    picture ("edit");

    window.reset();
    open();
    EXPECT_TRUE (findChild<juce::Button> (*editor, "edit")->getToggleState());
}

TEST_F (ProductEditor, TheWordsEditLayoutSwitchItAsTheArrowDoesAndLeavingThePointsTabEndsIt)
{
    open();
    click ("Points");
    auto& view = *findChild<TessarelUI> (*editor);
    const auto& arrow = *findChild<juce::Button> (*editor, "edit");
    const auto onTheWords = arrow.getBounds().getCentre() + juce::Point (arrow.getWidth() + 30, 0);

    for (const auto expected : { true, false })
    {
        Mouse (view).click (onTheWords);
        deliverMessages();
        EXPECT_EQ (editMode, expected);
        EXPECT_EQ (arrow.getToggleState(), expected);
    }

    for (const auto* tab : { "Effects", "Mix" })
    {
        click ("Points");
        click ("edit");
        ASSERT_TRUE (editMode);
        click (tab);
        EXPECT_FALSE (editMode) << tab;
    }

    click ("Points");
    EXPECT_FALSE (arrow.getToggleState());
}

TEST_F (ProductEditor, APointEditorLinksNarrowsAndColoursItsControl)
{
    product.editControlPoint (3, [] (auto& point) { point.plugIndex = 2'000'000'000; });
    open();
    click ("Points");
    EXPECT_EQ (chain.getNumSlots(), 4);

    auto& control = product.getControl (1);
    auto& params = *findChild<juce::ComboBox> (pointEditor (1), "parameter");
    EXPECT_EQ (params.getText(), "Cutoff");

    findChild<juce::ComboBox> (pointEditor (1), "plug")->setSelectedItemIndex (1, juce::sendNotificationSync);
    params.setText ("Threshold", juce::sendNotificationSync);
    EXPECT_EQ (control.getDisplayName(), "Threshold");
    EXPECT_EQ (product.getControlPoint (1).paramName, "Threshold");

    auto& rangeSlider = *findChild<juce::Slider> (pointEditor (1));
    const auto rangeBefore = control.getCurrentRange();
    rangeSlider.setMinAndMaxValues (0.5, 0.5, juce::sendNotificationSync);
    EXPECT_EQ (control.getCurrentRange(), rangeBefore) << "moved from code";

    Mouse mouse (rangeSlider);
    mouse.press ({ 2, 7 });
    rangeSlider.setMinAndMaxValues (0.5, 0.5, juce::sendNotificationSync);
    mouse.release();
    EXPECT_NEAR (control.convertTo0to1 (control.getCurrentRange().getEnd()), 0.51, 1e-3) << "while the mouse is down";

    Mouse (*findChild (pointEditor (1), "color")).click();
    deliverMessages();
    findChild<juce::ColourSelector> (*findWindow<ColorChanger>())->setCurrentColour (juce::Colours::orange);
    EXPECT_TRUE (waitUntil ([&] { return control.getParam()->getColor() == juce::Colours::orange; }));
}

TEST_F (ProductEditor, ItsTextsSayWhatTheyMean)
{
    product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (delayType)));
    chain.completeRequests();
    open();

    // The top bar's switch is named by an identifier, and the strip's bolt wrote a line break as "/n".
    EXPECT_EQ (findChild<FW_Button> (editor->layout, "Enabled")->getTooltip(), "Enabled");
    click ("Effects");
    EXPECT_EQ (findChild<FW_Button> (stripOf (0), "Live")->getTooltip(), "Live mode\nonly trigger with mouse or midi");

    const MidiParam frequency { { .name = "Frequency", .range = { 20, 20000 }, .units = "Hz" } };
    const MidiParam share { { .name = "Share", .range = { -1, 1 }, .units = "%" } };
    EXPECT_EQ (XY_ControlPoint::describeRange (frequency, { 200, 5000 }), "200  -  5.0 kHz");
    EXPECT_EQ (XY_ControlPoint::describeRange (share, { -0.4f, 0.6f }), "-0.4  -  0.6 %");

    // A point on a delay's time, a note length below a measure, wrote its range as "0.0  -  0.0 meas".
    click ("Points");
    findChild<juce::ComboBox> (pointEditor (0), "plug")->setSelectedItemIndex (2, juce::sendNotificationSync);
    findChild<juce::ComboBox> (pointEditor (0), "parameter")->setText ("Time 1", juce::sendNotificationSync);
    deliverMessages();

    auto& control = product.getControl (0);
    ASSERT_EQ (control.getDisplayName(), "Time 1");
    control.setRange (1.0f / 24, 1.0f / 4);
    const auto texts = paintTexts (pointEditor (0));
    const auto written = std::ranges::find_if (texts, [] (const PaintedText& painted) { return painted.text.contains ("  -  "); });
    ASSERT_NE (written, texts.end());
    EXPECT_EQ (written->text, "1/16 trip  -  1/4");
}

TEST_F (ProductEditor, APointsKnobIsNamedAfterWhatItMovesAlsoWhenTheSlotChangesWhileItIsOpen)
{
    const auto knobNames = [this]
    {
        juce::StringArray names;

        for (int i = 0; i < 4; ++i)
            names.add (findChild<FW_Slider> (pointEditor (i))->getName());

        return names.joinIntoString (",");
    };

    open();
    click ("Points");
    EXPECT_EQ (knobNames(), "Mix,Cutoff,Mix,Pre");

    chain.getPluginRef (1)->removePlugin();
    product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (delayType)));
    chain.completeRequests();
    deliverMessages();
    EXPECT_EQ (knobNames(), "Mix,Cutoff,Wet,Dry");

    open();
    click ("Points");
    EXPECT_EQ (knobNames(), "Mix,Cutoff,Wet,Dry") << "reopened";
}

namespace
{
/** A picker shown below and right of a window that another component fills. */
struct ColourPicker : testing::Test
{
    ColourPicker()
    {
        other.setSize (100, 100);
        other.setWantsKeyboardFocus (true);
        window.emplace (other);
        picker.showFor (control, window->getScreenBounds().getBottomRight() + juce::Point (200, 200));
    }

    juce::Component other;
    std::optional<TestWindow> window;
    MidiParam control { { .name = "Control", .colour = juce::Colours::red } };
    ColorChanger picker;
    Mouse overPicker { picker };
};
} // namespace

TEST_F (ColourPicker, StaysWhileItHasTheFocusAndHidesWhenAnotherWindowTakesIt)
{
    overPicker.moveTo ({ 100, 100 });
    overPicker.moveTo ({ 400, 400 });
    EXPECT_TRUE (picker.isVisible()) << "the pointer wandered off";

    Mouse (other).click();
    EXPECT_TRUE (waitUntil ([&] { return ! picker.isVisible(); }));
}

TEST_F (ColourPicker, WithoutTheFocusStaysOverTheBareDesktopAndGoesOverAnotherComponent)
{
    // The keyboard goes elsewhere while the pointer is over the picker, which keeps it open.
    overPicker.moveTo ({ 100, 100 });
    other.grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return other.hasKeyboardFocus (false); }));
    ASSERT_TRUE (picker.isVisible());

    overPicker.moveTo ({ 400, 400 });
    EXPECT_TRUE (picker.isVisible()) << "the pointer may come back from the bare desktop";

    overPicker.moveTo ({ 100, 100 });
    Mouse (other).moveTo ({ 50, 50 });
    EXPECT_FALSE (picker.isVisible()) << "the pointer has gone to another component";
}

TEST_F (ProductEditor, APointEditorShowsALoadOnlyOnceItIsOver)
{
    // A preset with a delay in place of the compressor, whose point 1 is off.
    const auto swapSecondSlot = [this] (INTERNAL_PLUGIN_TYPE type, bool isPointOn)
    {
        chain.getPluginRef (1)->loadPlugin (describeInternalPlugin (type), true);
        chain.completeRequests();
        product.editControlPoint (1, [=] (auto& point) { point.enabled = isPointOn; });
    };

    swapSecondSlot (delayType, false);
    const auto preset = stateOf (product);
    swapSecondSlot (compressorType, true);
    open();
    click ("Points");
    ASSERT_EQ (pointEditor (1).getHeight(), 120);

    // What the point editor shows each time it has heard of a change while the load is under way: the points come before the chain.
    struct Watcher final : juce::ChangeListener
    {
        Watcher (std::initializer_list<juce::ChangeBroadcaster*> watched, std::function<void()> look) : sources (watched), onChange (look)
        {
            for (auto* source : sources)
                source->addChangeListener (this);
        }

        ~Watcher() override
        {
            for (auto* source : sources)
                source->removeChangeListener (this);
        }

        void changeListenerCallback (juce::ChangeBroadcaster*) override { onChange(); }

        const std::vector<juce::ChangeBroadcaster*> sources;
        const std::function<void()> onChange;
    };

    auto isShownMidway = false;
    const Watcher watcher ({ &product, &chain },
                           [&] { isShownMidway = isShownMidway || (product.isLoading() && pointEditor (1).getHeight() == 60); });

    // A product that plays fades through a load.
    player.render (noise (512));
    restore (product, preset);

    ASSERT_TRUE (waitUntil (
        [&]
        {
            player.render (noise (512));
            deliverMessages();
            return ! product.isLoading();
        }));

    EXPECT_FALSE (isShownMidway);
    EXPECT_TRUE (waitUntil ([&] { return pointEditor (1).getHeight() == 60; }, 5000));
}

TEST_F (ProductEditor, TheTempoFollowsTheHostUntilTheUserSetsIt)
{
    player.bpm = 128.5;
    player.render (noise (64));
    open();

    auto& panel = *findChild<MixControls> (*editor);
    auto& bpm = *findChild<FW_Slider> (panel, "BPM")->getMidiParam();
    player.bpm = 90.5;
    player.render (noise (64));
    EXPECT_TRUE (waitUntil ([&] { return bpm.getParamValue() == 90; }));

    bpm.sendSynchronousChangeMessage();
    EXPECT_TRUE (product.syncToHost);

    bpm.setParamValue (100);
    EXPECT_TRUE (waitUntil ([&] { return ! product.syncToHost && product.sharedData->playHead.getBpm() == 100; }));

    for (const auto& [intervalMs, tempo] : { std::pair (500, 120), { 5000, 20 }, { 100, 300 } })
    {
        panel.tap (1000);
        panel.tap (1000 + intervalMs);
        EXPECT_EQ (product.sharedData->playHead.getBpm(), tempo);
    }
}

TEST_F (ProductEditorThreads, SlotsComeAndGoUnderAudioAndAnOpenWindow)
{
    open();
    const AudioThread audio (player);
    chain.getPluginRef (1)->showPlugUI();

    const auto press = [&] (const char* name, int times)
    {
        for (int i = 0; i < times; ++i)
            findChild<juce::Button> (*editor, name)->onClick();

        deliverMessages();
    };

    press ("+", 10);
    EXPECT_EQ (chain.getNumSlots(), 12);

    press ("-", 13);
    EXPECT_EQ (findWindow<PluginWindow>(), nullptr);
    EXPECT_EQ (findChild<EffectControl> (*editor), nullptr);
    renderToImage (*editor);

    press ("+", 1);
    EXPECT_NE (findChild<EffectControl> (*editor), nullptr);
    EXPECT_TRUE (audio.stayedFinite);
}
TEST_F (ProductEditor, AKeyLearntOnAnyParameterOfAnEffectIsKeptAndPlaysFromTheNextPress)
{
    chain.getPluginRef (1)->removePlugin();
    product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (delayType)));
    chain.completeRequests();
    open();
    auto& layout = *findChild<AP_Layout> (*editor);
    auto& delay = *chain.getEffect (1)->getNativeEffect();

    const auto findParam = [&] (const juce::String& name) -> MidiParam&
    { return **std::ranges::find (delay.getParams(), name, [] (const auto* p) { return p->getDisplayName(); }); };

    const auto press = [&] (int key, bool isDown) { isDown ? layout.keyPressed (juce::KeyPress (key)) : layout.keyStateChanged (false); };

    // "Wet" moves with Control 3; "Offset 1" has no Control, and comes after what a slot strip shows.
    for (const auto& [name, key] : { std::pair ("Wet", 'v'), { "Offset 1", 'o' } })
    {
        auto& param = findParam (name);
        const auto before = param.getValue();
        param.enableKeyLearn (true);
        press (key, true);
        press (key, false);
        EXPECT_EQ (param.getMappedKey(), juce::KeyPress (key)) << name;
        EXPECT_EQ (param.getValue(), before) << name << ": the press that taught the key";

        press (key, true);
        EXPECT_EQ (param.getValue(), 1.0f) << name;
        press (key, false);
        EXPECT_EQ (param.getValue(), 0.0f) << name;
    }

    EXPECT_TRUE (product.getControl (2).sharesValueWith (findParam ("Wet")));
}

TEST_F (ProductEditor, EveryKnobInEveryTabLearnsAKeyFromItsMenuAndPlaysIt)
{
    chain.getPluginRef (1)->removePlugin();
    product.loadEffect (std::make_unique<juce::PluginDescription> (describeInternalPlugin (delayType)));
    chain.completeRequests();
    open();

    const auto tap = [this] (int key, bool andRelease = true)
    {
        pressKey (*editor, juce::KeyPress (key));

        if (andRelease)
            releaseKeys (*editor);
    };

    // What a user can reach: switched on, and what a click at its centre lands on.
    const auto reachableKnobs = [this]
    {
        std::vector<FW_Slider*> knobs;

        const auto isUnderItsCentre = [this] (FW_Slider& knob)
        {
            const auto* hit = window->getComponentAt (window->getLocalPoint (&knob, knob.getLocalBounds().getCentre()));
            return hit == &knob || knob.isParentOf (hit);
        };

        std::function<void (juce::Component&)> collect = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* knob = dynamic_cast<FW_Slider*> (child);
                    knob != nullptr && knob->isShowing() && knob->isEnabled() && isUnderItsCentre (*knob))
                    knobs.push_back (knob);

                collect (*child);
            }
        };

        collect (*editor);
        return knobs;
    };

    // The notices would be windows of their own, which the next clicks could land on.
    MessageLog notices;
    juce::StringArray names;
    int key = 'a';

    for (const auto* tab : { "Mix", "Points", "Effects" })
    {
        click (tab);

        for (auto* knob : reachableKnobs())
        {
            auto& param = *knob->getMidiParam();
            const auto name = tab + juce::String (": ") + knob->getName();
            names.add (name);

            Mouse (*knob).rightClick();
            ASSERT_TRUE (chooseMenuItem ("Learn") && chooseMenuItem ("Add Keyboard Trigger")) << name;
            EXPECT_EQ (notices.take(), std::vector<std::string> { "Press any key to map it to this parameter" }) << name;
            tap (key);
            EXPECT_EQ (param.getMappedKey(), juce::KeyPress (key)) << name;

            tap (key, false);
            EXPECT_EQ (param.getValue(), 1.0f) << name;
            releaseKeys (*editor);
            EXPECT_EQ (param.getValue(), 0.0f) << name;
            ++key;
        }
    }

    // The knobs of the issue: a strip's, which stand for the slot handle's parameters, and the output level's.
    for (const auto* name : { "Mix: Out", "Effects: Res", "Effects: Offset 1", "Effects: Feedback 1" })
        EXPECT_TRUE (names.contains (name)) << name;
}

TEST_F (ProductEditor, ALearnPromptStandsOverTheWindowAndEscapeOrAClickElsewhereEndsTheWait)
{
    open();
    auto& knob = *findChild<FW_Slider> (*editor, "Makeup");
    auto& param = *knob.getMidiParam();

    const auto learnFromTheMenu = [&] (const juce::String& item)
    {
        Mouse (knob).rightClick();
        ASSERT_TRUE (chooseMenuItem ("Learn") && chooseMenuItem (item)) << item;
    };
    const auto isWaiting = [&] { return param.isMidiLearnEnabled() || param.isKeyLearnEnabled(); };

    // The window stands at the left of a wide display, where the display's middle lies beyond its right edge.
    learnFromTheMenu ("Add Keyboard Trigger");
    const DisplayWindow* notice = nullptr;
    ASSERT_TRUE (waitUntil (
        [&]
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* shown = dynamic_cast<DisplayWindow*> (juce::Desktop::getInstance().getComponent (i)))
                    notice = shown;

            return notice != nullptr;
        }));
    EXPECT_EQ (notice->getText(), "Press any key to map it to this parameter");
    EXPECT_TRUE (window->getScreenBounds().contains (notice->getScreenBounds()))
        << window->getScreenBounds().toString() << " " << notice->getScreenBounds().toString();

    MessageLog notices;

    for (const auto& [item, told] :
         { std::pair ("Add Keyboard Trigger", "Press any key to map it to this parameter"), { "Add Midi Trigger", " Waiting for Midi " } })
    {
        learnFromTheMenu (item);
        EXPECT_EQ (notices.take(), std::vector<std::string> { told });
        ASSERT_TRUE (isWaiting()) << item;
        pressKey (*editor, juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (isWaiting()) << item;

        // A click on the knob itself arms it again; one anywhere else ends the wait.
        learnFromTheMenu (item);
        notices.take();
        Mouse (knob).click();
        EXPECT_TRUE (isWaiting()) << item;
        click ("Points");
        EXPECT_FALSE (isWaiting()) << item;
        click ("Mix");
        notices.take();
    }

    releaseKeys (*editor);
    EXPECT_FALSE (param.getMappedKey().isValid()) << "Escape is not learnt";
    EXPECT_FALSE (param.isMappedToMidi());

    // A stand-alone application plays from the devices it opens: with no MIDI input among them, nothing can be learnt.
    std::ignore = product.sharedData->getDeviceManager();
    learnFromTheMenu ("Add Midi Trigger");
    EXPECT_EQ (notices.take(), std::vector<std::string> { "No MIDI Input Open: see Audio & Midi" });
}

TEST_F (ProductEditor, AutomationGlowsUntilTheHostStopsMovingTheParameterOrEndsItsGesture)
{
    open();
    auto& makeup = hostParam (product, "Makeup Gain");
    auto& engage = hostParam (product, "Engage");
    auto& button = *findChild<FW_Button> (*editor, "Engage");
    auto& knob = *findChild<FW_Slider> (*editor, "Makeup");

    // A part of the knob that is painted whenever the knob is.
    struct PaintCounter final : juce::Component
    {
        void paint (juce::Graphics&) override { ++numPaints; }
        int numPaints = 0;
    } counter;

    counter.setInterceptsMouseClicks (false, false);
    knob.addAndMakeVisible (counter);
    counter.setBounds (knob.getLocalBounds());

    const auto glows = [&] { return button.getComponentEffect() != nullptr; };

    const auto paintsWithin = [&] (int milliseconds)
    {
        const auto before = counter.numPaints;
        [[maybe_unused]] const auto never = waitUntil ([] { return false; }, milliseconds);
        return counter.numPaints - before;
    };

    // The last frames of the glow may still be on their way on a loaded machine; a knob that followed every frame for good
    // would never rest for 300 ms.
    // Under a sanitizer on a loaded machine frames come so seldom and so much at once that a neighbour's dirty area takes the
    // knob along: there the knob's own paints cannot be told apart, and only the glow is held.
    constexpr auto arePaintsCounted = ! isSanitized;
    const auto restsForGood = [&] { return ! arePaintsCounted || waitUntil ([&] { return paintsWithin (300) == 0; }, 3000); };

    // As a VST3 wrapper passes on what the host's automation lane plays: the value, then the host's own listeners.
    const auto play = [] (juce::AudioProcessorParameter& param, float value)
    {
        param.setValue (value);
        param.sendValueChangedMessageToListeners (value);
    };

    // The knob follows each move with the next frame. Between moves its picture stands still, and so it paints nothing.
    juce::uint32 stoppedMs = 0; // When the host made its last move: a loaded machine may take a while to show it.

    for (int move = 0; move < 5; ++move)
    {
        const auto paintsBeforeMove = counter.numPaints;
        play (makeup, 0.2f + 0.1f * (float) move);
        play (engage, (float) ((move + 1) % 2));
        stoppedMs = juce::Time::getMillisecondCounter();
        ASSERT_TRUE (waitUntil (glows, 3000)) << move;
        EXPECT_TRUE (waitUntil ([&] { return counter.numPaints > paintsBeforeMove; }, 3000)) << "the knob follows move " << move;
    }

    ASSERT_TRUE (waitUntil ([&] { return ! glows(); }, 3000)) << "the host stopped a while ago";
    EXPECT_GE (juce::Time::getMillisecondCounter() - stoppedMs, 900u) << "a pause between two moves is no stop";
    EXPECT_TRUE (restsForGood()) << "nothing moves";

    // A host that holds the parameter in a gesture while it moves it has stopped when the gesture ends.
    for (auto* param : { &makeup, &engage })
    {
        param->beginChangeGesture();
        param->setValueNotifyingHost (param->getValue() > 0.5f ? 0.0f : 1.0f);
    }

    ASSERT_TRUE (waitUntil (glows, 3000));
    const auto endedMs = juce::Time::getMillisecondCounter();
    makeup.endChangeGesture();
    engage.endChangeGesture();
    EXPECT_TRUE (waitUntil ([&] { return ! glows(); }, 3000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - endedMs, 900u);
    EXPECT_TRUE (restsForGood());
}

TEST_F (ProductEditor, ThePresetBoxMarksWhatTheChainWouldStoreOtherwiseUntilASaveOrALoad)
{
    // A chorus and a bit crusher too, whose scenes change a little as they load and play: no setting of the user's.
    for (const auto& [slot, type] : { std::pair (4, ChorusProcessor::type), { 5, BitCrusherProcessor::type } })
        chain.getPluginRef (slot)->loadPlugin (describeInternalPlugin (type), true);

    chain.completeRequests();
    product.setMetadata ({ "meta", { { "name", "First Sketch" } } });
    ASSERT_TRUE (product.saveCurrentPreset().existsAsFile());

    const auto load = [this]
    {
        ASSERT_TRUE (product.loadPreset ("First Sketch", true));
        chain.completeRequests();
        ASSERT_TRUE (waitUntil ([this] { return ! product.isLoading(); }));
    };

    load();
    open();
    click ("Effects");
    const AudioThread audio (player);
    // The top bar's box, not one of a strip's.
    const auto& bar = *findChild<AP_Layout> (*editor);
    const auto& box = *[&]
    {
        for (auto* child : bar.getChildren())
            if (auto* picker = dynamic_cast<PresetsComboBox*> (child))
                return picker;

        return static_cast<PresetsComboBox*> (nullptr);
    }();
    const auto shows = [&] (const juce::String& text) { return waitUntil ([&] { return box.getText() == text; }, 5000); };
    EXPECT_TRUE (shows ("First Sketch")) << "as loaded, and playing";

    auto& resonance = *findChild<FW_Slider> (stripOf (0), "Res");
    const std::pair<const char*, std::function<void()>> changes[] {
        { "an effect in a new slot", [&] { chain.getPluginRef (6)->loadPlugin (describeInternalPlugin (reverbType), true); } },
        { "a turn of an effect's knob",
          [&] {
              Mouse (resonance).drag ({ 30, 30 }, { 90, 30 });
          } },
        { "an effect taken out", [&] { chain.getPluginRef (1)->removePlugin(); } },
        { "a slot switched off", [&] { chain.getEffect (0)->enabledParam.setParamValue (0); } },
    };

    for (const auto& [change, make] : changes)
    {
        make();
        EXPECT_TRUE (shows ("*First Sketch*")) << change;
        load();
        EXPECT_TRUE (shows ("First Sketch")) << change << ", then a load";
    }

    Mouse (resonance).drag ({ 30, 30 }, { 90, 30 });
    ASSERT_TRUE (shows ("*First Sketch*"));
    ASSERT_TRUE (product.saveCurrentPreset().existsAsFile());
    EXPECT_TRUE (shows ("First Sketch")) << "a save";
    EXPECT_TRUE (audio.stayedFinite);
}

TEST_F (ProductEditor, AHostedPluginsStripShowsTheFirstParametersThatCanBeTurned)
{
    chain.getPluginRef (1)->loadPlugin (scanPlugin (*product.sharedData), true);
    chain.completeRequests();
    open();
    click ("Effects");

    juce::StringArray names;

    for (auto* knob : knobsOf (stripOf (1)))
        names.add (knob->getMidiParam()->getDisplayName());

    // Its block size and sample rate come first, and the host may not change them.
    EXPECT_EQ (names.joinIntoString (","), "Current Program,Attack,Release,Knee,Ratio,Threshold");
    picture ("hosted");
}

// The knobs of a strip stand edge to edge, so a long name squeezed to its knob's full width would run into the next one's.
TEST_F (ProductEditor, AStripsCaptionsStayWithinTheirOwnKnobs)
{
    chain.getPluginRef (1)->loadPlugin (scanPlugin (*product.sharedData, longNamedPlugin), true);
    chain.completeRequests();
    open();
    click ("Effects");

    for (const auto slot : { 0, 1 })
        for (auto* knob : knobsOf (stripOf (slot)))
            for (const auto& painted : paintTexts (*knob))
                EXPECT_TRUE (knob->getLocalBounds().reduced (2, 0).toFloat().contains (painted.area))
                    << painted.text << " at " << painted.area.toString();

    picture ("long-names");
}

/*  One slot's switches, worked as a player would: the bolt, the power button, a press on the pad and its release. While the pointer
    holds the pad, the bolt and the power button are worked by keys learnt on them, as a player with one hand on the pad would. A
    player may also have picked "Invert" from a switch's menu, or linked a modulator to it, which then holds the switch one way.
    After each step the power button, the bolt, the strip's knobs and the sound tell the same: the slot is on or off, live or not.
*/
struct SlotSwitches
{
    enum Step
    {
        bolt,
        power,
        press,
        release,
        invertPower,
        invertBolt,
        modulatePower,
        modulateBolt
    };
    static constexpr std::array stepNames { "bolt",         "power",       "press",          "release",
                                            "invert power", "invert bolt", "modulate power", "modulate bolt" };

    explicit SlotSwitches (ProductEditor& editorTest) : test (editorTest)
    {
        // The filter, turned far down, alone: the compressor is off and the pad moves no parameter.
        for (int i = 0; i < P::numControlPoints; ++i)
            test.product.editControlPoint (i, [] (auto& point) { point.enabled = false; });

        test.chain.getEffect (1)->enabledParam.setParamValue (0);
        slot.getNativeEffect()->param (FlowFilterProcessor::freq).setParamValue (100);
        slot.mixParam.setParamValue (100);

        for (const auto& [param, key] : { std::pair (&slot.liveParam, 'b'), { &slot.enabledParam, 'p' } })
        {
            param->enableKeyLearn();
            param->handleKeyPress (juce::KeyPress (key), true);
            param->handleKeyPress (juce::KeyPress (key), false);
        }

        test.player.render (input);
        slot.setFadeSpeed (64);
    }

    ~SlotSwitches()
    {
        if (isHeld)
            take (release);
    }

    /** Plays each sequence from a fresh start, and expects agreement after every step. */
    void play (const std::vector<std::vector<Step>>& sequences)
    {
        juce::String steps;

        for (const auto& sequence : sequences)
        {
            startAfresh();
            ASSERT_TRUE (waitUntil ([this] { return agree(); }, 10'000)) << "after " << steps << "and a fresh start: " << shown;
            steps.clear();

            for (const auto step : sequence)
            {
                steps << stepNames[(size_t) step] << ", ";
                take (step);
                EXPECT_TRUE (waitUntil ([this] { return agree(); }, 10'000)) << steps << "-> " << shown;
            }
        }
    }

    /** Every sequence of `length` steps taken from `alphabet`, with `first` before each when it is given. */
    static std::vector<std::vector<Step>> allSequences (const std::vector<Step>& alphabet, int length, std::optional<Step> first = {})
    {
        std::vector<std::vector<Step>> sequences { first.has_value() ? std::vector { *first } : std::vector<Step>() };

        for (int i = 0; i < length; ++i)
        {
            std::vector<std::vector<Step>> longer;

            for (const auto& sequence : sequences)
                for (const auto step : alphabet)
                {
                    longer.push_back (sequence);
                    longer.back().push_back (step);
                }

            sequences = std::move (longer);
        }

        return sequences;
    }

private:
    EffectControl& openStrip() const
    {
        test.open();
        test.click ("Effects");
        return test.stripOf (0);
    }

    FW_Button& buttonOf (const MidiParam& param) const
    {
        for (auto* child : strip.getChildren())
            if (auto* button = dynamic_cast<FW_Button*> (child); button != nullptr && button->getMidiParam() == &param)
                return *button;

        throw std::runtime_error ("no button");
    }

    void startAfresh()
    {
        if (isHeld)
            take (release);

        for (auto* param : { &slot.enabledParam, &slot.liveParam })
            param->setInverted (false);

        for (size_t i = 0; i < mods.size(); ++i)
            if (auto link = mods[i] != nullptr ? mods[i]->findLink (*switches[i]) : nullptr)
                mods[i]->removeModLink (link);

        slot.liveParam.setParamValue (0);
        slot.enabledParam.setParamValue (1);
    }

    static MidiParam& offsetOf (AutoMod& mod) { return static_cast<WaveGenMod&> (mod).offset; }

    void take (Step step)
    {
        const auto tap = [this] (char key)
        {
            test.product.offerLearntKey (juce::KeyPress (key), true);
            test.product.offerLearntKey (juce::KeyPress (key), false);
        };

        // As the switch's menu does it.
        const auto invert = [] (FW_Button& button) { midiParamMenuCallback (ParamMenuIds::invert, button.getMidiParam(), &button); };

        // At no amplitude an LFO gives its offset alone: a whole push holds a switch on, or off, whatever its own setting. A
        // modulator first holds it on, then turns it over, then lets it go, as a slow wave would.
        const auto modulate = [this] (size_t index)
        {
            auto& mod = mods[index];

            if (mod == nullptr)
                mod = test.product.getOrCreateModFor (AutoMod::lfoMod, *switches[index]);
            else if (mod->findLink (*switches[index]) == nullptr)
                mod->addModLink (*switches[index]);
            else if (offsetOf (*mod).getParamValue() > 0)
                return offsetOf (*mod).setParamValue (-100);
            else
                return mod->removeModLink (mod->findLink (*switches[index]));

            offsetOf (*mod).setParamValue (100);
        };

        if (step == press && ! isHeld)
            padMouse.press (test.pad->getLocalBounds().getCentre());
        else if (step == release && isHeld)
            padMouse.release();
        else if (step == bolt)
            isHeld ? tap ('b') : Mouse (boltButton).click();
        else if (step == power)
            isHeld ? tap ('p') : Mouse (powerButton).click();
        else if (step == invertPower)
            invert (powerButton);
        else if (step == invertBolt)
            invert (boltButton);
        else if (step == modulatePower)
            modulate (0);
        else if (step == modulateBolt)
            modulate (1);

        isHeld = step == press || (isHeld && step != release);
    }

    bool agree()
    {
        const auto levelDb = decibels (rmsOf (test.player.render (input)));
        const auto isDrawnOn = powerButton.getMidiParam()->getParamValue() > 0;
        const auto isDrawnLive = boltButton.getMidiParam()->getParamValue() > 0;
        const auto isMomentary = slot.enabledParam.buttonMode == ButtonMode::momentary;
        const auto greyed = std::ranges::count_if (otherKnobs, [] (auto* knob) { return ! knob->isEnabled(); });
        const auto isHeard = levelDb < inputDb - 20;
        const auto isLeftHeld = ! isHeld && slot.enabledParam.isGesturing();

        shown = juce::String ("drawn ") + (isDrawnOn ? "on" : "off") + (isDrawnLive ? " and live" : "") + ", power "
                + (isMomentary ? "momentary" : "a toggle") + ", " + juce::String (greyed) + " knobs greyed, "
                + (isHeard ? "heard" : juce::String (levelDb - inputDb, 1) + " dB") + (isLeftHeld ? ", switch still held" : "");
        return isDrawnOn == isHeard && greyed == (isDrawnOn ? 0 : (long) otherKnobs.size()) && isDrawnLive == isMomentary && ! isLeftHeld;
    }

    ProductEditor& test;
    PluginEffect& slot = *test.chain.getEffect (0);
    EffectControl& strip = openStrip();
    FW_Button& powerButton = buttonOf (slot.enabledParam);
    FW_Button& boltButton = buttonOf (slot.liveParam);
    const std::array<MidiParam*, 2> switches { &slot.enabledParam, &slot.liveParam };
    std::array<AutoMod::Ptr, 2> mods;

    // The first two knobs are the parameters that the pad's points link, which count as usable while the pad holds them.
    const std::vector<FW_Slider*> knobs = ProductEditor::knobsOf (strip);
    const std::vector<FW_Slider*> otherKnobs { knobs.begin() + 2, knobs.end() };

    const Audio input = sine (5000, 0.25f, 1024);
    const double inputDb = decibels (rmsOf (input));
    Mouse padMouse { *test.pad };
    bool isHeld = false;
    juce::String shown;
};

// Every sequence of up to four steps.
TEST_F (ProductEditor, TheBoltThePowerButtonAndThePadAgreeWhetherASlotIsOn)
{
    using S = SlotSwitches;
    SlotSwitches switches (*this);

    for (int length = 1; length <= 4; ++length)
        switches.play (S::allSequences ({ S::bolt, S::power, S::press, S::release }, length));
}

// Every sequence of up to three steps, and of four that start by inverting a switch or linking a modulator to it.
TEST_F (ProductEditor, AnInvertedOrModulatedSwitchIsDrawnGreyedAndHeardAlike)
{
    using S = SlotSwitches;
    SlotSwitches switches (*this);
    const std::vector<S::Step> changes { S::invertPower, S::invertBolt, S::modulatePower, S::modulateBolt };
    auto all = changes;
    all.insert (all.begin(), { S::bolt, S::power, S::press, S::release });

    for (int length = 1; length <= 3; ++length)
        switches.play (S::allSequences (all, length));

    for (const auto change : changes)
        switches.play (S::allSequences ({ S::bolt, S::power, S::press, S::release }, 3, change));
}
} // namespace tessarel::test
