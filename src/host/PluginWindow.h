#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessarel
{
/** The floating window around the editor of a slot's processor. It deletes itself when closed. Message thread. */
class PluginWindow final : public juce::DocumentWindow
{
public:
    /** Brings the processor's window to the front, opening one if there is none. */
    static PluginWindow* getWindowFor (juce::AudioPluginInstance&, bool useGenericView);

    static void closeCurrentlyOpenWindowsFor (const juce::AudioPluginInstance*);
    static void closeAllCurrentlyOpenWindows();

    ~PluginWindow() override;

    void closeButtonPressed() override;

private:
    PluginWindow (std::unique_ptr<juce::AudioProcessorEditor>, juce::AudioPluginInstance& owner, bool useGenericView);

    static void closeWhere (const std::function<bool (const PluginWindow&)>&);

    juce::AudioPluginInstance& owner;
    const bool isGenericView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindow)
};

/** A resizable frame around an editor, which it does not own. */
class PluginContainer final : public juce::Component
{
public:
    explicit PluginContainer (juce::Component& content);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Component& content;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ResizableCornerComponent resizer { this, &constrainer };
};
} // namespace tessarel
