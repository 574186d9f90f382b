#pragma once

#include "host/PluginReferencer.h"
#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** Names the effect in a chain slot, and offers every known effect in its place. Message thread. */
class EffectSelector final : public ColorShiftingComponent,
                             private juce::ChangeListener
{
public:
    explicit EffectSelector (PluginReferencer::Ptr);
    ~EffectSelector() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    const PluginReferencer::Ptr slot;
    const juce::SharedResourcePointer<MySharedData> sharedData;
};
} // namespace tessarel
