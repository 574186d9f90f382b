#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessarel
{
/** A component effect that fades the edges out softly. Message thread. */
class EdgeFadeFilter final : public juce::ImageEffectFilter
{
public:
    EdgeFadeFilter();
    ~EdgeFadeFilter() override;

    void applyEffect (juce::Image& source, juce::Graphics& destination, float scaleFactor, float alpha) override;

    /** How far in from each edge the fade reaches, on a component of that size. */
    static int getFadeWidth (int width, int height);

private:
    struct SharedFade;

    void buildMask (int width, int height);
    void findTranslucentSpans();

    juce::SharedResourcePointer<SharedFade> sharedFade;
    juce::Image mask;
    std::vector<std::pair<int, int>> translucentSpans; // Of each row: where the left run ends, and where the right one starts.
};
} // namespace tessarel
