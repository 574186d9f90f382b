#pragma once

#include "style/ColorShiftingComponent.h"

namespace tessarel
{
class InternalPlugin;

/** Dims the editor and says so while its processor uploads or saves. Clicks pass through it. Message thread. */
class NotificationScreen final : public ColorShiftingComponent
{
public:
    explicit NotificationScreen (InternalPlugin*);
    ~NotificationScreen() override;

    /** Shows or hides the notice and moves its dots on. Call it ten times a second. Returns whether it shows one. */
    bool followProcessor();

    void paint (juce::Graphics&) override;

private:
    void paintBevel (juce::Graphics&, juce::Rectangle<float> box) const;

    juce::WeakReference<InternalPlugin> processor;
    juce::String notice;
    int numDots = 0;
};
} // namespace tessarel
