#pragma once

#include "style/ColorPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{

/** Every symbol of the interface, as vector drawings. StyleSheet inherits them:

        button.setImages (&StyleSheet::getDefault().gearIcon);

    Copy the drawable for a button image, or take its path to paint it yourself. Most lie in a box of
    20 x 20 units. An On, Off or Alt form has the path of its plain form in other colours.
    Message thread only.
*/
struct IconSet
{
    using Icon = juce::DrawablePath;

    // Switches and transport
    Icon powerIcon, powerOnIcon, boltIcon, recordIcon, recordOnIcon, largeRingIcon, largeRingOnIcon, layersIcon;
    Icon playIcon, pauseIcon, playOnIcon, playOffIcon, coinIcon, stopIcon, crossIcon;
    Icon skipForwardIcon, skipBackIcon, stopOnIcon;

    // Moving things about
    Icon uploadIcon, downloadIcon, newFolderIcon, shareIcon, trayArrowRightIcon, trayArrowLeftIcon, removeIcon;
    Icon loopIcon, loopAltIcon, loopOnIcon, targetIcon, targetAltIcon, targetOnIcon, noEntryIcon, noEntryOnIcon;
    Icon rampIcon, rampOnIcon, doubleArrowIcon, fastForwardIcon, fastForwardOnIcon, rewindIcon, rewindOnIcon;

    // Views and navigation
    Icon windowIcon, listIcon, listOnIcon, layoutIcon, keysIcon, menuIcon, packIcon, packOnIcon;
    Icon arrowUpIcon, arrowRightIcon, arrowUpOnIcon, arrowDownIcon, arrowDownOnIcon;
    Icon homeIcon, homeOnIcon, globeIcon, globeOnIcon;

    // Things
    Icon starIcon, pianoIcon, speakerIcon, gridIcon, plusIcon, smallCrossIcon, pointerIcon, folderIcon, fileIcon;
    Icon nibIcon, noiseIcon, lockIcon, pinIcon;

    // MIDI sources
    Icon velocityIcon, aftertouchIcon, mpeXIcon, mpeYIcon, noteIcon, releaseIcon;

    // Store and account
    Icon dollarIcon, tickIcon, searchIcon, zoomInIcon, cameraIcon, cloudIcon, bookIcon, userIcon;

    // Modulators and settings. The random wave is a bare path, without colours.
    Icon adsrIcon, slidersIcon, randomWaveIcon, sineIcon, swatchIcon, gearIcon, linkIcon, refreshIcon;
    Icon stepsIcon, followerIcon, curveIcon;

    // Filter shapes
    Icon lowPassIcon, highPassIcon, bandPassIcon, notchIcon, lowShelfIcon, highShelfIcon, peakIcon;
    Icon lowBandHighIcon, lowNotchHighIcon, shelfPeakShelfIcon;

    // Editor tools
    Icon arrowIcon, dialIcon, saveIcon;

protected:
    /** Draws every icon anew; those in the text colour follow the palette. */
    void drawIcons (const ColorPalette&);
};

} // namespace tessarel
