#include "account/UserImageBox.h"

#include "style/StyleSheet.h"
#include "support/AtomicFile.h"
#include "support/Folders.h"
#include "ui/Bevel.h"
#include "web/CurrentUser.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr int uploadedSide = 80;
}

UserImageBox::UserImageBox()
{
    client.addChangeListener (this);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setRepaintsOnMouseActivity (true);
}

juce::File UserImageBox::getProfileImageFile()
{
    return settingsDir().getChildFile ("Profile Image.jpeg");
}

void UserImageBox::setUserToDisplay (int userId)
{
    if (userId == request.getUserId())
        return;

    picture = {};
    downloadedFile = juce::File();
    request.ask (userId);
    repaint();
}

void UserImageBox::fetch (const juce::String& link)
{
    downloadedFile = getLocalFileForDownload (juce::URL (link));

    if (! show (downloadedFile))
        client.download (juce::URL (link));
}

void UserImageBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    for (const auto& reply : client.getResponses())
    {
        client.removeResponse (reply);

        if (reply.getDownloadedFile() == downloadedFile)
            show (downloadedFile);
    }
}

bool UserImageBox::show (const juce::File& file)
{
    const auto image = file.existsAsFile() ? juce::ImageFileFormat::loadFrom (file) : juce::Image();

    if (image.isNull())
        return false;

    picture = image;
    repaint();
    return true;
}

//==============================================================================
void UserImageBox::mouseDown (const juce::MouseEvent&)
{
    using Browser = juce::FileBrowserComponent;

    if ((int) currentUser::get ("userId") != request.getUserId())
        return;

    chooser = std::make_unique<juce::FileChooser> ("Set Profile Image", juce::File(), "*.jpg, *.jpeg, *.png");
    // A folder chosen here shows nothing and sends nothing, since only a picture is taken.
    chooser->launchAsync (Browser::openMode | Browser::canSelectFiles | Browser::canSelectDirectories,
                          [this] (const juce::FileChooser& finished) { setImage (finished.getResult()); });
}

void UserImageBox::setImage (const juce::File& file)
{
    if (juce::ImageFileFormat::findImageFormatForFileExtension (file) == nullptr || ! show (file))
        return;

    const auto side = std::min (picture.getWidth(), picture.getHeight());
    picture = picture.getClippedImage (picture.getBounds().withSizeKeepingCentre (side, side)).rescaled (uploadedSide, uploadedSide);

    if (! writeProfileImage())
        return;

    // The new picture may come back under the link of the old one.
    if (const auto stale = std::exchange (downloadedFile, juce::File()); stale.hasFileExtension ("jpg;jpeg;png") && stale != file)
        stale.deleteFile();

    client.uploadProfileImage (getProfileImageFile());
}

bool UserImageBox::writeProfileImage() const
{
    juce::MemoryOutputStream jpeg;
    return juce::JPEGImageFormat().writeImageToStream (picture, jpeg)
           && replaceFile (getProfileImageFile(), jpeg.getData(), jpeg.getDataSize());
}

void UserImageBox::paint (juce::Graphics& g)
{
    const auto showsUser = request.getUserId() != -1;
    g.fillAll (showsUser && picture.isNull() ? juce::Colours::darkgrey : juce::Colours::black.withAlpha (0.7f));

    if (showsUser)
    {
        g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
    }
    else
    {
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.setFont (uiFont (13.0f));
        g.drawText ("add image", getLocalBounds(), juce::Justification::centred);
    }

    if (getWidth() >= 8 && getHeight() >= 8)
    {
        g.setGradientFill (getFrameGradient (*this));
        g.drawRect (getLocalBounds(), 2);
    }
}
} // namespace tessarel
