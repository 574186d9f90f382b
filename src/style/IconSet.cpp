#include "style/IconSet.h"

namespace tessarel
{

namespace
{
using namespace juce::Colours;
using Icon = IconSet::Icon;
using juce::AffineTransform, juce::Path;

constexpr auto pi = juce::MathConstants<float>::pi;

//==============================================================================
/** How an icon is inked. */
struct Pen
{
    juce::FillType stroke;
    float thickness = 1.5f;
    juce::FillType fill = transparentBlack;
};

Pen line (juce::Colour colour, float thickness = 1.5f)
{
    return { colour, thickness };
}

Pen tinted (juce::Colour colour, float fillAlpha, float thickness = 1.5f)
{
    return { colour, thickness, colour.withAlpha (fillAlpha) };
}

Pen solid (juce::Colour colour)
{
    return { colour, 0.0f, colour };
}

void draw (Icon& icon, const Path& path, const Pen& pen)
{
    icon.setPath (path);
    icon.setFill (pen.fill);
    icon.setStrokeFill (pen.stroke);
    icon.setStrokeType ({ pen.thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

void drawLike (Icon& icon, const Icon& plainForm, const Pen& pen)
{
    draw (icon, plainForm.getPath(), pen);
}

//==============================================================================
/** A path in SVG's notation. */
Path svg (const char* commands)
{
    return juce::Drawable::parseSVGPath (commands);
}

Path circle (float x, float y, float radius)
{
    Path path;
    path.addEllipse (x - radius, y - radius, 2.0f * radius, 2.0f * radius);
    return path;
}

Path box (float x, float y, float width, float height, float corner)
{
    Path path;
    path.addRoundedRectangle (x, y, width, height, corner);
    return path;
}

Path operator+ (Path a, const Path& b)
{
    a.addPath (b);
    return a;
}

Path operator* (Path path, const AffineTransform& transform)
{
    path.applyTransform (transform);
    return path;
}

Path turned (const Path& path, float radians)
{
    const auto centre = path.getBounds().getCentre();
    return path * AffineTransform::rotation (radians, centre.x, centre.y);
}

Path mirrored (const Path& path)
{
    return path * AffineTransform::scale (-1.0f, 1.0f, path.getBounds().getCentreX(), 0.0f);
}

Path power()
{
    auto path = svg ("M5 -0.5 V4");
    path.addArc (0.0f, 0.0f, 10.0f, 10.0f, -0.25f * pi, -1.75f * pi, true);
    return path;
}

Path gear()
{
    constexpr int teeth = 10;
    constexpr auto pitch = 2.0f * pi / teeth;
    Path path;

    for (int tooth = 0; tooth < teeth; ++tooth)
    {
        const auto angle = ((float) tooth - 0.25f) * pitch;
        path.addCentredArc (10.0f, 10.0f, 10.0f, 10.0f, 0.0f, angle + 0.06f * pitch, angle + 0.44f * pitch, tooth == 0);
        path.addCentredArc (10.0f, 10.0f, 7.0f, 7.0f, 0.0f, angle + 0.5f * pitch, angle + pitch);
    }

    path.closeSubPath();
    path.setUsingNonZeroWinding (false);
    return path + circle (10.0f, 10.0f, 3.0f);
}

Path star()
{
    Path path;
    path.addStar ({ 10.0f, 10.0f }, 5, 4.6f, 10.0f);
    return path;
}

// Drawn, not set in type, so that it does not depend on which look-and-feel is installed.
Path dollar()
{
    Path outline;
    juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline,
                            svg ("M14.5 6 C13.5 2.5 5.5 2.5 5.5 6.6 C5.5 11 14.8 8.8 14.8 13.4 C14.8 17.6 6 17.6 5 13.8 M10 1 V19"));
    return outline;
}

Path noise (juce::Random& random)
{
    Path path;

    for (int x = 5; x <= 30; x += 5)
    {
        const auto reach = 3.0f + 9.0f * random.nextFloat();
        path.startNewSubPath ((float) x, 12.0f - reach);
        path.lineTo ((float) x, 12.0f + reach);
    }

    return path;
}

Path randomWave (juce::Random& random)
{
    Path path;
    path.startNewSubPath (0.0f, random.nextFloat());

    for (int x = 1; x < 40; ++x)
        path.lineTo ((float) x, random.nextFloat());

    path.scaleToFit (0.0f, 0.0f, 200.0f, 100.0f, false);
    return path;
}

/** Three filter shapes, squeezed side by side into the box of one. */
Path sideBySide (const Icon& left, const Icon& middle, const Icon& right)
{
    const auto third = [] (const Icon& icon, float x) { return icon.getPath() * AffineTransform::scale (0.3f, 1.0f).translated (x, 0.0f); };
    return third (left, 0.0f) + third (middle, 10.5f) + third (right, 21.0f);
}

//==============================================================================
void drawTransport (IconSet& i, juce::Colour text)
{
    draw (i.powerIcon, power(), line (grey, 1.0f));
    drawLike (i.powerOnIcon, i.powerIcon, line (gold, 1.0f));
    draw (i.boltIcon, svg ("M8 0 L0 9.5 H5 L3 16 L11 6.5 H6 Z"), tinted (lightblue, 0.3f, 2.0f));
    draw (i.recordIcon, circle (10, 10, 10), tinted (darkred, 0.5f, 4.0f));
    drawLike (i.recordOnIcon, i.recordIcon, { darkred, 4.0f, red });
    draw (i.largeRingIcon, circle (22.5f, 22.5f, 22.5f), line (grey, 4.0f));
    drawLike (i.largeRingOnIcon, i.largeRingIcon, tinted (gold, 0.33f, 4.0f));

    const auto play = svg ("M0 0 V40 L35 20 Z");
    draw (i.playIcon, play, { green, 3.0f, darkgreen });
    draw (i.playOnIcon, play, { green, 3.0f, lightgreen });
    draw (i.playOffIcon, play, line (lightgrey, 3.0f));
    draw (i.skipForwardIcon, play + svg ("M37 0 V40"), line (green, 5.0f));
    draw (i.skipBackIcon, mirrored (i.skipForwardIcon.getPath()), line (green, 5.0f));
    draw (i.pauseIcon, box (3, 0, 5, 20, 1) + box (12, 0, 5, 20, 1), line (text));
    draw (i.stopIcon, svg ("M0 0 H16 V16 H0 Z"), { blue, 3.0f, darkblue });
    drawLike (i.stopOnIcon, i.stopIcon, { skyblue, 3.0f, blue });

    draw (i.fastForwardIcon, svg ("M0 3 V17 L10 10 Z M10 3 V17 L20 10 Z"), line (text));
    drawLike (i.fastForwardOnIcon, i.fastForwardIcon, tinted (gold, 0.5f));
    draw (i.rewindIcon, mirrored (i.fastForwardIcon.getPath()), line (text));
    drawLike (i.rewindOnIcon, i.rewindIcon, tinted (gold, 0.5f));

    const auto halfLoop = svg ("M1 10 V8 Q1 4 5 4 H19 M15.5 0.5 L19 4 L15.5 7.5");
    draw (i.loopIcon, halfLoop + halfLoop * AffineTransform::rotation (pi, 10.0f, 10.0f), line (grey));
    drawLike (i.loopAltIcon, i.loopIcon, line (text));
    drawLike (i.loopOnIcon, i.loopIcon, line (gold));
    draw (i.rampIcon, svg ("M0 17 L20 3 V17 Z"), tinted (grey, 0.33f));
    drawLike (i.rampOnIcon, i.rampIcon, tinted (gold, 0.5f));
}

void drawActions (IconSet& i, const ColorPalette& palette)
{
    const auto tray = svg ("M0 7 V10 H10 V7");
    const auto download = tray + svg ("M5 0 V7 M2.5 4.5 L5 7 L7.5 4.5");
    draw (i.uploadIcon, tray + svg ("M5 7 V0 M2.5 2.5 L5 0 L7.5 2.5"), line (white, 1.0f));
    draw (i.downloadIcon, download, line (white, 1.0f));
    draw (i.trayArrowRightIcon, turned (download, -0.5f * pi), line (white, 1.0f));
    draw (i.trayArrowLeftIcon, turned (download, 0.5f * pi), line (white, 1.0f));
    draw (i.saveIcon, svg ("M1 1 H15 L19 5 V19 H1 Z M5 1 V6 H13 V1 M5 19 V11 H15 V19"), line (white));
    draw (i.shareIcon, circle (4, 10, 3) + circle (16, 3, 3) + circle (16, 17, 3) + svg ("M6.6 8.5 L13.4 4.5 M6.6 11.5 L13.4 15.5"),
          { palette.text, 1.5f, palette.background });

    draw (i.crossIcon, svg ("M0 0 L20 20 M20 0 L0 20"), line (red, 3.0f));
    draw (i.removeIcon, svg ("M0 0 L25 25 M25 0 L0 25"), line (palette.text, 2.5f));
    draw (i.smallCrossIcon, circle (10, 10, 10) + svg ("M6 6 L14 14 M14 6 L6 14"), line (lightgrey));
    draw (i.plusIcon, svg ("M9 0 H11 V9 H20 V11 H11 V20 H9 V11 H0 V9 H9 Z"), { palette.text, 1.0f, palette.text });
    draw (i.tickIcon, svg ("M0 11 L7 18 L20 3"), line (lightgreen, 2.5f));
    draw (i.noEntryIcon, circle (10, 10, 10) + svg ("M3 3 L17 17"), line (palette.text));
    drawLike (i.noEntryOnIcon, i.noEntryIcon, tinted (red, 0.25f));
    draw (i.targetIcon, circle (10, 10, 7) + circle (10, 10, 1.2f) + svg ("M10 0 V5 M10 15 V20 M0 10 H5 M15 10 H20"), line (grey));
    drawLike (i.targetAltIcon, i.targetIcon, line (palette.text));
    drawLike (i.targetOnIcon, i.targetIcon, line (gold));

    const auto magnifier = circle (5, 5, 5) + svg ("M8.6 8.6 L15 15");
    draw (i.searchIcon, magnifier, line (white, 1.2f));
    draw (i.zoomInIcon, magnifier + svg ("M5 2.4 V7.6 M2.4 5 H7.6"), line (white, 1.0f));
    draw (i.refreshIcon, svg ("M18.4 13 A9 9 0 1 1 17.6 5.2 M18.4 0 V5.8 H12.6"), line (white));
    draw (i.linkIcon, turned (svg ("M8 6 H3 A4 4 0 0 0 3 14 H8 M12 6 H17 A4 4 0 0 1 17 14 H12 M5.5 10 H14.5"), -0.25f * pi), line (white));
    draw (i.pinIcon, turned (svg ("M6 0 H14 L12.8 2 V7.5 L16 12 H4 L7.2 7.5 V2 Z M10 12 V20"), pi / 6.0f), tinted (white, 0.25f));
    draw (i.pointerIcon, svg ("M3 0 V16.5 L7.2 12.6 L10.4 20 L13.2 18.8 L10 11.6 H15.6 Z"), tinted (white, 0.25f));
    draw (i.nibIcon,
          svg ("M0 20 L3 6.5 L10.5 4 L16 9.5 L13.5 17 Z M10.5 4 L14.5 0 L20 5.5 L16 9.5 M0 20 L7.3 12.7") + circle (8.5f, 11.5f, 1.6f),
          line (white));
}

void drawNavigation (IconSet& i, juce::Colour text)
{
    const auto up = svg ("M10 20 V6 M4 8 L10 1 L16 8 Z");
    draw (i.arrowUpIcon, up, line (white, 5.0f));
    draw (i.arrowUpOnIcon, up, line (goldenrod, 5.0f));
    draw (i.arrowRightIcon, turned (up, 0.5f * pi), line (white, 5.0f));
    draw (i.arrowDownIcon, turned (up, pi), line (white, 5.0f));
    drawLike (i.arrowDownOnIcon, i.arrowDownIcon, line (goldenrod, 5.0f));
    draw (i.arrowIcon, svg ("M0 10 H15 M9.5 4.5 L15 10 L9.5 15.5 M20 2 V18"), line (yellow, 2.0f));
    draw (i.doubleArrowIcon, svg ("M5 19 V1 M1 5 L5 1 L9 5 M15 1 V19 M11 15 L15 19 L19 15"),
          { juce::ColourGradient::vertical (grey.withBrightness (0.8f), 0.0f, grey.withBrightness (0.2f), 32.0f), 2.0f });

    draw (i.windowIcon, box (0, 6, 14, 14, 1.5f) + svg ("M6 6 V1.5 Q6 0 7.5 0 H18.5 Q20 0 20 1.5 V12.5 Q20 14 18.5 14 H14"), line (text));
    draw (i.menuIcon, svg ("M0 3 H20 M0 10 H20 M0 17 H20"), line (white, 2.0f));
    draw (i.listIcon, svg ("M0 3 H1.5 M6 3 H20 M0 10 H1.5 M6 10 H20 M0 17 H1.5 M6 17 H20"), line (grey, 2.0f));
    drawLike (i.listOnIcon, i.listIcon, line (gold, 2.0f));
    draw (i.layoutIcon, box (0, 1, 20, 18, 2) + svg ("M0 7 H20 M7 7 V19"), line (white));
    draw (i.layersIcon, svg ("M10 1 L20 6 L10 11 L0 6 Z M0 10.5 L10 15.5 L20 10.5 M0 15 L10 20 L20 15"), line (white));
    draw (i.gridIcon, svg ("M6.5 0 V20 M13.5 0 V20 M0 6.5 H20 M0 13.5 H20"), line (lightgrey));
    draw (i.homeIcon, svg ("M1 9 L10 0.5 L19 9 V20 H12.8 V12.5 H7.2 V20 H1 Z"), tinted (lightgrey, 0.2f));
    drawLike (i.homeOnIcon, i.homeIcon, tinted (gold, 0.5f));
    draw (i.globeIcon, circle (10, 10, 10) + svg ("M10 0 C3.5 5.5 3.5 14.5 10 20 C16.5 14.5 16.5 5.5 10 0 M0 10 H20"),
          line (grey.withAlpha (0.6f)));
    drawLike (i.globeOnIcon, i.globeIcon, line (gold));
}

void drawObjects (IconSet& i)
{
    const auto folder = svg ("M0 3 L3 0 H8 L11 3 H20 V20 H0 Z");
    draw (i.folderIcon, folder, line (white));
    draw (i.newFolderIcon, folder + svg ("M10 7.5 V15.5 M6 11.5 H14"), line (white));
    draw (i.fileIcon, svg ("M2 0 H12 L18 6 V20 H2 Z M12 0 V6 H18 M6 11 H14 M6 15.5 H14"), line (white));
    draw (i.packIcon, svg ("M0 10 H20 V30 H0 Z M0 10 L5 5 H25 L20 10 Z M20 10 L25 5 V25 L20 30 Z"), tinted (grey, 0.33f, 2.0f));
    drawLike (i.packOnIcon, i.packIcon, tinted (lemonchiffon, 0.5f, 2.0f));
    draw (i.bookIcon, svg ("M10 4.5 Q6 1 0 2 V16 Q6 15 10 18.5 Q14 15 20 16 V2 Q14 1 10 4.5 V18.5"), line (white));
    draw (i.cloudIcon, svg ("M5 16.5 A4.6 4.6 0 0 1 4.2 7.4 A6 6 0 0 1 15.8 8.1 A4.2 4.2 0 0 1 15.8 16.5 Z"), tinted (white, 0.2f));
    draw (i.userIcon, circle (10, 5, 4.6f) + svg ("M1 20 C1 10.5 19 10.5 19 20 Z"), tinted (white, 0.2f));
    draw (i.cameraIcon, svg ("M4 8 H13 L18 0 H32 L37 8 H46 Q50 8 50 12 V36 Q50 40 46 40 H4 Q0 40 0 36 V12 Q0 8 4 8 Z") + circle (25, 23, 9),
          line (white, 3.5f));
    draw (i.starIcon, star(), tinted (gold, 0.5f));

    draw (i.lockIcon,
          box (0, 12, 20, 20, 2) + svg ("M2 12 V8 A8 8 0 0 1 18 8 V12 H16.5 V8 A6.5 6.5 0 0 0 3.5 8 V12 Z") + circle (10, 22, 1.5f),
          tinted (gold, 0.5f, 2.0f));
    draw (i.coinIcon, circle (10, 10, 10) + svg ("M13 7.2 A4 4 0 1 0 13 12.8 M10 3.8 V6 M10 14 V16.2"), line (gold));
    draw (i.dollarIcon, dollar(), solid (green));

    draw (i.keysIcon, box (0, 3, 20, 14, 2) + svg ("M4 7 H4.4 M7.9 7 H8.3 M11.7 7 H12.1 M15.6 7 H16 M5.5 12.8 H14.5"), line (white));
    draw (i.pianoIcon, box (0, 1, 20, 18, 1.5f) + svg ("M6.7 11 V19 M13.3 11 V19 M5.9 1 V11 H7.5 V1 M12.5 1 V11 H14.1 V1"), line (white));
    draw (i.speakerIcon, svg ("M2.5 3 H0 V7 H2.5 L6 10 V0 Z"), { salmon, 1.5f, salmon.withBrightness (0.5f) });
    draw (i.gearIcon, gear(), tinted (grey, 0.6f, 1.2f));
    draw (i.dialIcon, svg ("M2.9 18.1 A10 10 0 1 1 17.1 18.1 M10 11 L13.5 7.5") + circle (10, 11, 5.6f), line (lightblue));

    const auto spectrum = juce::ColourGradient::horizontal (red, 0.0f, blue, 20.0f);
    auto swatch = svg ("M10 0 A10 10 0 0 0 10 20 C14 20 10.5 14 14.5 14 H16 Q20 14 20 9.5 C20 4 15.5 0 10 0 Z") + circle (4.8f, 10.5f, 2.2f)
                  + circle (8, 5, 2.2f) + circle (14.4f, 6.6f, 2.2f);
    swatch.setUsingNonZeroWinding (false);
    draw (i.swatchIcon, swatch, { spectrum, 1.0f, spectrum });
}

void drawMidiSources (IconSet& i)
{
    const auto leftRight = svg ("M0 7.5 L5 3 V6.3 H10 V3 L15 7.5 L10 12 V8.7 H5 V12 Z");

    draw (i.velocityIcon, circle (7.5f, 7.5f, 7.5f), solid (white));
    draw (i.aftertouchIcon, svg ("M6.2 0 H8.8 V5.5 H12.5 L7.5 11 L2.5 5.5 H6.2 Z M0 12.5 H15 V15 H0 Z"), solid (white));
    draw (i.mpeXIcon, leftRight, solid (white));
    draw (i.mpeYIcon, turned (leftRight, 0.5f * pi), solid (white));
    draw (i.noteIcon, circle (5, 11.8f, 3.2f) + svg ("M6.6 11.8 V0 H8.2 C8.6 2.8 14.5 3.4 12.4 9.4 C12.4 6.4 10.2 5.2 8.2 4.8 V11.8 Z"),
          solid (white));
    draw (i.releaseIcon, circle (7.5f, 7.5f, 6.5f), line (white, 2.0f));
}

void drawModulators (IconSet& i)
{
    juce::Random random;

    draw (i.adsrIcon, svg ("M0 18 L4 2 L8.5 10 H15 L20 18"), line (white));
    draw (i.sineIcon, svg ("M0 10 C3.5 -1 6.5 -1 10 10 C13.5 21 16.5 21 20 10"), line (white));
    draw (i.stepsIcon, svg ("M0 18 V12 H5 V3 H10 V14 H15 V7 H20 V18"), line (white));
    draw (i.followerIcon, svg ("M0 18 C2 -6 6 1 10 6 Q14 11 20 13 M5 7 V18 M9 10.5 V18 M13 14 V18 M17 16.5 V18"), line (white));
    draw (i.curveIcon, svg ("M4.2 17 C13 17 7 3 15.8 3") + circle (2, 17, 2.2f) + circle (18, 3, 2.2f), line (white));
    draw (i.slidersIcon, svg ("M2.5 0 V20 M7.5 0 V20 M12.5 0 V20 M17.5 0 V20 M0.5 13 H4.5 M5.5 5 H9.5 M10.5 15 H14.5 M15.5 8 H19.5"),
          line (white));
    draw (i.noiseIcon, noise (random), line (silver, 1.2f));
    i.randomWaveIcon.setPath (randomWave (random));
}

void drawFilterShapes (IconSet& i, juce::Colour text)
{
    const auto fadingAtBothEnds = [] (juce::Colour colour)
    {
        auto gradient = juce::ColourGradient::horizontal (colour.withAlpha (0.0f), 1.0f, colour.withAlpha (0.0f), 29.0f);
        gradient.addColour (0.05, colour);
        gradient.addColour (0.95, colour);
        return gradient;
    };

    const Pen pen { fadingAtBothEnds (text), 1.0f, fadingAtBothEnds (text.withAlpha (0.33f)) };

    // Each runs down to the floor at its ends, so that it fills the area under the response.
    draw (i.lowPassIcon, svg ("M0 20 V5 H11 C14 5 15 1 17.5 1 C21 1 23 11 27 20 H30"), pen);
    draw (i.highPassIcon, mirrored (i.lowPassIcon.getPath()), pen);
    draw (i.bandPassIcon, svg ("M0 20 H3 C9 14 11 1 15 1 C19 1 21 14 27 20 H30"), pen);
    draw (i.notchIcon, svg ("M0 20 V2 H6 C12 2 14 9 15 20 C16 9 18 2 24 2 H30 V20"), pen);
    draw (i.lowShelfIcon, svg ("M0 20 V2 H9 C15 2 15 13 21 13 H30 V20"), pen);
    draw (i.highShelfIcon, mirrored (i.lowShelfIcon.getPath()), pen);
    draw (i.peakIcon, svg ("M0 20 V13 H5 C12 13 12 1 15 1 C18 1 18 13 25 13 H30 V20"), pen);

    draw (i.lowBandHighIcon, sideBySide (i.lowPassIcon, i.bandPassIcon, i.highPassIcon), pen);
    draw (i.lowNotchHighIcon, sideBySide (i.lowPassIcon, i.notchIcon, i.highPassIcon), pen);
    draw (i.shelfPeakShelfIcon, sideBySide (i.lowShelfIcon, i.peakIcon, i.highShelfIcon), pen);
}
} // namespace

void IconSet::drawIcons (const ColorPalette& palette)
{
    drawTransport (*this, palette.text);
    drawActions (*this, palette);
    drawNavigation (*this, palette.text);
    drawObjects (*this);
    drawMidiSources (*this);
    drawModulators (*this);
    drawFilterShapes (*this, palette.text);
}

} // namespace tessarel
