#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace tessarel
{
class LibraryManager;

/** The list of folders that the library scans for audio, with the button that starts the scan. Message thread only. */
class ScanForAudioUI final : public juce::Component,
                             private juce::Timer
{
public:
    explicit ScanForAudioUI (LibraryManager&);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    juce::FileSearchPathListComponent pathList;
    juce::TextButton scanButton { "Scan" };

private:
    void timerCallback() override;

    LibraryManager& manager;
};

/** The window around a ScanForAudioUI. Its owner deletes it when told that it has been closed. */
class ScanForAudioWindow final : public juce::DocumentWindow
{
public:
    ScanForAudioWindow (LibraryManager&, std::function<void()> whenClosed);
    ~ScanForAudioWindow() override;

    void closeButtonPressed() override;

private:
    const std::function<void()> onClose;
};
} // namespace tessarel
