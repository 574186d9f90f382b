#include "style/Resources.h"
#include "style/StyleSheet.h"
#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
std::map<juce::String, const juce::DrawablePath*> allIcons (const IconSet& set)
{
    // clang-format off
#define ICON(name) { #name, &set.name##Icon }
    return {
        ICON (power), ICON (powerOn), ICON (bolt), ICON (record), ICON (recordOn), ICON (largeRing), ICON (largeRingOn),
        ICON (layers), ICON (play), ICON (pause), ICON (playOn), ICON (playOff), ICON (coin), ICON (stop), ICON (cross),
        ICON (skipForward), ICON (skipBack), ICON (stopOn), ICON (upload), ICON (download), ICON (newFolder),
        ICON (share), ICON (trayArrowRight), ICON (trayArrowLeft), ICON (remove), ICON (loop), ICON (loopAlt),
        ICON (loopOn), ICON (target), ICON (targetAlt), ICON (targetOn), ICON (noEntry), ICON (noEntryOn), ICON (ramp),
        ICON (rampOn), ICON (doubleArrow), ICON (fastForward), ICON (fastForwardOn), ICON (rewind), ICON (rewindOn),
        ICON (window), ICON (list), ICON (listOn), ICON (layout), ICON (keys), ICON (menu), ICON (pack), ICON (packOn),
        ICON (arrowUp), ICON (arrowRight), ICON (arrowUpOn), ICON (arrowDown), ICON (arrowDownOn), ICON (home),
        ICON (homeOn), ICON (globe), ICON (globeOn), ICON (star), ICON (piano), ICON (speaker), ICON (grid),
        ICON (plus), ICON (smallCross), ICON (pointer), ICON (folder), ICON (file), ICON (nib), ICON (noise),
        ICON (lock), ICON (pin), ICON (velocity), ICON (aftertouch), ICON (mpeX), ICON (mpeY), ICON (note),
        ICON (release), ICON (dollar), ICON (tick), ICON (search), ICON (zoomIn), ICON (camera), ICON (cloud),
        ICON (book), ICON (user), ICON (adsr), ICON (sliders), ICON (randomWave), ICON (sine), ICON (swatch),
        ICON (gear), ICON (link), ICON (refresh), ICON (steps), ICON (follower), ICON (curve), ICON (lowPass),
        ICON (highPass), ICON (bandPass), ICON (notch), ICON (lowShelf), ICON (highShelf), ICON (peak),
        ICON (lowBandHigh), ICON (lowNotchHigh), ICON (shelfPeakShelf), ICON (arrow), ICON (dial), ICON (save)
    };
#undef ICON
    // clang-format on
}

TEST (Icons, EachHasAShapeOfItsOwnWhichItsStatesShare)
{
    const auto icons = allIcons (StyleSheet::getDefault());
    std::map<juce::String, juce::String> owners;

    for (const auto& [name, icon] : icons)
    {
        const auto shape = icon->getPath().toString();
        EXPECT_FALSE (icon->getPath().getBounds().isEmpty()) << name;

        if (name.endsWith ("On") || name.endsWith ("Off") || name.endsWith ("Alt"))
            EXPECT_EQ (shape, icons.at (name.dropLastCharacters (name.endsWith ("On") ? 2 : 3))->getPath().toString()) << name;
        else
            EXPECT_TRUE (owners.emplace (shape, name).second) << name << " repeats " << owners[shape];
    }
}

TEST (Icons, EachLeavesInkAtTwentyPixels)
{
    constexpr int columns = 14, cell = 92;
    const auto& style = StyleSheet::getDefault();

    juce::Image sheet (juce::Image::RGB, columns * cell, 8 * cell, false);
    juce::Graphics g (sheet);
    g.fillAll (style.palette.background);
    int index = 0;

    for (const auto& [name, icon] : allIcons (style))
    {
        juce::DrawablePath drawable (*icon);

        if (name == "randomWave")
        {
            drawable.setFill (juce::Colours::transparentBlack);
            drawable.setStrokeFill (juce::Colours::white);
            drawable.setStrokeThickness (5.0f);
        }

        juce::Image small (juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics smallGraphics (small);
            drawable.drawWithin (smallGraphics, small.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }
        EXPECT_GT (countPixels (small, [] (juce::Colour c) { return c.getAlpha() > 60; }), 20) << name;

        const auto x = index % columns * cell, y = index / columns * cell;
        g.setColour (juce::Colours::white);
        g.drawImageAt (small, x + 66, y + 24);
        g.drawText (name, x, y + 64, cell, 20, juce::Justification::centred);
        drawable.drawWithin (g, juce::Rectangle (x + 8, y + 10, 50, 50).toFloat(), juce::RectanglePlacement::centred, 1.0f);
        ++index;
    }

    savePicture (sheet, "icons");
}

TEST (Icons, ThoseInTheTextColourFollowTheSeed)
{
    StyleSheet style;
    const auto play = style.playIcon.getFill();
    const auto pause = style.pauseIcon.getStrokeFill();

    style.buildColors (juce::Colours::red);

    EXPECT_EQ (style.playIcon.getFill(), play);
    EXPECT_NE (style.pauseIcon.getStrokeFill(), pause);
    EXPECT_EQ (style.pauseIcon.getStrokeFill().colour, style.palette.text);
}

TEST (Resources, TheLogosDecode)
{
    for (const auto* name : { "gmail_logo_jpg", "Ferrowind_Logo_png" })
    {
        int size = 0;
        const auto* data = CommonBinaryData::getNamedResource (name, size);
        EXPECT_GE (juce::ImageFileFormat::loadFrom (data, (size_t) size).getWidth(), 256) << name;
    }
}
} // namespace
} // namespace tessarel::test
