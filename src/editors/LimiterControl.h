#pragma once

#include "core/MySharedData.h"
#include "core/SimpleLimiter.h"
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

    /** A setting that moves its slider to the end of the range is limited to that too. */
    void refreshUI() { loadControls (juce::sendNotificationAsync); }

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::DrawableButton enableButton { "enable", juce::DrawableButton::ImageFitted };
    juce::Slider thresholdSlider { juce::Slider::LinearBarVertical, juce::Slider::NoTextBox };
    juce::Slider attackKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::Slider releaseKnob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void addTimeKnob (juce::Slider&, juce::Range<double> rangeMs, void (SimpleLimiter::*setSamples) (float));
    void loadControls (juce::NotificationType);
    void paintReduction (juce::Graphics&) const;
    double getSampleRate() const { return sharedData->getSampleRateOrDefault(); }

    const juce::SharedResourcePointer<MySharedData> sharedData;
    SimpleLimiter& limiter;
};
} // namespace tessarel
