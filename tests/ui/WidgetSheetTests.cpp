#include "core/AudioNode.h"
#include "params/ModulationInput.h"
#include "style/StyleSheet.h"
#include "tests/support/Audio.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/Pictures.h"
#include "ui/FW_Button.h"
#include "ui/FW_IconComboBox.h"
#include "ui/Goniometer.h"
#include "ui/LevelIndicators.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
/** Every kind of control, in a column for each state that its parameter can be in. */
struct WidgetSheet : testing::Test
{
    static constexpr int columnWidth = 110;

    template <typename Widget, typename... Arguments>
    Widget& add (juce::Rectangle<int> bounds, Arguments&&... arguments)
    {
        auto* widget = new Widget (std::forward<Arguments> (arguments)...);
        sheet.addAndMakeVisible (widgets.add (widget));
        widget->setBounds (bounds);
        return *widget;
    }

    /** Returns the parameter of the column's knob, bars and faders. */
    MidiParam& addColumn (const juce::String& name, float position, juce::Colour colour, const std::function<void (MidiParam&)>& setUp)
    {
        const auto x = 10 + columnWidth * numColumns++;
        auto& param = params.emplace_back (
            ParamSpec { .name = name, .range = { 0, 100 }, .units = "%", .initialPosition = position, .colour = colour });
        auto& power =
            params.emplace_back (ParamSpec { .name = name, .initial = position >= 0.5f, .button = ButtonMode::toggle, .colour = colour });
        auto& icon = params.emplace_back (ParamSpec { .name = name,
                                                      .initial = position >= 0.5f,
                                                      .button = ButtonMode::toggle,
                                                      .colour = colour,
                                                      .icon = StyleSheet::getDefault().powerIcon.getPath() });

        for (auto* each : { &param, &power, &icon })
            setUp (*each);

        add<FW_Slider> ({ x, 5, 100, 110 }, &param);
        add<FW_Slider> ({ x, 120, 55, 60 }, &param);
        add<FW_Slider> ({ x + 60, 130, 40, 40 }, &param);
        add<FW_Slider> ({ x, 190, 100, 22 }, &param);
        add<FW_Slider> ({ x, 220, 22, 100 }, &param);

        for (const auto bounds : { juce::Rectangle (x + 50, 220, 40, 100), juce::Rectangle (x, 330, 100, 24) })
        {
            auto& fader = add<FW_Slider> ({}, &param);
            fader.sliderStyle = bounds.getWidth() > 50 ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical;
            fader.setBounds (bounds);
        }

        auto& label = add<FW_Slider> ({}, &param);
        label.labelStyle = true;
        label.setBounds (x, 362, 100, 18);

        add<FW_Button> ({ x, 390, 100, 26 }, &power);
        add<FW_Button> ({ x, 422, 34, 34 }, &icon);
        add<FW_Slider> ({ x + 40, 422, 60, 34 }, &icon);
        return param;
    }

    MessageLog notices;
    std::list<MidiParam> params;
    juce::Component sheet;
    juce::OwnedArray<juce::Component> widgets;
    int numColumns = 0;
};

TEST_F (WidgetSheet, EveryStateLooksDifferent)
{
    using namespace juce::Colours;
    const auto leave = [] (MidiParam&) {};

    addColumn ("Zero", 0.0f, white, leave);
    addColumn ("Full", 1.0f, orange, leave);
    addColumn ("Plain", 0.6f, skyblue, leave);
    addColumn ("Disabled", 0.6f, skyblue, [] (MidiParam& p) { p.setEnabled (false); });
    addColumn ("Learning", 0.6f, skyblue, [] (MidiParam& p) { p.mapNextMidi(); });
    addColumn ("Recording", 0.6f, skyblue, [] (MidiParam& p) { p.setRecording (true); });
    addColumn ("Narrowed", 0.6f, skyblue, leave).setRange (20, 70);
    ModulationInput modulation (addColumn ("Modulated", 0.6f, skyblue, leave), hotpink);
    modulation.setDepth (1.0f);
    modulation.setOffset (0.25f);
    modulation.commit();

    const auto widgetsPerColumn = widgets.size() / numColumns;

    AudioNode node ("out");
    auto audio = noise (48000, 0.8f);
    audio.applyGain (1, 0, 48000, 0.1f);
    node.processAudio (audio);
    add<AudioLevelIndicator> ({ 10, 470, 30, 150 }, &node, "Out");
    add<MidiLevelIndicator> (
        { 50, 470, 14, 150 }, [] (int) { return 0.55f; }, 0);
    add<FW_Slider> ({ 80, 470, 60, 60 }, nullptr);
    add<FW_IconComboBox> ({ 80, 550, 100, 26 }, "Shape").addIconItem (StyleSheet::getDefault().lowPassIcon, 1, "LP");
    add<FW_IconComboBox> ({ 80, 590, 35, 26 }, "Shape").addIconItem (StyleSheet::getDefault().peakIcon, 1, "Peak");

    const LockFreeQueue::Ptr left (new LockFreeQueue()), right (new LockFreeQueue());
    auto& scope = add<Goniometer> ({ 200, 470, 200, 150 }, left, right);

    sheet.setSize (20 + columnWidth * numColumns, 630);
    TestWindow window (sheet);

    for (int frame = 0; frame < 8; ++frame)
    {
        left->writeTo (sine (300 + frame, 0.9f, 500).getReadPointer (0), 500);
        right->writeTo (sine (200, 0.9f, 500).getReadPointer (0), 500);
        renderToImage (scope);
    }

    for (int i = 0; i < widgets.size(); ++i)
        EXPECT_FALSE (boundsOfPixels (renderToImage (*widgets[i])).isEmpty()) << i;

    const auto knobOf = [&] (int column) { return renderToImage (*widgets[column * widgetsPerColumn]).getClippedImage ({ 100, 98 }); };

    for (int column = 3; column < numColumns; ++column)
        EXPECT_GT (countDifferentPixels (knobOf (2), knobOf (column)), 100) << column;

    // Each state moves the colours that it changes towards its own: learning towards green, recording to red, a narrowed range to
    // yellow, modulation to the modulator's pink. A disabled knob loses half its saturation.
    const auto plain = knobOf (2);
    const auto changedPixels = [&] (const juce::Image& state)
    {
        std::vector<std::pair<juce::Colour, juce::Colour>> changed;

        for (int y = 0; y < plain.getHeight(); ++y)
            for (int x = 0; x < plain.getWidth(); ++x)
                if (const auto before = plain.getPixelAt (x, y), after = state.getPixelAt (x, y);
                    before != after && before.getAlpha() > 50 && after.getAlpha() > 50)
                    changed.emplace_back (before, after);

        return changed;
    };

    for (const auto& [column, target] : { std::pair (5, red), { 6, yellow }, { 7, hotpink } })
    {
        const auto nearTarget = [target] (juce::Colour c)
        { return c.getAlpha() > 50 && c.getSaturation() > 0.25f && hueDistance (c, target) < 0.05f; };

        EXPECT_GT (countPixels (knobOf (column), nearTarget), countPixels (plain, nearTarget) + 50) << column;
    }

    // Learning only draws the colours 30 % of the way to green.
    float fromPlain = 0, fromLearning = 0;

    for (const auto& [before, after] : changedPixels (knobOf (4)))
    {
        fromPlain += hueDistance (before, green);
        fromLearning += hueDistance (after, green);
    }

    EXPECT_LT (fromLearning, 0.75f * fromPlain);

    float plainSaturation = 0, disabledSaturation = 0;

    for (const auto& [before, after] : changedPixels (knobOf (3)))
    {
        plainSaturation += before.getSaturation();
        disabledSaturation += after.getSaturation();
    }

    EXPECT_LT (disabledSaturation, 0.75f * plainSaturation);

    savePicture (renderToImage (window, 1.5f), "widgets");
}
} // namespace
} // namespace tessarel::test
