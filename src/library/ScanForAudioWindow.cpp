#include "library/ScanForAudioWindow.h"

#include "library/LibraryManager.h"
#include "style/StyleSheet.h"

namespace tessarel
{
ScanForAudioUI::ScanForAudioUI (LibraryManager& library) : manager (library)
{
    pathList.setPath (manager.getLibraryPaths());
    pathList.setColour (juce::TextEditor::highlightColourId, StyleSheet::getDefault().findColour (StyleSheet::panelColourId));
    addAndMakeVisible (pathList);

    scanButton.onClick = [this]
    {
        manager.rescanLibrary (pathList.getPath());
        startTimer (100);
    };

    addAndMakeVisible (scanButton);
    setSize (350, 420);
}

void ScanForAudioUI::paint (juce::Graphics& g)
{
    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.7f));
    g.setFont (uiFont (15.0f).italicised());
    g.drawText ("Folders to Scan", 10, 10, getWidth() - 20, 15, juce::Justification::centred);
}

void ScanForAudioUI::paintOverChildren (juce::Graphics& g)
{
    if (! manager.isScanning())
        return;

    g.fillAll (juce::Colours::black.withAlpha (0.66f));
    g.setColour (juce::Colours::white);
    g.setFont (uiFont (15.0f));
    g.drawText ("scanning", getLocalBounds(), juce::Justification::centred);
}

void ScanForAudioUI::resized()
{
    pathList.setBounds (10, 30, getWidth() - 20, getHeight() - 70);
    scanButton.setBounds (getWidth() / 2 - 25, getHeight() - 30, 50, 20);
}

void ScanForAudioUI::timerCallback()
{
    repaint();

    if (! manager.isScanning())
        stopTimer();
}

//==============================================================================
ScanForAudioWindow::ScanForAudioWindow (LibraryManager& manager, std::function<void()> whenClosed)
    : DocumentWindow ("Scan for Audio", StyleSheet::getDefault().findColour (StyleSheet::backgroundColourId), closeButton),
      onClose (std::move (whenClosed))
{
    setLookAndFeel (&StyleSheet::getDefault());
    setColour (textColourId, findColour (StyleSheet::accentColourId));
    setTitleBarButtonsRequired (closeButton, true);
    setTitleBarHeight (20);
    setContentOwned (new ScanForAudioUI (manager), true);
    centreWithSize (getWidth() + 20, getHeight() + 20);
    setAlwaysOnTop (true);
    setVisible (true);
}

ScanForAudioWindow::~ScanForAudioWindow()
{
    setLookAndFeel (nullptr);
}

void ScanForAudioWindow::closeButtonPressed()
{
    // A copy, since the call deletes this window.
    const auto close = onClose;
    close();
}
} // namespace tessarel
