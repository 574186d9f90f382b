#pragma once

#include "core/InternalPlugin.h"
#include "ui/FW_Slider.h"

namespace tessarel
{
class AP_Editor;

/** The base of the effects' own views. It has a slider for each parameter, in their order; one that resized() does not place is never seen.

    A subclass adds its displays, and ends its constructor by setting its design size. The effect outlives it. Message thread.
*/
class EffectView : public ColorShiftingComponent,
                   public juce::SettableTooltipClient,
                   private juce::ChangeListener
{
public:
    ~EffectView() override;

    int getNumSliders() const noexcept { return sliders.size(); }
    FW_Slider& slider (int paramIndex) const noexcept { return *sliders[paramIndex]; }

    void paint (juce::Graphics&) override { refreshColors(); }

protected:
    /** Has sliders for the first `numSliders` parameters, or for all. */
    explicit EffectView (InternalPlugin&, std::optional<int> numSliders = {});

    /** Runs at each change message of the effect, and of whatever else the view listens to. */
    virtual void refreshUI() {}

    /** Until the view is deleted, which the source must outlive. */
    void listenTo (juce::ChangeBroadcaster&);

    /** For a source that the view itself owns, before it goes. */
    void stopListeningTo (juce::ChangeBroadcaster&);

    /** Lets the window shrink below the design size, where resized() is to show the main display alone. */
    void offerCompactView() { getProperties().set ("miniview", true); }

    /** In place of the parameter's display name. */
    void setCaption (int paramIndex, const juce::String&);
    void setCaptions (std::initializer_list<std::pair<int, const char*>>);

    /** Puts the first slider in `cell`, and each of the others in a cell like it to the right of the last. */
    void placeInRow (std::initializer_list<int> paramIndices, juce::Rectangle<int> cell) const;

    /** Makes bars of two sliders, along the bottom and the left of a display. */
    void placeAlongAxes (const juce::Component& display, int xParamIndex, int yParamIndex, int thickness = barThickness) const;

    static constexpr int barThickness = 15;

    /** How far the window's resize corner reaches into a view from its right edge, along its bottom: a bar or a band that runs
        to the edge stops short of it, so that the corner neither hides its end nor takes its clicks. */
    static constexpr int resizeCornerWidth = 14;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    juce::OwnedArray<FW_Slider> sliders;
    std::vector<juce::ChangeBroadcaster*> sources;
};

/** Sets a switch as a click on it does: inside a gesture, so that a host can record it. */
void setByClick (MidiParam&, bool isOn);

/** The seed of a dark palette: mostly `tint`, with a little of `base`. */
juce::Colour darkSeed (juce::Colour base, juce::Colour tint = juce::Colours::violet);

/** As createSeededEditor(), with another design size than the view's own. */
std::unique_ptr<AP_Editor> createSeededEditor (InternalPlugin&, juce::Colour seed, int width, int height);
} // namespace tessarel
