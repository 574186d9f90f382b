#pragma once

#include "style/ColorShiftingComponent.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
/** The maker's current offer, over the whole of its parent. One panel in twenty makes itself visible.

    The constructor waits for the service. Make it with `new`: "Close" deletes it. Message thread.
*/
class AdBox final : public ColorShiftingComponent,
                    private juce::DeletedAtShutdown
{
public:
    AdBox();

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override { setSize (getParentWidth(), getParentHeight()); }

private:
    void addLink (const juce::String& text, const juce::String& address);
    void close();

    juce::ColourGradient makeVerticalGradient (juce::Colour top, juce::Colour bottom) const;
    void paintOffer (juce::Graphics&) const;
    void paintFrame (juce::Graphics&) const;

    juce::TextButton closeButton { "Close" };
    juce::OwnedArray<juce::HyperlinkButton> links; ///< From right to left.
    juce::String headline;
    juce::Image offerImage;
    API_Adaptor client;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdBox)
};
} // namespace tessarel
