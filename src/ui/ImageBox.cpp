#include "ui/ImageBox.h"

#include "style/StyleSheet.h"
#include "ui/Bevel.h"
#include "web/API_Adaptor.h"
#include "web/LocalFiles.h"

namespace tessarel
{
ImageBox::ImageBox()
    : client (std::make_unique<API_Adaptor>()), dotsClock (*this, 6.0,
                                                           [this]
                                                           {
                                                               if (showsDots)
                                                                   repaint();
                                                           })
{
    client->addChangeListener (this);
    setInterceptsMouseClicks (false, false);
}

ImageBox::~ImageBox() = default;

void ImageBox::setImageURL (const juce::String& text)
{
    if (std::exchange (imageUrl, text) == text)
        return;

    awaitedFile = juce::File();
    const auto isOnTheWeb = juce::URL::isProbablyAWebsiteURL (text);

    if (text.isNotEmpty() && ! isOnTheWeb && ! juce::File::isAbsolutePath (text))
        return;

    fadeOut();

    const auto file = isOnTheWeb ? getLocalFileForDownload (juce::URL (text)) : juce::File (text);
    setImageFile (file);

    if (isOnTheWeb && ! file.existsAsFile())
    {
        awaitedFile = file;
        client->getImageAtUrl (text);
    }
}

void ImageBox::setImageFile (const juce::File& file)
{
    sourceImage = file.existsAsFile() ? juce::ImageFileFormat::loadFrom (file) : juce::Image();
    resized();
    repaint();
}

void ImageBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    for (const auto& reply : client->getResponses())
    {
        // An earlier picture can finish after the one that replaced it.
        if (reply.isDownload() && reply.getDownloadedFile() == awaitedFile)
            setImageFile (std::exchange (awaitedFile, juce::File()));

        client->removeResponse (reply);
    }

    repaint();
}

void ImageBox::fadeOut()
{
    if (fade)
        animator.animateComponent (this, getBounds().expanded (getWidth() / 10, getHeight() / 10), 0.0f, 2000, true, 0.0, 1.0);
}

bool ImageBox::isLoading() const
{
    return awaitedFile != juce::File() && (client->isBusy() || client->isDownloading());
}

void ImageBox::resized()
{
    displayImage = {};

    if (sourceImage.isNull() || getLocalBounds().isEmpty())
        return;

    const auto factor = (double) std::min (getWidth(), getHeight()) / std::min (sourceImage.getWidth(), sourceImage.getHeight());

    // Only what can be seen is scaled, or a very long, thin picture would take gigabytes.
    const auto visible = sourceImage.getClippedImage ((getLocalBounds().toDouble() / factor).getSmallestIntegerContainer());
    const auto scaled = [factor] (int pixels) { return std::max (1, (int) (pixels * factor + 1.0e-6)); };
    displayImage = visible.rescaled (scaled (visible.getWidth()), scaled (visible.getHeight()));
}

//==============================================================================
void ImageBox::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::panelColourId));
    showsDots = displayImage.isNull() && isLoading();

    if (displayImage.isValid())
        paintPicture (g);

    if (showsDots)
        paintLoadingDots (g);

    if (showFrame && getWidth() >= 8 && getHeight() >= 8)
        paintFrame (g);

    if (showVignette)
        paintVignette (g);

    shine.paint (g, *this);
}

void ImageBox::paintPicture (juce::Graphics& g)
{
    if (drawMode == tiled)
    {
        g.setTiledImageFill (displayImage, 0, 0, 1.0f);
        g.fillAll();
        return;
    }

    using Placement = juce::RectanglePlacement;
    g.drawImage (sourceImage, getLocalBounds().toFloat(), drawMode == stretched ? Placement::stretchToFit : Placement::fillDestination);
}

void ImageBox::paintLoadingDots (juce::Graphics& g)
{
    const auto step = juce::Time::getCurrentTime().getMilliseconds() / 334;

    g.setColour (findColour (StyleSheet::textColourId).withMultipliedBrightness (0.7f + 0.2f * (float) step / 3.0f));
    g.setFont (uiFont (20.0f));
    g.drawText (juce::String::repeatedString (".", 2 + step), 0, 0, getWidth(), 2 * getHeight() / 3, juce::Justification::centred);
}

void ImageBox::paintFrame (juce::Graphics& g)
{
    g.setGradientFill (getFrameGradient (*this));
    g.drawRect (getLocalBounds(), 2);
}

void ImageBox::paintVignette (juce::Graphics& g)
{
    const auto shade = findColour (StyleSheet::textColourId).withRotatedHue (0.5f).withBrightness (0.1f);
    const auto isStale = std::exchange (vignetteShade, shade) != shade;

    vignette.paint (g, getLocalBounds(), isStale, juce::Image::ARGB,
                    [&] (juce::Graphics& layer)
                    {
                        const auto area = getLocalBounds().toFloat();
                        layer.setGradientFill ({ shade.withAlpha (0.25f), area.getCentre(), shade.withAlpha (1.0f),
                                                 area.getRelativePoint (0.875f, 0.875f), true });
                        layer.fillAll();
                    });
}
} // namespace tessarel
