#include "browser/PackItem.h"

#include "browser/Records.h"
#include "core/MySharedData.h"
#include "library/LibraryManager.h"
#include "library/PresetFolders.h"
#include "style/StyleSheet.h"
#include "ui/Shine.h"
#include "web/ServiceRequest.h"

namespace tessarel
{
namespace
{
constexpr int progressPollMs = 100, artPollMs = 500;
}

PackItem::PackItem (juce::String productName) : library (*sharedData->getLibrary()), product (std::move (productName))
{
    const auto& style = StyleSheet::getDefault();

    viewButton.setTooltip ("Explore");
    viewButton.setImages (&style.listIcon, nullptr, nullptr, nullptr, &style.listOnIcon);
    viewButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    viewButton.setColour (juce::TextButton::buttonColourId, juce::Colours::darkgoldenrod);
    viewButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::gold);
    viewButton.setColour (StyleSheet::outlineColourId, juce::Colours::gold);
    viewButton.onClick = [this] { viewPackItems(); };
    addChildComponent (viewButton);

    downloadButton.setTooltip ("Download");
    downloadButton.setImages (&style.downloadIcon, nullptr, nullptr, nullptr, &style.crossIcon);
    downloadButton.onClick = [this] { toggleDownload(); };
    addChildComponent (downloadButton);
}

PackItem::~PackItem() = default;

void PackItem::setItem (const juce::ValueTree& pack, int numEntriesFound)
{
    if (std::exchange (numEntries, numEntriesFound) != numEntriesFound)
        repaint();

    if (pack == item)
        return;

    item = pack;
    setName (nameOfPack (item));
    setTitle (getName());
    art.setPack (item, product);
    refreshUI();
}

void PackItem::setFocused (bool shouldBeFocused)
{
    isFocused = shouldBeFocused;
    resized();
    repaint();
}

void PackItem::refreshUI()
{
    const auto isArtPending = art.poll(), downloading = isDownloading();

    if (downloading || isArtPending)
        startTimer (downloading ? progressPollMs : artPollMs);
    else
        stopTimer();

    downloadButton.setToggleState (downloading, juce::dontSendNotification);
    resized();
    repaint();
}

bool PackItem::isDownloading() const
{
    return storeIdOf (item) != -1 && library.isDownloadingPack (storeIdOf (item));
}

bool PackItem::isAllOrUser() const
{
    return getName() == allPack || getName() == userPack;
}

//==============================================================================
void PackItem::viewPackItems()
{
    if (const auto id = storeIdOf (item); id != -1 && hasService())
        isAudioPack (item) ? library.api->viewPack (id, 1) : library.api->viewPresetPackItems (id);
}

void PackItem::toggleDownload()
{
    if (isDownloading())
        library.cancelPackDownload();
    else
        library.downloadPack (item["plugin"], item["id"]);

    refreshUI();
}

bool PackItem::isInterestedInFileDrag (const juce::StringArray&)
{
    return sharedData->isUserAdmin();
}

void PackItem::filesDropped (const juce::StringArray& files, int, int)
{
    const auto isPicture = std::ranges::any_of (std::array { "png", "jpeg", "jpg" }, [&] (auto* end) { return files[0].endsWith (end); });

    if (! isPicture || ! sharedData->isUserAdmin())
        return;

    auto& client = *library.api;
    const int id = item["id"];

    client.addRequest (ServiceRequest (isAudioPack (item) ? endpoint::updateAudioPack : endpoint::updatePresetPack)
                           .with ("id", id)
                           .withFile ("pack_image", juce::File (files[0]), "image"),
                       API_Adaptor::API_CALL);

    // The pack's new record brings the link to the new art.
    isAudioPack (item) ? client.getAudioPackInfo (id) : client.getPresetPackInfo (id);
}

//==============================================================================
void PackItem::resized()
{
    const auto downloading = isDownloading(), hasButtons = isFocused && ! isAllOrUser();
    const auto side = std::min (getWidth() / 6, 30), middle = getWidth() / 2, y = getHeight() - side - 4;

    viewButton.setBounds (middle - side - 2, y, side, side);
    viewButton.setVisible (hasButtons && ! downloading);
    downloadButton.setBounds (downloading ? juce::Rectangle (middle - 10, y, 20, 20) : juce::Rectangle (middle + 2, y, side, side));
    downloadButton.setVisible (hasButtons);
}

void PackItem::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto square = getLocalBounds().withSizeKeepingCentre (w, w);

    if (isAllOrUser() || art.getImage().isNull())
        paintPlaceholder (g);

    g.setColour (juce::Colours::black.withAlpha (isFocused ? 0.9f : 0.66f));
    g.drawImage (art.getImage(), square.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (20.0f).boldened());
    g.drawFittedText (getName(), getLocalBounds(), juce::Justification::centred, 1);

    if (const int inStore = item["preset_count"]; ! isAllOrUser())
    {
        g.setFont (uiFont (14.0f));
        g.drawText (juce::String (inStore != 0 ? inStore : numEntries) + " presets", 4, square.getY() + 4, w / 2, 10,
                    juce::Justification::left);
    }

    if (isDownloading())
        paintProgress (g);

    paintShine (g, this);

    if (downloadButton.isVisible())
    {
        const auto top = downloadButton.getY() - 10;
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::transparentBlack, (float) top,
                                                           juce::Colours::black.withAlpha (0.66f), (float) top + 20.0f));
        g.fillRect (0, top, w, h - top);
    }
}

void PackItem::paintPlaceholder (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto panel = findColour (StyleSheet::panelColourId);

    g.setGradientFill ({ panel.withAlpha (0.8f), area.getCentre(), panel.withAlpha (0.4f), area.getBottomRight(), true });
    g.fillAll();

    if (isAllOrUser())
        return;

    const auto& style = StyleSheet::getDefault();
    const auto& icon = (art.isLocalPack() ? style.folderIcon : style.globeIcon).getPath();
    const auto side = 0.45f * std::min (area.getWidth(), area.getHeight());

    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.15f));
    g.strokePath (icon, juce::PathStrokeType (1.2f), icon.getTransformToScaleToFit (area.withSizeKeepingCentre (side, side), true));
}

void PackItem::paintProgress (juce::Graphics& g)
{
    const auto ink = findColour (StyleSheet::textColourId);
    const auto progress = library.getPackDLProgress();
    const auto frame = getLocalBounds().reduced (10, 0).withY (getHeight() / 2 + 10).withHeight (15).toFloat();

    g.fillAll (findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.85f));
    g.setColour (ink);
    g.setFont (uiFont (14.0f).italicised());
    g.drawText ("downloading", getLocalBounds(), juce::Justification::centred);

    g.setColour (ink.withBrightness (0.3f + 0.6f * progress));
    g.drawRect (frame, 1.5f);
    g.fillRect (frame.withWidth (progress * frame.getWidth()).reduced (3.0f));
}
} // namespace tessarel
