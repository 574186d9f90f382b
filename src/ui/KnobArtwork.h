#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** The angle of a knob at a position 0..1: radians clockwise from twelve o'clock, from half past seven round to half past four. */
constexpr float knobAngle (float position)
{
    return juce::MathConstants<float>::pi * (1.25f + 1.5f * position);
}

/** The grey drawings that every knob is made from, and the cap already turned to each of 128 angles. Message thread. */
class SharedKnobCache
{
public:
    static constexpr int numFrames = 128, frameSize = 80;

    SharedKnobCache();

    /** Rendered on first use. */
    const juce::Image& getFrame (int index);

    const std::unique_ptr<juce::Drawable> track, body, highlights, rotatingHighlights;

private:
    std::array<juce::Image, numFrames> frames;
};

/** One knob's tinted pictures of those drawings, at the display's resolution. Each is rendered again only when what it
    shows has changed, so that most paints only copy images. Message thread.
*/
class KnobArtwork
{
public:
    /** `area` is the knob's square. Only the hue and saturation of `tint` count: brightness comes from the drawings. */
    void drawTrack (juce::Graphics&, juce::Rectangle<float> area, juce::Colour tint, juce::Colour groove);
    void drawCap (juce::Graphics&, juce::Rectangle<float> area, juce::Colour tint, float position, float lightAngle);

    /** How often a picture has been rendered. */
    int getNumRenders() const noexcept { return numRenders; }

private:
    struct KnobLayer
    {
        struct Subject
        {
            juce::Rectangle<float> area;
            juce::Colour tint;
            juce::int64 variant = 0; ///< Whatever else the picture depends on.
            float pixelScale = 0.0f;

            bool operator== (const Subject&) const = default;
        };

        Subject subject;
        juce::Image image;
    };

    template <typename Render>
    void drawLayer (juce::Graphics&, KnobLayer&, KnobLayer::Subject, Render&&);

    juce::SharedResourcePointer<SharedKnobCache> cache;
    KnobLayer track, body, highlights, rotatingHighlights;
    int numRenders = 0;
};
} // namespace tessarel
