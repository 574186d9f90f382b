#pragma once

#include "core/MySharedData.h"
#include "core/SimpleLimiter.h"
#include "ui/FrameFigures.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
/** The narrow panel of an effect's output limiter: its switch, its threshold over the live reduction and, when wider than 50 pixels,
    its attack and release. The limiter outlives it. Message thread.
*/
class LimiterControl final : public SyncRepaintComponent,
                             private juce::ChangeListener
{
public:
    explicit LimiterControl (SimpleLimiter*);
    ~LimiterControl() override;

    /** Shows the limiter's settings. One beyond a control's range is shown at its end, and stays as it is in the limiter until the
        control is moved: a view must not change what a preset saved.
    */
    void refreshUI() { loadControls(); }

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::DrawableButton enableButton { "enable", juce::DrawableButton::ImageFitted };
    juce::Slider thresholdSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider attackKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::Slider releaseKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

private:
    bool hasNewFrame() override { return figures.begin().add (limiter.isEnabled()).add (limiter.getCurrentGain()).changed(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void addTimeKnob (juce::Slider&, juce::Range<double> rangeMs, void (SimpleLimiter::*setSamples) (float));
    void loadControls();
    void paintReduction (juce::Graphics&) const;
    double getSampleRate() const { return sharedData->getSampleRateOrDefault(); }

    const juce::SharedResourcePointer<MySharedData> sharedData;
    SimpleLimiter& limiter;
    FrameFigures figures;
};
} // namespace tessarel
