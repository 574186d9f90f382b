#include "editors/LevelTrail.h"

namespace tessarel
{
namespace
{
constexpr float trailFade = 0.9f, trailShrink = 0.995f, shrinkCentreHeight = 0.9f;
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
    auto &previous = images[newest], &next = images[1 - newest];
    newest = 1 - newest;

    previous.multiplyAllAlphas (trailFade);
    next.clear (next.getBounds());

    const auto area = next.getBounds().toFloat();
    juce::Graphics g (next);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (
        previous, juce::AffineTransform::scale (trailShrink, trailShrink, area.getCentreX(), shrinkCentreHeight * area.getHeight()));
    return next;
}
} // namespace tessarel
