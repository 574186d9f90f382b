#include "ui/Goniometer.h"

#include "core/MySharedData.h"
#include "style/StyleSheet.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr int minSamplesPerFrame = 20;
constexpr int minSize = 100;

/** Far outside the picture, whose edge is at 2, yet well within what a path can hold. */
constexpr float maxPlottedSample = 64.0f;

/** 0 at -100 dB and 1 at full scale. */
float loudnessOf (float a, float b)
{
    return std::min (1.0f, 1.0f + juce::Decibels::gainToDecibels (0.5f * (std::abs (a) + std::abs (b))) / 100.0f);
}
} // namespace

Goniometer::Goniometer (LockFreeQueue::Ptr first, LockFreeQueue::Ptr second)
    : firstQueue (std::move (first)), secondQueue (std::move (second))
{
    setBaseColorShift (0.5f, 1.4f);
    setOpaque (true);
    canvas.restBetweenBlocks(); // The audio thread fills the queues with every block it plays, silent ones too.
}

void Goniometer::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));
}

void Goniometer::resized()
{
    if (getWidth() >= minSize && getHeight() >= minSize)
        XY_Graph::resized();
}

bool Goniometer::hasNewPicture()
{
    return firstQueue != nullptr && secondQueue != nullptr && firstQueue->getNumReady() >= minSamplesPerFrame;
}

void Goniometer::refreshGraph()
{
    if (firstQueue == nullptr || secondQueue == nullptr)
        return;

    const auto count = firstQueue->getNumReady();

    if (count < minSamplesPerFrame)
        return;

    xs.resize (std::max (xs.size(), (size_t) count));
    ys.resize (xs.size());

    // The pairs stay together when the audio thread writes between the two reads: only what the second queue holds beyond
    // the first is surplus.
    firstQueue->readFrom (xs.data(), count);
    secondQueue->discard (std::max (0, secondQueue->getNumReady() - firstQueue->getNumReady() - count));
    secondQueue->readFrom (ys.data(), count);

    if (sharedData->playHead.getCurrentBeat() == 1)
        wander();

    auto& picture = getBackImage();
    multiplyAlphas (picture, decay);

    const auto trace = plotSamples (picture, (size_t) count);
    const auto centre = picture.getBounds().toFloat().getCentre();
    constexpr auto echoOpacity = 0.7f;
    drawImageTransformedOver (picture, getFrontImage(),
                              juce::AffineTransform::rotation (rotation * juce::MathConstants<float>::halfPi, centre.x, centre.y)
                                  .scaled (scale, scale, centre.x, centre.y),
                              echoOpacity);

    juce::Graphics g (picture);
    g.setGradientFill (traceGradient (centre));
    g.strokePath (trace, juce::PathStrokeType (2.4f));

    flipImages();
}

void Goniometer::wander()
{
    const auto nudge = [this] (float& value, float step, float low, float high)
    { value = juce::jlimit (low, high, value + step * (1.0f - 2.0f * random.nextFloat())); };

    nudge (rotation, 0.01f, -0.05f, 0.05f);
    nudge (scale, 0.01f, 0.95f, 1.5f);
    nudge (decay, 0.05f, 0.5f, 0.99f);
}

juce::Path Goniometer::plotSamples (juce::Image& picture, size_t count)
{
    const auto bounds = picture.getBounds();
    const auto text = findColour (StyleSheet::textColourId).withAlpha (1.0f);
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);

    const auto toPixel = [] (float sample, int size)
    { return (int) (juce::jlimit (-maxPlottedSample, maxPlottedSample, sample) * (float) size / 4.0f) + size / 2; };

    juce::Path trace;
    auto hasStarted = false;

    for (size_t i = 0; i < count; ++i)
    {
        if (! std::isfinite (xs[i]) || ! std::isfinite (ys[i]))
            continue;

        const juce::Point point (toPixel (xs[i], bounds.getWidth()), toPixel (ys[i], bounds.getHeight()));
        const auto loudness = loudnessOf (xs[i], ys[i]);
        energy += 0.004f * (loudness - energy);

        if (std::exchange (hasStarted, true))
            trace.lineTo (point.toFloat());
        else
            trace.startNewSubPath (point.toFloat());

        if (bounds.contains (point))
            pixels.setPixelColour (point.x, point.y,
                                   text.withRotatedHue (0.5f * loudness).withSaturation (0.4f + 0.6f * std::sqrt (loudness)));
    }

    return trace;
}

juce::ColourGradient Goniometer::traceGradient (juce::Point<float> centre) const
{
    const auto inner = findColour (StyleSheet::textColourId)
                           .withRotatedHue (0.6f * energy + 0.05f)
                           .withBrightness (0.75f * energy + 0.25f)
                           .withSaturation (energy);
    const auto outer = inner.withRotatedHue (0.1f);

    juce::ColourGradient gradient (inner.withAlpha (0.5f), centre, outer.withAlpha (0.1f), {}, true);
    gradient.addColour (0.4 + 0.2 * energy, outer.withAlpha (0.3f));
    return gradient;
}
} // namespace tessarel
