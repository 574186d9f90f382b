#include "editors/LevelTrail.h"

namespace tessarel
{
namespace
{
constexpr float trailShrink = 0.995f, shrinkCentreHeight = 0.9f;
constexpr int smallestSize = 30;
} // namespace

void LevelHistogram::fade (float factor) noexcept
{
    for (auto& bin : bins)
        bin *= factor;
}

void LevelHistogram::mark (float proportion) noexcept
{
    bins[size_t (float (numBins - 1) * (1 - juce::jlimit (0.0f, 1.0f, proportion)))] = 1;
}

void LevelHistogram::setStrip (juce::Rectangle<float> area)
{
    strip = area;
    gradient = juce::ColourGradient::vertical ({}, area.getBottom(), {}, area.getY());

    for (size_t i = 1; i < numBins; ++i)
        gradient.addColour (double (i) / double (numBins), juce::Colours::green);
}

void LevelHistogram::paint (juce::Graphics& g, juce::Colour colour, float hueRotation)
{
    if (strip.isEmpty())
        return;

    // The top stop has no bin, and stays clear.
    for (int i = 0; i < gradient.getNumColours() - 1; ++i)
    {
        const auto bin = bins[size_t (i)];
        gradient.setColour (i, colour.withAlpha (bin).withRotatedHue (hueRotation * bin));
    }

    g.setGradientFill (gradient);
    g.fillRect (strip);
}

//==============================================================================
LevelTrail::LevelTrail()
{
    for (auto& image : images)
        image = { juce::Image::ARGB, 400, 400, true };
}

void LevelTrail::setSize (int width, int height)
{
    if (width >= smallestSize && height >= smallestSize)
        for (auto& image : images)
            image = image.rescaled (width, height);
}

juce::Image& LevelTrail::advance()
{
    const auto& previous = images[newest];
    newest = 1 - newest;
    fadeAndShrink (previous, images[newest]);
    return images[newest];
}

/** Draws the previous picture, faded and drawn in a little, over all of the next one, sampling it between pixels. It is JUCE's
    transformed drawing of an image, several times faster where most of the picture is clear, and fading as it goes. Both pictures are
    premultiplied, so their four channels are alike here, in whatever order they lie.
*/
void LevelTrail::fadeAndShrink (const juce::Image& from, const juce::Image& to)
{
    constexpr int one = 256;
    const auto width = to.getWidth(), height = to.getHeight();
    const auto fade = int (fadePerFrame * one);

    // Where the centre of each pixel of the new picture lies in the old one, as a pixel and a share of the next.
    const auto locate = [] (int pixel, float centre)
    {
        const auto position = centre + (float (pixel) + 0.5f - centre) / trailShrink - 0.5f;
        const auto whole = std::floor (position);
        return std::pair (int (whole), int ((position - whole) * one));
    };

    columns.resize (size_t (width));

    for (int x = 0; x < width; ++x)
        columns[size_t (x)] = locate (x, 0.5f * float (width));

    const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (to, juce::Image::BitmapData::writeOnly);
    constexpr std::array<juce::uint8, 4> clear {};

    const auto rowAt = [&] (int y) { return juce::isPositiveAndBelow (y, source.height) ? source.getLinePointer (y) : nullptr; };
    const auto pixelOf = [&] (const juce::uint8* row, int x)
    { return row != nullptr && juce::isPositiveAndBelow (x, source.width) ? row + x * source.pixelStride : clear.data(); };

    // How many columns of the old picture have anything in either of the two rows that a new row samples, left of each column: a new
    // pixel whose four corners are all clear is clear, and so is a stretch of them, which is most of a trail.
    occupiedBefore.resize (size_t (source.width) + 1);
    const auto isClearBetween = [&] (int first, int last)
    {
        first = std::max (first, 0);
        last = std::min (last, source.width - 1);
        return first > last || occupiedBefore[size_t (last) + 1] == occupiedBefore[size_t (first)];
    };

    constexpr int stretch = 8;

    for (int y = 0; y < height; ++y)
    {
        const auto [top, down] = locate (y, shrinkCentreHeight * float (height));
        const auto *upperRow = rowAt (top), *lowerRow = rowAt (top + 1);
        auto* out = target.getLinePointer (y);

        if (! countOccupied (upperRow, lowerRow, source.pixelStride))
        {
            std::fill_n (out, width * target.pixelStride, juce::uint8 (0));
            continue;
        }

        for (int x = 0; x < width; ++x)
        {
            if (x % stretch == 0 && x + stretch <= width
                && isClearBetween (columns[size_t (x)].first, columns[size_t (x + stretch - 1)].first + 1))
            {
                std::fill_n (out, stretch * target.pixelStride, juce::uint8 (0));
                out += stretch * target.pixelStride;
                x += stretch - 1;
                continue;
            }

            const auto [left, across] = columns[size_t (x)];

            if (isClearBetween (left, left + 1))
            {
                std::fill_n (out, 4, juce::uint8 (0));
                out += target.pixelStride;
                continue;
            }

            const std::array corners { pixelOf (upperRow, left), pixelOf (upperRow, left + 1), pixelOf (lowerRow, left),
                                       pixelOf (lowerRow, left + 1) };

            for (int channel = 0; channel < 4; ++channel)
            {
                const auto upper = corners[0][channel] * (one - across) + corners[1][channel] * across;
                const auto lower = corners[2][channel] * (one - across) + corners[3][channel] * across;
                out[channel] = juce::uint8 ((((upper * (one - down) + lower * down) >> 16) * fade) >> 8);
            }

            out += target.pixelStride;
        }
    }
}

bool LevelTrail::countOccupied (const juce::uint8* upperRow, const juce::uint8* lowerRow, int pixelStride)
{
    const auto pixelAt = [=] (const juce::uint8* row, size_t x)
    { return row != nullptr ? juce::readUnaligned<juce::uint32> (row + x * size_t (pixelStride)) : juce::uint32 (0); };

    int count = 0;

    for (size_t x = 0; x + 1 < occupiedBefore.size(); ++x)
    {
        occupiedBefore[x] = count;
        count += (pixelAt (upperRow, x) | pixelAt (lowerRow, x)) != 0;
    }

    occupiedBefore.back() = count;
    return count > 0;
}
} // namespace tessarel
