#include "editors/CompHistGraph.h"
#include "editors/CompressorUI.h"
#include "editors/EnvFollowerUI.h"
#include "editors/FilterGraph.h"
#include "editors/MultiBandEQ_UI.h"
#include "editors/OscScope.h"
#include "editors/ParaFreqGraph.h"
#include "editors/TransferCurve.h"
#include "effects/CompressorProcessor.h"
#include "effects/EnvFollowerProcessor.h"
#include "effects/MultiBandEQProcessor.h"
#include "effects/OverdriveProcessor.h"
#include "effects/ReverbProcessor.h"
#include "effects/ZestoraProcessor.h"
#include "shell/ColorShifter.h"
#include "tests/support/Input.h"
#include "tests/support/PaintedText.h"
#include "tests/support/TestProcessor.h"
#include "tools/rig/Source.h"
#include "ui/FW_Button.h"
#include "ui/Goniometer.h"
#include "ui/mods/CurveEditor.h"
#include "ui/mods/EnvFollModUI.h"
#include "ui/mods/MetaModPanel.h"
#include "ui/mods/SeqModUI.h"
#include "ui/mods/WaveGeneratorGraph.h"

#include <gtest/gtest.h>

/*  Where the editors put their parts, and what they write there, at the sizes that their designs give figures for.

    A row opens a view, gives it a size, perhaps presses something, and then names children by where they are found, with the
    bounds they must have in the view's coordinates, and texts that must be painted inside an area of the view.
*/

namespace tessarel::test
{
namespace
{
/** What a row opens: the view, and whatever must outlive it. */
struct OpenedView
{
    std::shared_ptr<void> owner;
    std::unique_ptr<juce::Component> view;
};

using Opener = std::function<OpenedView()>;
using Locator = std::function<juce::Component*(juce::Component& view)>;

struct Placed
{
    std::string what;
    Locator find;
    juce::Rectangle<int> bounds;
};

/** A text painted inside `area`: its box lies within the area along the line of the text, and its centre lies inside. */
struct Written
{
    juce::String text;
    juce::Rectangle<float> area;
};

struct EditorLayout
{
    std::string name;
    Opener open;
    int width, height;
    std::function<void (juce::Component&)> setUp; ///< What is pressed before looking, if anything.
    std::vector<Placed> placed;
    std::vector<Written> written = {};
};

//==============================================================================
Opener effectView (INTERNAL_PLUGIN_TYPE type)
{
    return [type]
    {
        std::shared_ptr<InternalPlugin> effect = makeEffect (type);
        return OpenedView { effect, std::unique_ptr<juce::Component> (effect->createNativeUI()) };
    };
}

/** A modulator's own editor, as a tile of the rack shows it. */
Opener modEditor (AutoMod::MOD_TYPE kind)
{
    return [kind]
    {
        auto mod = std::make_shared<AutoMod::Ptr> (AutoMod::create (kind));
        return OpenedView { mod, std::unique_ptr<juce::Component> ((*mod)->getEditor()) };
    };
}

/** The meta-knob panel of a processor with that many meta modulators. */
Opener metaPanel (int numMetaMods)
{
    return [numMetaMods]
    {
        auto processor = std::make_shared<TestProcessor>();

        for (int i = 0; i < numMetaMods; ++i)
            processor->modulators.addMetaMod();

        auto panel = std::make_unique<MetaModPanel> (processor.get());
        panel->rebuild();
        return OpenedView { processor, std::move (panel) };
    };
}

Locator knob (int paramIndex)
{
    return [paramIndex] (juce::Component& view) -> juce::Component*
    {
        auto* effectView = dynamic_cast<EffectView*> (&view);
        return effectView != nullptr && paramIndex < effectView->getNumSliders() ? &effectView->slider (paramIndex) : nullptr;
    };
}

template <typename Type>
Locator first()
{
    return [] (juce::Component& view) { return findChild<Type> (view); };
}

template <typename View, typename Member>
Locator member (Member View::*field)
{
    return [field] (juce::Component& view) -> juce::Component*
    {
        auto* typed = dynamic_cast<View*> (&view);
        return typed != nullptr ? &(typed->*field) : nullptr;
    };
}

template <typename Type>
Locator named (const juce::String& name)
{
    return [name] (juce::Component& view) { return findChild<Type> (view, name); };
}

template <typename Type>
Locator nth (int index)
{
    return [index] (juce::Component& view) -> juce::Component*
    {
        std::vector<Type*> found;
        std::function<void (juce::Component&)> search = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* match = dynamic_cast<Type*> (child))
                    found.push_back (match);

                search (*child);
            }
        };

        search (view);
        return juce::isPositiveAndBelow (index, found.size()) ? found[(size_t) index] : nullptr;
    };
}

/** The control that a view made for a parameter of that name. */
template <typename Control>
Locator boundTo (const juce::String& paramName)
{
    return [paramName] (juce::Component& view) -> juce::Component*
    {
        std::function<juce::Component*(juce::Component&)> search = [&] (juce::Component& parent) -> juce::Component*
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* control = dynamic_cast<Control*> (child);
                    control != nullptr && control->getMidiParam() != nullptr && control->getMidiParam()->getName() == paramName)
                    return control;

                if (auto* found = search (*child))
                    return found;
            }

            return nullptr;
        };

        return search (view);
    };
}

Locator switchFor (const juce::String& paramName)
{
    return boundTo<FW_Button> (paramName);
}

Locator knobOn (const juce::String& paramName)
{
    return boundTo<FW_Slider> (paramName);
}

/** The box of a text drawn rotated by a quarter turn against the clock about `pivot`, on screen. */
juce::Rectangle<float> turnedUpwards (juce::Rectangle<float> box, juce::Point<float> pivot)
{
    return box.transformedBy (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, pivot.x, pivot.y));
}

bool liesIn (juce::Rectangle<float> text, juce::Rectangle<float> area)
{
    const auto slack = area.expanded (1);
    const auto alongWidth = text.getWidth() >= text.getHeight();
    const auto inside = alongWidth ? slack.getX() <= text.getX() && text.getRight() <= slack.getRight()
                                   : slack.getY() <= text.getY() && text.getBottom() <= slack.getBottom();
    return inside && slack.contains (text.getCentre());
}

std::string describe (const std::vector<PaintedText>& texts)
{
    std::string all;

    for (const auto& painted : texts)
        all += "\n  \"" + painted.text.toStdString() + "\" in " + painted.area.toString().toStdString();

    return all;
}

//==============================================================================
// The compressor at its design size, 715 x 520: u = W / 12 = 59.58.
void pressView (juce::Component& view, juce::DrawableButton CompressorUI::*button)
{
    auto& compressor = dynamic_cast<CompressorUI&> (view);
    (compressor.*button).setToggleState (true, juce::sendNotificationSync);
}

std::vector<Placed> compressorMeters()
{
    const auto meter = [] (int which)
    {
        return [which] (juce::Component& view) -> juce::Component*
        {
            int found = 0;

            for (auto* child : view.getChildren())
                if (dynamic_cast<AudioLevelIndicator*> (child) != nullptr && found++ == which)
                    return child;

            return nullptr;
        };
    };

    return {
        { "In meter", meter (0), { 9, 4, 39, 260 } },
        { "Out meter", meter (1), { 665, 4, 39, 260 } },
        { "Mix", knob (CompressorProcessor::mix), { 665, 287, 39, 50 } },
        { "response button", member (&CompressorUI::responseButton), { 29, 476, 24, 20 } },
        { "input button", member (&CompressorUI::inputButton), { 29, 496, 24, 20 } },
    };
}

std::vector<Placed> with (std::vector<Placed> some, const std::vector<Placed>& more)
{
    some.insert (some.end(), more.begin(), more.end());
    return some;
}

const Written viewsHeader { "VIEWS", { 59.58f / 3, 476 - 20, 2 * 59.58f / 3, 15 } };

// The view title runs up the left edge, in the box (14, H - 19, 68, 15) turned about (11.5, H - 11.5).
juce::Rectangle<float> viewTitleArea()
{
    return turnedUpwards ({ 14, 520 - 19, 68, 15 }, { 11.5f, 520 - 11.5f });
}

// The response graph is 436 high, so its divider lies at 0.33 x 436 = 143.88, its 0 dB line 10 lower at 153.88 and its -60 dB line
// at 432. The transfer curve spans those; its bottom is 153 + 278 = 431. v = (595 + 436) / 15 = 68.
std::vector<EditorLayout> compressorRows()
{
    using C = CompressorProcessor;

    return {
        { "CompressorHistory",
          effectView (40),
          715,
          520,
          {},
          with (compressorMeters(),
                {
                    { "history graph", first<CompHistGraph>(), { 59, 0, 595, 520 } },
                    // v = (595 + 520) / 12 = 92, W / 2 = 357.
                    { "Threshold", knob (C::threshold), { 173, 424, 92, 92 } },
                    { "Ratio", knob (C::ratio), { 265, 424, 92, 92 } },
                    { "Attack", knob (C::attack), { 357, 424, 92, 82 } },
                    { "Release", knob (C::release), { 430, 424, 92, 82 } },
                }),
          { viewsHeader } },

        { "CompressorResponse",
          effectView (40),
          715,
          520,
          [] (juce::Component& v) { pressView (v, &CompressorUI::responseButton); },
          with (compressorMeters(),
                {
                    { "history graph", first<CompHistGraph>(), { 59, 0, 595, 436 } },
                    { "transfer curve", first<TransferCurve>(), { 79, 153, 392, 278 } },
                    { "Lookahead", knob (C::lookahead), { 75, 447, 68, 58 } },
                    { "Knee", knob (C::knee), { 129, 447, 68, 58 } },
                    { "Threshold", knob (C::threshold), { 205, 439, 68, 68 } },
                    { "Ratio", knob (C::ratio), { 266, 439, 68, 68 } },
                    { "Attack", knob (C::attack), { 342, 447, 68, 58 } },
                    { "Release", knob (C::release), { 393, 447, 68, 58 } },
                    { "Compress", member (&CompressorUI::compressButton), { 536, 451, 55, 15 } },
                    { "Expand", member (&CompressorUI::expandButton), { 591, 451, 55, 15 } },
                    { "Down", member (&CompressorUI::downButton), { 536, 466, 55, 15 } },
                    { "Up", member (&CompressorUI::upButton), { 591, 466, 55, 15 } },
                    { "Peak", member (&CompressorUI::peakButton), { 536, 497, 55, 15 } },
                    { "Rms", member (&CompressorUI::rmsButton), { 591, 497, 55, 15 } },
                }),
          {
              viewsHeader,
              { "Response", viewTitleArea() },
              { "MODE", { 536, 439, 110, 12 } },
              { "DETECTOR", { 536, 485, 110, 12 } },
          } },

        // t = 2H/3 + 18 = 364; c = u + 4 = 63.58 and cw = 2u - 8 = 111.17.
        { "CompressorInput",
          effectView (40),
          715,
          520,
          [] (juce::Component& v) { pressView (v, &CompressorUI::inputButton); },
          with (compressorMeters(),
                {
                    { "history graph", first<CompHistGraph>(), { 59, 0, 595, 346 } },
                    // The band strip at its own size, at the right end of the graph's row and level with the graph's foot, as
                    // over the graph it would hide its markers; the switch at the left end of the graph's header, wide enough
                    // for its name with 2 px to the edge of its face.
                    { "detector EQ graph", first<ParaFreqGraph>(), { 182, 364, 244, 141 } },
                    { "detector EQ bands", first<FilterBandControls>(), { 431, 425, 220, 80 } },
                    { "detector EQ switch", switchFor ("Enable EQ"), { 182, 349, 33, 15 } },
                    { "trigger", member (&CompressorUI::triggerCombo), { 63, 364, 111, 15 } },
                    { "audition", member (&CompressorUI::auditionButton), { 63, 379, 111, 15 } },
                    { "stereo mode", member (&CompressorUI::stereoModeButton), { 63, 417, 111, 15 } },
                    { "Stereo Link", knob (C::stereoLink), { 63, 432, 111, 15 } },
                }),
          {
              viewsHeader,
              { "Input", viewTitleArea() },
              { "TRIGGER", { 63, 352, 111, 12 } },
              { "INPUT FILTER", { 182, 352, 468, 12 } },
              { "Enabled", { 182, 349, 33, 15 } },
              { "STEREO", { 63, 405, 111, 12 } },
              { juce::String::fromUTF8 ("Left \xe2\x80\xa2 Right"), { 63, 417, 111, 15 } },
          } },

        { "CompressorInputMidSide",
          effectView (40),
          715,
          520,
          [] (juce::Component& v)
          {
              pressView (v, &CompressorUI::inputButton);
              dynamic_cast<CompressorUI&> (v).stereoModeButton.triggerClick();
              juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
          },
          {
              { "mid to mid", member (&CompressorUI::midToMidButton), { 100, 432, 37, 15 } },
              { "mid to side", member (&CompressorUI::midToSideButton), { 137, 432, 37, 15 } },
              { "side to mid", member (&CompressorUI::sideToMidButton), { 100, 447, 37, 15 } },
              { "side to side", member (&CompressorUI::sideToSideButton), { 137, 447, 37, 15 } },
          },
          {
              { juce::String::fromUTF8 ("Mid \xe2\x80\xa2 Side"), { 63, 417, 111, 15 } },
              { "M -> ", { 63, 432, 37, 15 } },
              { "S  -> ", { 63, 447, 37, 15 } },
          } },
    };
}

std::vector<EditorLayout> toneRows()
{
    using D = OverdriveProcessor;
    using M = MultiBandEQProcessor;
    using Z = ZestoraProcessor;

    const auto envelopeKnobs = [] (int width)
    {
        std::vector<Placed> knobs;
        const char* names[] { "Mode", "Threshold", "Attack", "Decay", "Sustain", "Release", "Attack Slope", "Release Slope" };

        for (int i = 0; i < 8; ++i)
            knobs.push_back ({ names[i], knob (i), { i * width, 150, width, 150 } });

        return knobs;
    };

    return {
        { "EnvelopeFollower",
          effectView (1),
          800,
          300,
          {},
          with ({ { "graph", first<EnvGraph>(), { 0, 0, 800, 150 } } }, envelopeKnobs (100)),
          // The knobs are captioned with their parameters' short names.
          { { "Threshold", { 100, 150, 100, 150 } }, { "R Slope", { 700, 150, 100, 150 } } } },
        // One pixel more each way: the knobs stay 100 wide, and the last column and the last row stay empty.
        { "EnvelopeFollowerOddSize",
          effectView (1),
          801,
          301,
          {},
          with ({ { "graph", first<EnvGraph>(), { 0, 0, 801, 150 } } }, envelopeKnobs (100)) },

        // q = 450 / 4 = 112, top = 0.55 x 250 = 137.5.
        { "MultiBandEQ",
          effectView (5),
          450,
          250,
          {},
          {
              { "Low", knob (M::low), { 0, 137, 112, 112 } },
              { "Mid", knob (M::mid), { 112, 137, 112, 112 } },
              { "Mid Hi", knob (M::midHi), { 224, 137, 112, 112 } },
              { "Hi", knob (M::hi), { 336, 137, 112, 112 } },
          } },

        // L = 24, scope 0.4w = 280 wide and 0.7h - 12 = 142 high; c = 280 / 5.2 = 53.85; X = 448 + 24 = 472.
        { "Overdrive",
          effectView (18),
          700,
          220,
          {},
          {
              { "Drive", knob (D::preGain), { 0, 0, 20, 220 } },
              { "scope", first<OscScope>(), { 24, 12, 280, 142 } },
              { "Fatten", knob (D::fatten), { 24, 158, 53, 62 } },
              { "Dist B", knob (D::distB), { 88, 158, 53, 62 } },
              { "Dist C", knob (D::distC), { 142, 158, 53, 62 } },
              { "Dist D", knob (D::distD), { 196, 158, 53, 62 } },
              { "Dist E", knob (D::distE), { 250, 158, 53, 62 } },
              { "EQ", first<MultiBandEQ_UI>(), { 308, 12, 140, 203 } },
              { "transfer curve", first<TransferCurve>(), { 472, 12, 188, 188 } },
              { "Threshold", knob (D::threshold), { 455, 12, 15, 188 } },
              { "Ratio", knob (D::ratio), { 472, 200, 188, 15 } },
              { "Post Gain", knob (D::postGain), { 665, 12, 15, 188 } },
              { "Mix", knob (D::mix), { 682, 12, 15, 188 } },
          },
          { { "DISTORTION", { 24, 2, 280, 10 } },
            { "EQUALIZER", { 308, 2, 140, 10 } },
            { "COMPRESSOR", { 472, 2, 188, 10 } },
            { "Drive", { 0, 0, 20, 220 } } } },

        // X = 612 + 4 = 616. The switches start at 10, below the band of light that the window lays over a view's top while
        // the effect is off: T = 54 + 4 = 58, e = (270 - 44 - 12) / 2 = 107.
        { "Zestora",
          effectView (41),
          670,
          280,
          {},
          {
              { "EQ", first<EffectView>(), { 0, 4, 612, 276 } },
              { "limit switch", switchFor ("Use Limiter"), { 616, 10, 50, 22 } },
              { "filter switch", switchFor ("Filter Mix"), { 616, 32, 50, 22 } },
              { "Q", knob (Z::q), { 616, 58, 50, 107 } },
              { "Mix", knob (Z::mix), { 616, 169, 50, 107 } },
          } },

        // The collapsed column is 20 px wide from x 776; the meter below the mix bar names its fader on two lines.
        { "EvennaEQ", effectView (6), 800, 400, {}, {}, { { "Post", { 776, 84, 20, 22 } }, { "Gain", { 776, 84, 20, 22 } } } },
    };
}

std::vector<EditorLayout> modulatorRows()
{
    return {
        // Columns of W / 6.5 = 36.9 from y = 0.6H + 4 = 94; Sync and Range share the last half column.
        { "StepSequence",
          modEditor (AutoMod::seqMod),
          240,
          150,
          {},
          {
              { "graph", first<SeqModUI::ModGraph>(), { 4, 0, 232, 90 } },
              { "Length", knobOn ("Length"), { 0, 94, 36, 56 } },
              { "Steps", knobOn ("Steps"), { 36, 94, 36, 56 } },
              { "Dest", knobOn ("Dest"), { 73, 94, 36, 56 } },
              { "Amt", knobOn ("Amt"), { 110, 94, 36, 56 } },
              { "Shape", knobOn ("Shape"), { 147, 94, 36, 56 } },
              { "Skew", knobOn ("Skew"), { 184, 94, 36, 56 } },
              { "Sync", knobOn ("Sync"), { 221, 94, 18, 28 } },
              { "Range", knobOn ("Range"), { 221, 122, 18, 28 } },
          } },

        // The slope knobs are 26 x 36, the smallest that draws a knob, and have no room under Attack and Release: they stand beside
        // Hold, from 5 px inside its right edge, where its dial ends.
        { "EnvelopeFollowerModulator",
          modEditor (AutoMod::envFollMod),
          300,
          160,
          {},
          {
              { "range", first<InputLevelSlider>(), { 5, 22, 20, 120 } },
              { "history", first<EnvFollModUI::HistGraph>(), { 45, 0, 255, 80 } },
              { "Attack", knobOn ("Attack"), { 35, 84, 50, 50 } },
              { "Release", knobOn ("Release"), { 89, 84, 50, 50 } },
              { "Hold", knobOn ("Hold"), { 143, 84, 50, 50 } },
              { "Attack Slope", knobOn ("Attack Slope"), { 188, 92, 26, 36 } },
              { "Release Slope", knobOn ("Release Slope"), { 214, 92, 26, 36 } },
          },
          { { "Range", { 0, 0, 30, 20 } } } },

        // Taller, they have room under Attack and Release, 12 px in: 104 + 50 + 4 + 36 = 194.
        { "EnvelopeFollowerModulatorTall",
          modEditor (AutoMod::envFollMod),
          300,
          200,
          {},
          {
              { "Attack", knobOn ("Attack"), { 35, 104, 50, 50 } },
              { "Attack Slope", knobOn ("Attack Slope"), { 47, 158, 26, 36 } },
              { "Release Slope", knobOn ("Release Slope"), { 101, 158, 26, 36 } },
          } },

        // k = W / 4.5 = 50, top = 0.6H + 4 = 94.
        { "LFOModulator",
          modEditor (AutoMod::lfoMod),
          225,
          150,
          {},
          {
              { "graph", first<WaveGeneratorGraph>(), { 4, 0, 217, 90 } },
              { "Freq", knobOn ("Freq"), { 0, 94, 50, 56 } },
              { "Amp", knobOn ("Amp"), { 50, 94, 50, 56 } },
              { "Skew", knobOn ("Skew"), { 100, 94, 50, 56 } },
              { "Phase", knobOn ("Phase"), { 150, 94, 50, 56 } },
              { "Sync", knobOn ("Sync"), { 202, 94, 23, 28 } },
              { "Range", knobOn ("Range"), { 202, 122, 23, 28 } },
          } },

        // Header 22, two rows of 85, columns of 56, knobs of min (85, 56) - 8 = 48.
        { "MetaPanel",
          metaPanel (4),
          120,
          200,
          {},
          {
              { "Meta 1", named<FW_Slider> ("Meta 1"), { 8, 44, 48, 48 } },
              { "Meta 2", named<FW_Slider> ("Meta 2"), { 64, 44, 48, 48 } },
              { "Meta 3", named<FW_Slider> ("Meta 3"), { 8, 129, 48, 48 } },
              { "Meta 4", named<FW_Slider> ("Meta 4"), { 64, 129, 48, 48 } },
              { "collapse", named<juce::Button> ("<<"), { 2, 2, 16, 16 } },
          },
          { { "META", { 0, 4, 120, 14 } } } },

        // Collapsed, the label runs up the panel, inside it.
        { "MetaPanelCollapsed",
          metaPanel (2),
          20,
          150,
          [] (juce::Component& panel) { findChild<juce::Button> (panel, "<<")->setToggleState (true, juce::sendNotificationSync); },
          {},
          { { "META", { 0, 0, 20, 150 } } } },

        // t = 0.7H = 140; the knob row splits W - 10 = 290 into 96, 96 and 98.
        { "CurveModulator",
          modEditor (AutoMod::curveMod),
          300,
          200,
          {},
          {
              { "curve", first<CurveEditor>(), { 5, 5, 290, 130 } },
              { "Rate", knobOn ("Rate"), { 5, 145, 96, 50 } },
              { "Depth", knobOn ("Depth"), { 101, 145, 96, 50 } },
              { "Loop Mode", knobOn ("Loop Mode"), { 197, 145, 98, 50 } },
          } },
    };
}

std::vector<EditorLayout> shellRows()
{
    // Rows of t = (H - 8) / 3 = 47.3, the sliders at 0.5t, 1.5t and 2.5t + 4, the captions 14 above them.
    return { { "ColourEditor",
               [] {
                   return OpenedView { nullptr, std::make_unique<ColorShifter> (juce::Colours::teal) };
               },
               150,
               150,
               {},
               {
                   { "Color", named<juce::Slider> ("Color"), { 10, 27, 130, 15 } },
                   { "Saturation", named<juce::Slider> ("Saturation"), { 10, 75, 130, 15 } },
                   { "Brightness", named<juce::Slider> ("Brightness"), { 10, 122, 130, 15 } },
               },
               { { "Color", { 10, 13, 130, 12 } }, { "Saturation", { 10, 61, 130, 12 } }, { "Brightness", { 10, 108, 130, 12 } } } } };
}

std::vector<EditorLayout> creativeRows()
{
    // Line 2 of the delay starts at (W - 58) / 2 + 8 = 419; rows are 20 high and sliders (W - 50) / 4 = 207 wide.
    const auto delayLine = [] (int line, int x)
    {
        const auto slider = [line] (int first) { return knob (first + 9 * line); };
        const auto name = [line] (const char* text) { return std::string (text) + " " + std::to_string (line + 1); };

        return std::vector<Placed> {
            { name ("Gain"), slider (3), { x, 0, 207, 20 } },
            { name ("Feedback"), slider (4), { x + 207, 0, 207, 20 } },
            { name ("Pan"), slider (7), { x, 20, 207, 20 } },
            { name ("Time"), slider (5), { x + 207, 20, 207, 20 } },
            { name ("graph"), nth<FilterGraph> (line), { x, 40, 414, 320 } },
            { name ("Sweep"), slider (8), { x, 360, 207, 20 } },
            { name ("Res"), slider (9), { x + 207, 360, 207, 20 } },
            { name ("Filter Gain"), slider (10), { x, 380, 207, 20 } },
            { name ("Filter Shape"), slider (11), { x + 207, 380, 207, 20 } },
        };
    };

    return {
        { "Delay",
          effectView (4),
          880,
          400,
          {},
          with (with (delayLine (0, 0), delayLine (1, 419)),
                {
                    { "Dry", knob (2), { 838, 40, 20, 320 } },
                    { "Wet", knob (1), { 858, 40, 20, 320 } },
                }),
          { { "Feedback", { 207, 0, 207, 20 } }, { "Filter Shape", { 626, 380, 207, 20 } } } },

        // t = H / 3 = 66, q = H / 4 = 50. Freeze has the corner right of Size, above Predelay; the strip above the bottom row says
        // "Filter", so its knobs say only what they set.
        { "Reverb",
          effectView (10),
          400,
          200,
          {},
          {
              { "Mix", knob (ReverbProcessor::mix), { 33, 0, 66, 66 } },
              { "Size", knob (ReverbProcessor::size), { 99, 0, 66, 66 } },
              { "Freeze", knob (ReverbProcessor::freeze), { 165, 0, 33, 55 } },
              { "Predelay", knob (ReverbProcessor::preDelay), { 132, 59, 66, 66 } },
              { "Filter Freq", knob (ReverbProcessor::filterFreq), { 0, 150, 50, 50 } },
              { "Filter Res", knob (ReverbProcessor::filterRes), { 50, 150, 50, 50 } },
          },
          { { "Freeze", { 165, 0, 33, 55 } }, { "Freq", { 0, 150, 50, 50 } }, { "Res", { 50, 150, 50, 50 } } } },

        // The graph is W / 2 - 20 = 230 wide and 0.55H = 110 high; the knobs are min(71, 230 / 4) = 57 square. The bar under the
        // goniometer stops 14 px short of the right edge, clear of the window's resize corner.
        { "Flanger",
          effectView (8),
          500,
          200,
          {},
          {
              { "LFO graph", first<WaveGeneratorGraph>(), { 15, 0, 230, 110 } },
              { "slider 3", knob (3), { 15, 110, 230, 15 } },
              { "slider 1", knob (1), { 0, 0, 15, 110 } },
              { "slider 0", knob (0), { 15, 129, 57, 57 } },
              { "slider 4", knob (4), { 72, 129, 57, 57 } },
              { "slider 6", knob (6), { 129, 129, 57, 57 } },
              { "slider 5", knob (5), { 186, 129, 57, 57 } },
              { "goniometer", first<Goniometer>(), { 270, 0, 230, 185 } },
              { "slider 7", knob (7), { 255, 0, 15, 185 } },
              { "slider 2", knob (2), { 270, 185, 216, 15 } },
          } },

        { "Tremolo",
          effectView (37),
          450,
          200,
          {},
          {
              { "slider 3", knob (3), { 20, 0, 200, 20 } },
              { "slider 0", knob (0), { 250, 0, 200, 20 } },
              { "slider 1", knob (1), { 0, 25, 20, 155 } },
              { "LFO graph", first<WaveGeneratorGraph>(), { 20, 25, 425, 155 } },
              { "slider 2", knob (2), { 20, 180, 416, 20 } }, // Stopping 14 px short of the right edge, clear of the resize corner.
          } },

        { "Vibrato",
          effectView (38),
          450,
          200,
          {},
          {
              { "LFO graph", first<WaveGeneratorGraph>(), { 0, 0, 450, 100 } },
              { "slider 0", knob (0), { 0, 104, 90, 92 } },
              { "slider 3", knob (3), { 90, 104, 90, 92 } },
              { "slider 1", knob (1), { 180, 104, 90, 92 } },
              { "slider 2", knob (2), { 270, 104, 90, 92 } },
              { "slider 4", knob (4), { 360, 104, 90, 92 } },
          } },

        { "Chorus",
          effectView (15),
          450,
          200,
          {},
          {
              { "LFO graph", first<WaveGeneratorGraph>(), { 0, 0, 450, 100 } },
              { "slider 0", knob (0), { 0, 104, 112, 92 } },
              { "slider 1", knob (1), { 112, 104, 112, 92 } },
              { "slider 2", knob (2), { 224, 104, 112, 92 } },
              { "slider 3", knob (3), { 336, 104, 112, 92 } },
          } },

        // Four cells of 95 x 130 from y 160 below the goniometer, each slider 4 px in.
        { "Stereoizer",
          effectView (54),
          400,
          300,
          {},
          {
              { "goniometer", first<Goniometer>(), { 4, 4, 392, 292 } },
              { "slider 0", knob (0), { 14, 164, 87, 122 } },
              { "slider 1", knob (1), { 109, 164, 87, 122 } },
              { "slider 2", knob (2), { 204, 164, 87, 122 } },
              { "slider 3", knob (3), { 299, 164, 87, 122 } },
          } },

        { "Vocoder",
          effectView (31),
          600,
          250,
          {},
          {
              { "slider 0", knob (0), { 10, 10, 80, 80 } },
              { "slider 1", knob (1), { 120, 10, 80, 80 } },
              { "slider 2", knob (2), { 240, 10, 80, 80 } },
          } },

        // In the window, 900 x 380: the knobs stand 20 px below the sequence, 294 down, and each group's plate fills the 10 px above
        // its knobs, with the caption on it; "Pitch Shift" spans Chance to Ramp, not Reverse.
        { "GlitchMachine",
          effectView (11),
          900,
          380,
          {},
          { { "Length", knob (3), { 44, 294, 67, 86 } } },
          { { "GRAIN", { 44, 284, 268, 10 } }, { "PITCH SHIFT", { 316, 284, 202, 10 } } } },
    };
}

void PrintTo (const EditorLayout& row, std::ostream* out)
{
    *out << row.name;
}

std::vector<EditorLayout> everyLayout()
{
    auto rows = compressorRows();

    for (auto* more : { &toneRows, &modulatorRows, &creativeRows, &shellRows })
        for (auto& row : (*more)())
            rows.push_back (std::move (row));

    return rows;
}
} // namespace

//==============================================================================
class EditorLayoutTable : public testing::TestWithParam<EditorLayout>
{};

TEST_P (EditorLayoutTable, PlacesAndWritesWhatTheDesignGives)
{
    const auto& row = GetParam();
    const auto opened = row.open();
    ASSERT_NE (opened.view, nullptr);
    auto& view = *opened.view;
    const TestWindow window (view);

    view.setSize (row.width, row.height);

    if (row.setUp)
        row.setUp (view);

    for (const auto& placed : row.placed)
    {
        auto* found = placed.find (view);
        ASSERT_NE (found, nullptr) << placed.what;
        EXPECT_TRUE (found->isVisible()) << placed.what;
        EXPECT_EQ (view.getLocalArea (found->getParentComponent(), found->getBounds()), placed.bounds) << placed.what;
    }

    const auto texts = paintTexts (view);

    for (const auto& written : row.written)
        EXPECT_TRUE (std::any_of (texts.begin(), texts.end(),
                                  [&] (const PaintedText& painted)
                                  { return painted.text == written.text && liesIn (painted.area, written.area); }))
            << "\"" << written.text << "\" in " << written.area.toString() << "; painted:" << describe (texts);
}

INSTANTIATE_TEST_SUITE_P (, EditorLayoutTable, testing::ValuesIn (everyLayout()),
                          [] (const testing::TestParamInfo<EditorLayout>& info) { return info.param.name; });
} // namespace tessarel::test
