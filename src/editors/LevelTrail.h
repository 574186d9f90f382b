#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** How recently the level has been in each of 60 bins, from the quietest up: a strip at the edge of a transfer curve. Message thread. */
class LevelHistogram
{
public:
    static constexpr size_t numBins = 60;

    void fade (float factor) noexcept;

    /** `proportion` is a level's place on the curve's axis: 0 at 0 dB, 1 at the floor. */
    void mark (float proportion) noexcept;

    /** Lays the strip out for paint(). */
    void setStrip (juce::Rectangle<float>);

    /** Each bin in `colour` as opaque as it is full, its hue turned by `hueRotation` when full. */
    void paint (juce::Graphics&, juce::Colour, float hueRotation);

    std::array<float, numBins> bins {};

private:
    juce::Rectangle<float> strip;
    juce::ColourGradient gradient;
};

/** The picture of recent level dots, which fades and draws in towards a point near the bottom with each frame. Message thread. */
class LevelTrail
{
public:
    /** What is left of a dot's strength after each frame. */
    static constexpr float fadePerFrame = 0.9f;

    LevelTrail();

    /** Stretches what is there. Smaller than 30 pixels either way keeps it as it is. */
    void setSize (int width, int height);

    /** Moves the trail on by a frame and returns the new picture, for the frame's dots. */
    juce::Image& advance();

    const juce::Image& getNewest() const noexcept { return images[newest]; }
    const juce::Image& getPrevious() const noexcept { return images[1 - newest]; }

private:
    void fadeAndShrink (const juce::Image& from, const juce::Image& to);
    bool countOccupied (const juce::uint8* upperRow, const juce::uint8* lowerRow, int pixelStride);

    std::array<juce::Image, 2> images;
    size_t newest = 0;
    std::vector<std::pair<int, int>> columns;
    std::vector<int> occupiedBefore;
};
} // namespace tessarel
