#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** The ground of a small panel of controls, such as a slot's strip: a rounded fill in the panel colour inside a strong outline, both
    brighter while the pointer is over the panel, and brighter again where the panel is a window of its own.
*/
void paintAsSmallContainer (juce::Graphics&, const juce::Component& panel, bool isLit);

/** Whether the pointer is over a panel or any of its controls, and optionally whether it is dragging one of them: the state that
    its ground shows.

    JUCE repaints only the component that the pointer enters or leaves, and a panel is mostly entered and left by way of its controls.
    A ground that lit up under the pointer would then change only where a control repaints for reasons of its own, such as a knob's
    next frame or a menu's window lifted off it, and keep patches of the other brightness there. So the state is followed here, from
    the events of the panel and every control in it, and the whole panel repaints whenever it changes.

    Some changes come with no event: while a menu holds the input, the controls under the pointer are told nothing. A paint that
    finds the state changed draws the new one and repaints the rest of the panel to match. Message thread.
*/
class PanelHover final : private juce::MouseListener
{
public:
    enum class Drag
    {
        counts,  ///< A drag that began in the panel keeps it lit wherever the pointer goes.
        ignored, ///< Only where the pointer is counts.
    };

    explicit PanelHover (juce::Component& panel, Drag = Drag::counts);
    ~PanelHover() override;

    /** The state to draw, from the panel's paint(). */
    bool isLitForPaint();

private:
    void mouseEnter (const juce::MouseEvent&) override { follow(); }
    void mouseExit (const juce::MouseEvent&) override { follow(); }
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { follow(); }
    void follow();

    juce::Component& panel;
    const Drag drag;
    bool lit = false;
};
} // namespace tessarel
