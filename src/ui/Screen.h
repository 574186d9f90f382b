#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** Shows one component, which it owns, in the middle of the dimmed main display. Create it with `new` and keep no pointer.

    It stays above the window that the user worked in when it was made, and only above that, so that other programs' windows
    can come in front of it. It deletes itself after a click beside the content, and when the content is hidden, leaves it or is
    deleted. Where windows cannot be translucent it covers only the content and is modal instead. Message thread.
*/
class Screen final : public juce::Component,
                     private juce::ComponentListener,
                     private juce::DeletedAtShutdown
{
public:
    /** `onClose` is called as the overlay goes, with the content if that is still there. */
    explicit Screen (juce::Component* content, std::function<void (juce::Component*)> onClose = {});
    ~Screen() override;

    juce::Component* getContent() const noexcept { return content.get(); }

    /** The window that it stays above; null when there was none, or it has gone. */
    juce::Component* getOwner() const noexcept { return owner.getComponent(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override { close(); }
    void inputAttemptWhenModal() override { close(); }
    void childrenChanged() override;

private:
    void componentVisibilityChanged (juce::Component&) override { close(); }
    void componentBeingDeleted (juce::Component&) override { letContentGo(); }
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    void cover();
    void letContentGo();
    void close();

    std::unique_ptr<juce::Component> content;
    std::function<void (juce::Component*)> onClose;
    const SafePointer<juce::Component> owner;
    const bool canDim = juce::Desktop::canUseSemiTransparentWindows();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Screen)
};

/** Deletes a component that owns itself once the call stack has unwound, since the caller may be one of its children. */
void deleteSoon (juce::Component&);
} // namespace tessarel
