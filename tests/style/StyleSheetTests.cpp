#include "style/MessageWindow.h"
#include "style/StyleSheet.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLog.h"
#include "tests/support/PaintedText.h"
#include "tests/support/Pictures.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
constexpr auto eightBits = 1.01f / 255.0f;

struct Look : testing::Test
{
    StyleSheet& style = StyleSheet::getDefault();
};

TEST_F (Look, BackgroundBrightnessFollowsTheSeed)
{
    for (const auto& [seed, expected] : { std::pair { 0.1f, 0.13f }, { 0.5f, 0.5f }, { 1.0f, 0.665f } })
    {
        style.buildColors (juce::Colour::fromHSV (0.6f, 0.5f, seed, 1.0f));
        const auto background = style.findColour (StyleSheet::backgroundColourId).getBrightness();

        EXPECT_NEAR (background, expected, eightBits) << seed;
        EXPECT_EQ (style.findColour (StyleSheet::outlineColourId).getBrightness() < background, seed >= 0.5f) << seed;
    }
}

TEST_F (Look, LinksFollowTheTextOfEachNewSeed)
{
    for (const auto seed : { juce::Colours::darkred, juce::Colours::lightyellow })
    {
        style.buildColors (seed);
        const auto text = style.findColour (StyleSheet::textColourId);
        const auto link = juce::Colour (0xffaaaaee).interpolatedWith (text, 0.3f);

        EXPECT_EQ (style.findColour (StyleSheet::linkColourId), link) << seed.toString();
        EXPECT_EQ (style.findColour (juce::HyperlinkButton::textColourId), link) << seed.toString();
    }
}

TEST_F (Look, AGreySeedKeepsAColouredAccentAndItsAlphaIsIgnored)
{
    const auto palette = StyleSheet::buildPalette (juce::Colours::grey);

    EXPECT_EQ (palette.panel.getSaturation(), 0.0f);
    EXPECT_GT (palette.accent.getSaturation(), 0.25f);
    EXPECT_TRUE (palette == StyleSheet::buildPalette (juce::Colours::grey.withAlpha (0.5f)));
}

TEST_F (Look, ColoursShiftWithEachLevelAndFollowAReseed)
{
    juce::Component editor;
    ColorShiftingComponent panel, inner;
    editor.addChildComponent (panel);
    panel.addChildComponent (inner);

    for (const auto hue : { 0.1f, 0.6f })
    {
        const auto seed = juce::Colour::fromHSV (hue, 0.8f, 0.9f, 1.0f);
        style.buildColors (seed);
        panel.refreshColors();
        inner.refreshColors();

        const auto shifted = inner.findColour (StyleSheet::seedColourId);
        EXPECT_NEAR (shifted.getHue(), hue + 0.04f, eightBits);
        EXPECT_NEAR (shifted.getSaturation(), 0.8f * 1.0201f, 2 * eightBits);
        EXPECT_NEAR (shifted.getBrightness(), 0.9f * 0.9025f, 2 * eightBits);
        EXPECT_EQ (inner.findColour (juce::Label::textColourId), inner.findColour (StyleSheet::textColourId));
    }
}

TEST_F (Look, EveryFontIsPoppinsSemiBold)
{
    const juce::Font bold (juce::FontOptions ("Times", 20.0f, juce::Font::bold));

    EXPECT_EQ (bold.getTypefacePtr()->getName(), "Poppins");
    EXPECT_EQ (bold.getTypefacePtr()->getStyle(), "SemiBold");
    EXPECT_EQ (uiFont (12.0f).italicised().getTypefacePtr()->getStyle(), "SemiBold Italic");
}

TEST_F (Look, APasswordIsMaskedUnlessTheLabelHoldsItsPlaceholder)
{
    const auto picture = [] (const char* name, const char* text, bool isPlaceholder)
    {
        juce::Label label (name, text);
        label.setSize (120, 24);
        setHoldsPlaceholder (label, isPlaceholder);
        return renderToImage (label);
    };

    EXPECT_EQ (countDifferentPixels (picture ("Password confirm", "mypassword1", false), picture ("name", "***********", false)), 0);
    EXPECT_EQ (countDifferentPixels (picture ("password", "password", true), picture ("name", "password", false)), 0);
    EXPECT_GT (countDifferentPixels (picture ("password", "password", false), picture ("name", "password", false)), 0);
}

TEST_F (Look, AButtonsGroundNeedsTenPixelsIsAtMostAlmostHalfOpaqueAndFadesDownwards)
{
    juce::Component button;
    const auto alphaAt = [&] (juce::Colour onColour, int width, int height, int y)
    {
        button.setColour (juce::TextButton::buttonOnColourId, onColour);
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        button.setSize (width, height);
        juce::Graphics g (image);
        paintAsButton (g, button, false, false, true);
        return y < 0 ? float (boundsOfPixels (image).getHeight()) : image.getPixelAt (width / 2, y).getFloatAlpha();
    };

    EXPECT_EQ (alphaAt (juce::Colours::red, 9, 40, -1), 0.0f);
    EXPECT_EQ (alphaAt (juce::Colours::red, 40, 9, -1), 0.0f);

    // From the top, fading to nothing at max (w/2, h) = 40 pixels down; row 1 is 1.5 pixels down.
    EXPECT_NEAR (alphaAt (juce::Colours::red, 80, 30, 1), 0.45f * (1 - 1.5f / 40), 0.02f);
    EXPECT_NEAR (alphaAt (juce::Colours::red.withAlpha (0.3f), 80, 30, 1), 0.3f * (1 - 1.5f / 40), 0.02f);
    EXPECT_NEAR (alphaAt (juce::Colours::red, 80, 30, 20), 0.45f * (1 - 20.5f / 40), 0.02f);
}

TEST_F (Look, ABipolarSliderFillsFromZero)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (-1.0, 1.0);
    slider.setSize (200, 20);
    slider.setColour (juce::Slider::trackColourId, juce::Colours::red);

    const auto filledAt = [&] (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return boundsOfPixels (renderToImage (slider), [] (juce::Colour c) { return c == juce::Colours::red; });
    };

    EXPECT_EQ (filledAt (0.5).getX(), 100);
    EXPECT_NEAR (filledAt (0.5).getRight(), 150, 6); // The thumb covers the end.
    EXPECT_EQ (filledAt (-0.5).getRight(), 100);
}

// At its full range, a range's handles stand at the two ends of its track, with no stub of the track beyond either.
TEST_F (Look, ARangeSliderAtItsFullRangeEndsAtItsHandles)
{
    juce::Slider slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setSize (120, 15); // As on the Points tab.
    slider.setMinAndMaxValues (0.0, 1.0, juce::dontSendNotification);

    // The handles run the full height, the track across the middle half.
    const auto picture = renderToImage (slider);
    const auto drawnInRow = [&] (int y) { return boundsOfPixels (picture.getClippedImage ({ 0, y, picture.getWidth(), 1 })); };
    const auto handles = drawnInRow (0), track = drawnInRow (slider.getHeight() / 2);

    ASSERT_FALSE (handles.isEmpty());
    EXPECT_GE (track.getX(), handles.getX() - 1) << track.toString() << " beyond " << handles.toString();
    EXPECT_LE (track.getRight(), handles.getRight() + 1) << track.toString() << " beyond " << handles.toString();
}

TEST_F (Look, ATooltipOpensBelowThePointerAndStaysOnScreen)
{
    const juce::Rectangle screen (800, 600);

    EXPECT_EQ (style.getTooltipBounds ("A tip", { 100, 100 }, screen).getPosition(), juce::Point (112, 120));
    EXPECT_EQ (style.getTooltipBounds ("A tip", { 795, 100 }, screen).getTopRight(), juce::Point (800, 120));
}

TEST_F (Look, EveryStandardWidgetDraws)
{
    using juce::Slider;

    juce::Component sheet;
    juce::OwnedArray<juce::Component> widgets;

    const auto add = [&] (auto* widget, juce::Rectangle<int> bounds)
    {
        sheet.addAndMakeVisible (widgets.add (widget));
        widget->setBounds (bounds);
        return widget;
    };

    const auto addSlider = [&] (Slider::SliderStyle kind, juce::Rectangle<int> bounds)
    {
        auto* slider = add (new Slider (kind, Slider::NoTextBox), bounds);
        slider->setName ("Level");
        slider->setRange (-10.0, 10.0, 1.0);

        if (slider->isTwoValue())
            slider->setMinAndMaxValues (-4.0, 6.0, juce::dontSendNotification);
        else
            slider->setValue (5.0, juce::dontSendNotification);
    };

    add (new juce::TextButton ("Off"), { 10, 10, 80, 28 });
    add (new juce::TextButton ("On"), { 100, 10, 80, 28 })->setToggleState (true, juce::dontSendNotification);
    add (new juce::TextButton ("Disabled"), { 190, 10, 80, 28 })->setEnabled (false);
    add (new juce::ToggleButton ("Toggle"), { 280, 10, 80, 28 });
    add (new juce::ToggleButton ("Toggled"), { 370, 10, 80, 28 })->setToggleState (true, juce::dontSendNotification);
    add (new juce::DrawableButton ("gear", juce::DrawableButton::ImageFitted), { 460, 10, 28, 28 })->setImages (&style.gearIcon);
    add (new juce::Label ("name", "A label"), { 10, 50, 80, 24 });
    add (new juce::TextEditor(), { 100, 50, 170, 24 })->setText ("A text editor");
    add (new juce::ComboBox(), { 280, 50, 170, 24 })->setText ("A combo box", juce::dontSendNotification);
    add (new juce::ScrollBar (false), { 10, 190, 260, 10 })->setCurrentRange (0.2, 0.4, juce::dontSendNotification);
    addSlider (Slider::LinearHorizontal, { 10, 85, 260, 28 });
    addSlider (Slider::TwoValueHorizontal, { 10, 120, 260, 24 });
    addSlider (Slider::LinearBar, { 10, 152, 260, 24 });
    addSlider (Slider::LinearVertical, { 290, 85, 30, 115 });
    addSlider (Slider::Rotary, { 350, 95, 90, 90 });

    auto* header = add (new juce::TableHeaderComponent(), { 10, 210, 260, 24 });
    header->addColumn ("name", 1, 130);
    header->addColumn ("user_name", 2, 130);
    header->setSortColumnId (1, true);

    for (auto* widget : widgets)
        EXPECT_FALSE (boundsOfPixels (renderToImage (*widget)).isEmpty()) << widgets.indexOf (widget);

    sheet.setSize (500, 270);

    // What each writes, and where: centred, or from the left of its box.
    enum Alignment
    {
        centred,
        fromTheLeft
    };

    struct Written
    {
        const char* text;
        juce::Rectangle<float> box;
        Alignment alignment;
    };

    const auto texts = paintTexts (sheet);

    for (const auto& [text, box, alignment] : std::initializer_list<Written> {
             { "Off", { 14, 14, 72, 20 }, centred },
             { "Disabled", { 194, 14, 72, 20 }, centred },
             { "Toggle", { 280, 10, 80, 28 }, centred },
             { "A combo box", { 280, 50, 170 - 24, 24 }, centred }, // Left of its arrow's square.
             { "Level", { 350, 95, 90, 45 }, centred },             // The rotary's name, in its upper half; its value in the whole.
             { "5", { 350, 95, 90, 90 }, centred },
             { "Name", { 14, 214, 122, 16 }, fromTheLeft },
             { "User", { 144, 214, 122, 16 }, fromTheLeft },
         })
    {
        const auto found = std::find_if (texts.begin(), texts.end(), [&] (const PaintedText& painted) { return painted.text == text; });
        ASSERT_NE (found, texts.end()) << text;
        const auto area = found->area;
        EXPECT_TRUE (box.expanded (1).contains (area.getCentre())) << text << " in " << area.toString();
        EXPECT_NEAR (alignment == centred ? area.getCentreX() : area.getX(), alignment == centred ? box.getCentreX() : box.getX(), 2)
            << text << " in " << area.toString();
    }

    TestWindow window (sheet);
    auto picture = renderToImage (window, 2.0f);

    const auto tip = "Threshold\nThe level above which gain is reduced";
    const auto tipBounds = style.getTooltipBounds (tip, { 268, 190 }, sheet.getBounds());
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::translation (tipBounds.getPosition()).scaled (2.0f));
    g.reduceClipRegion (tipBounds.withZeroOrigin());
    style.drawTooltip (g, tip, tipBounds.getWidth(), tipBounds.getHeight());
    savePicture (picture, "standard-widgets");
}

TEST (MessageWindowThreads, ANoticeFromAnyThreadAppearsAndDeletesItself)
{
    // Joined before the message loop turns: the caller does not wait for it.
    std::thread ([] { displayMessageWindow ("0123456789"); }).join();
    ASSERT_TRUE (waitForNotice ("0123456789"));
    EXPECT_TRUE (waitUntil ([] { return findWindow<DisplayWindow>() == nullptr; }));
}

TEST (MessageWindowThreads, AThreadThatIsBeingStoppedShowsNothing)
{
    MessageLog messages;

    struct Worker final : juce::Thread
    {
        Worker() : Thread ("Notice") {}

        void run() override
        {
            displayMessageWindow ("while running");

            while (! threadShouldExit())
                wait (1);

            displayMessageWindow ("while stopping");
        }
    } worker;

    ASSERT_TRUE (worker.startThread());
    ASSERT_TRUE (messages.waitFor ("while running"));
    messages.take();

    EXPECT_TRUE (worker.stopThread (5000));
    EXPECT_EQ (messages.take(), std::vector<std::string>());
}

TEST (MessageWindow, IsSizedByItsTextAndLetsClicksThrough)
{
    DisplayWindow notice ("0123456789");

    EXPECT_EQ (notice.getBounds(), juce::Rectangle (230, 60).withCentre (notice.getParentMonitorArea().getCentre()));
    EXPECT_FALSE (notice.hitTest (100, 30));
    savePicture (renderToImage (notice), "notice");
}

TEST (MessageWindow, IsDroppedWithoutADisplay)
{
    setenv ("DISPLAY", ":none", 1);

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "This process has a display already";

    displayMessageWindow ("Nobody sees this");
    deliverMessages();
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}
} // namespace
} // namespace tessarel::test
