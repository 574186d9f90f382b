#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/FrameClock.h"
#include "ui/Shine.h"

namespace tessarel
{
class API_Adaptor;

/** Shows one picture, from a file or from a web address by way of the download cache. It takes no clicks. Message thread. */
class ImageBox : public ColorShiftingComponent,
                 private juce::ChangeListener
{
public:
    enum DrawMode
    {
        cropToFill = 0,
        tiled = 1, ///< Scaled until its shorter side matches the box's, and repeated.
        stretched = 3
    };

    ImageBox();
    ~ImageBox() override;

    /** A web address or an absolute path. The empty text clears the picture; the current text does nothing. */
    void setImageURL (const juce::String&);
    void setImageFile (const juce::File&);

    /** Makes a change of picture fade the box out. It stays hidden until its owner shows it again. */
    void setFade (bool shouldFade) { fade = shouldFade; }

    /** For the owner's record: downloads go where the cache keeps them. */
    void setSavedir (const juce::File& folder) { saveDir = folder; }

    const juce::Image& getImage() const noexcept { return sourceImage; }

    void paint (juce::Graphics&) override;
    void resized() override;

    bool showFrame = false, showVignette = false;
    DrawMode drawMode = tiled;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void fadeOut();
    bool isLoading() const;

    void paintPicture (juce::Graphics&);
    void paintLoadingDots (juce::Graphics&);
    void paintFrame (juce::Graphics&);
    void paintVignette (juce::Graphics&);

    std::unique_ptr<API_Adaptor> client;
    juce::String imageUrl;
    juce::File awaitedFile, saveDir;
    juce::Image sourceImage { juce::Image::ARGB, 400, 80, true }, displayImage;
    bool fade = false, showsDots = false;
    juce::ComponentAnimator animator;
    FrameClock dotsClock;

    // Both cover the whole box, and seldom change.
    CachedLayer vignette;
    juce::Colour vignetteShade;
    CachedShine shine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageBox)
};
} // namespace tessarel
