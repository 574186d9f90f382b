#pragma once

#include "shell/AP_Layout.h"

namespace tessarel
{
/** The window of every processor. It scales the top bar, and the view inside it, to its own size; remembers that size and
    the colours; passes keys on to the parameters that have learnt them; and in Live mode holds "Enabled" while the mouse is down.
    Message thread.
*/
class AP_Editor final : public juce::AudioProcessorEditor
{
public:
    /** Takes ownership of the view, whose size is the design size. */
    AP_Editor (juce::Component* view, InternalPlugin&);
    ~AP_Editor() override;

    /** A processor's createEditor() may configure it. */
    AP_Layout layout;

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    void parentHierarchyChanged() override;

    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override { return layout.keyStateChanged (isKeyDown); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { endLivePress(); }

private:
    void restoreColours();
    void restoreSize();
    void saveSettings();
    void followBarShape();
    void scaleBar();
    void endLivePress();

    InternalPlugin& plugin;
    juce::TextButton debugButton { "D2D" };
    std::optional<ParamGesture> livePress;
    bool isLayingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AP_Editor)
};

/** Re-seeds the palette that all windows share, and wraps the processor's view in a window. */
std::unique_ptr<AP_Editor> createSeededEditor (InternalPlugin&, juce::Colour seed);
} // namespace tessarel
