// The store: presets, audio clips, their packs and producers, and paying for them.

#include "style/MessageWindow.h"
#include "web/API_Adaptor.h"
#include "web/CurrentUser.h"
#include "web/HttpTransport.h"
#include "web/LocalFiles.h"
#include "web/ServiceRequest.h"

namespace tessarel
{
namespace
{
constexpr juce::int64 maxAudioBytes = 200'000'000;
constexpr juce::int64 maxThumbnailBytes = 20'000'000;
constexpr int clipInfoTimeoutMs = 3000;

/** What a preset's metadata holds that is no business of the service. */
juce::StringArray localMetadata()
{
    return { "state", "owned" };
}

bool isFileUpTo (const juce::File& file, juce::int64 maxBytes)
{
    return file.existsAsFile() && file.getSize() <= maxBytes;
}

/** The id of the user who would pay; says so when there is none. */
std::optional<int> findBuyer()
{
    if (const auto id = currentUser::id(); id != -1)
        return id;

    displayMessageWindow ("Not Logged In!");
    return {};
}

/** One path serves all pictures of a kind, so the id has to name the file. */
void downloadPictureById (API_Adaptor& client, juce::StringRef path, int id)
{
    client.addDownload (ServiceRequest (path).with ("id", id), getLocalFileForDownload (serviceUrl (path).getChildURL (juce::String (id))));
}
} // namespace

//==============================================================================
API_Adaptor::Response API_Adaptor::getPreset (const juce::String& productName, const juce::String& presetName, bool now)
{
    return makeAPICall (
        ServiceRequest (endpoint::getPreset).with ("preset_name", presetName).with ("product_name", productName).withIdentity(), now);
}

API_Adaptor::Response API_Adaptor::getPreset (int presetId, bool now)
{
    return makeAPICall (ServiceRequest (endpoint::getPreset).with ("preset_id", presetId).withIdentity(), now);
}

void API_Adaptor::checkOnlineForPresets (const juce::String& productName)
{
    addRequest (ServiceRequest (endpoint::getPresets).with ("product_name", withoutProductPrefix (productName)).with ("page", 1), API_CALL);
}

void API_Adaptor::searchForPresets (const juce::String& productName, const juce::ValueTree& query)
{
    addRequest (ServiceRequest (endpoint::getPresets)
                    .with ("product_name", productName)
                    .with ("user_email", currentUser::email())
                    .withProperties (query),
                API_CALL);
}

API_Adaptor::Response API_Adaptor::uploadPreset (const juce::ValueTree& meta, const juce::File& presetFile, bool now)
{
    const int assetId = meta.getChildWithName ("asset").getProperty ("id", -1);

    return makeAPICall (ServiceRequest (endpoint::uploadPreset)
                            .withProperties (meta, localMetadata())
                            .withIf (assetId != -1, "asset_id", assetId)
                            .withCopyOfFile ("preset_file", presetFile, "txt")
                            .with ("user_email", currentUser::email()),
                        now);
}

API_Adaptor::Response API_Adaptor::updatePreset (int presetId, const juce::ValueTree& meta, bool now)
{
    return makeAPICall (
        ServiceRequest (endpoint::updatePreset).with ("preset_id", presetId).withIdentity().withProperties (meta, localMetadata()), now);
}

void API_Adaptor::addPresetToPack (int presetId, int packId)
{
    http::post (ServiceRequest (endpoint::addPresetToPack).with ("preset_id", presetId).with ("pack_id", packId), 4000);
}

void API_Adaptor::setPresetPurchased (int assetId)
{
    addRequest (ServiceRequest (endpoint::setPresetPurchased).with ("user_id", currentUser::id()).with ("id", assetId), API_CALL);
}

void API_Adaptor::downloadPreset (const juce::String& presetName, const juce::String& productName, const juce::String& packName)
{
    const auto name = toProperName (presetName);
    const auto product = withoutProductPrefix (productName);

    addDownload (ServiceRequest (endpoint::downloadPreset).with ("preset_name", name).with ("product_name", product),
                 getPresetLocation (product, packName, name));
}

API_Adaptor::Response API_Adaptor::getPackList (const juce::String& productName, bool now)
{
    return makeAPICall (ServiceRequest (endpoint::listPresetPacks).with ("product", withoutProductPrefix (productName)), now);
}

void API_Adaptor::getPresetPackInfo (int packId)
{
    addRequest (ServiceRequest (endpoint::getPresetPack).with ("id", packId), API_CALL);
}

void API_Adaptor::getPresetPackInfo (const juce::String& productName, const juce::String& packName)
{
    addRequest (ServiceRequest (endpoint::getPresetPack).with ("product_name", productName).with ("pack_name", packName), API_CALL);
}

void API_Adaptor::getPackImage (int packId)
{
    downloadPictureById (*this, endpoint::getPackImage, packId);
}

//==============================================================================
API_Adaptor::Response API_Adaptor::getClipInfo (int clipId, bool now, bool owned)
{
    if (clipId < 1)
        return {};

    const juce::URL url = ServiceRequest (endpoint::getAudioInfo)
                              .with ("id", clipId)
                              .withIf (owned, "owned", "1")
                              .withUnlessEmpty ("email", currentUser::email());

    return now ? saveResponse (url, http::post (url, clipInfoTimeoutMs)) : makeAPICall (url, false);
}

juce::ValueTree API_Adaptor::getClipInfoForFilename (const juce::String& fileName, bool now, const juce::String& packName)
{
    if (fileName.isEmpty())
        return {};

    constexpr auto keptCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_:/=+- .";

    const juce::URL url = ServiceRequest (endpoint::getAudioInfo)
                              .withUnlessEmpty ("pack", packName)
                              .withIf (currentUser::has ("email"), "email", currentUser::email())
                              .with ("filename", fileName.retainCharacters (keptCharacters));
    if (! now)
    {
        addRequest (url, API_CALL);
        return {};
    }

    const auto response = saveResponse (url, http::post (url, clipInfoTimeoutMs));
    sendChangeMessage();
    return response.tree;
}

void API_Adaptor::getAudioPackInfo (int packId)
{
    addRequest (ServiceRequest (endpoint::getAudioPack).with ("id", packId), API_CALL);
}

void API_Adaptor::getAudioPackInfo (const juce::String& packName)
{
    addRequest (ServiceRequest (endpoint::getAudioPack).with ("name", packName), API_CALL);
}

juce::ValueTree API_Adaptor::getProducerInfo (int producerId, bool now)
{
    return askForTree (ServiceRequest (endpoint::getProducerInfo).with ("id", producerId), now, 3000, "producerData");
}

void API_Adaptor::getProducerImage (int producerId)
{
    downloadPictureById (*this, endpoint::getProducerImage, producerId);
}

void API_Adaptor::getCustomerPurchases()
{
    addRequest (ServiceRequest (endpoint::getPurchases).with ("email", currentUser::email()), API_CALL);
}

void API_Adaptor::setClipPurchased (int clipId)
{
    addRequest (ServiceRequest (endpoint::setAudioOwned).with ("email", currentUser::email()).with ("clip_id", clipId), API_CALL);
}

juce::ValueTree API_Adaptor::uploadAudio (const juce::File& audioFile, const juce::String& packName, bool now)
{
    const auto userId = currentUser::id();

    if (userId == -1 || ! isFileUpTo (audioFile, maxAudioBytes))
        return {};

    const http::Request request = ServiceRequest (endpoint::uploadAudio)
                                      .with ("user_id", userId)
                                      .with ("title", toProperName (audioFile.getFileNameWithoutExtension()))
                                      .withUnlessEmpty ("pack", packName)
                                      .withFile ("audio_file", audioFile, "audio/wav");
    if (now)
        return saveResponse (request.url, http::post (request, 40000)).tree;

    addRequest (request, UPLOAD);
    return {};
}

void API_Adaptor::uploadAudioThumb (int clipId, const juce::File& picture, bool now)
{
    if (! isFileUpTo (picture, maxThumbnailBytes))
        return;

    const http::Request request =
        ServiceRequest (endpoint::setAudioThumbnail).with ("id", clipId).withFile ("thumb_file", picture, "image/png");

    if (now)
        http::post (request, 20000);
    else
        addRequest (request, UPLOAD);
}

void API_Adaptor::downloadAudio (const juce::String& fileName, const juce::String& packName)
{
    if (fileName.isEmpty())
        return;

    downloadLinkedAudio (ServiceRequest (endpoint::getAudioInfo)
                             .withUnlessEmpty ("pack", packName)
                             .with ("file", fileName)
                             .withUnlessEmpty ("email", currentUser::email()),
                         20000);
}

void API_Adaptor::downloadAudio (int clipId, const juce::String& packName, bool owned)
{
    if (clipId == -1)
        return;

    downloadLinkedAudio (ServiceRequest (endpoint::getAudioInfo)
                             .with ("id", clipId)
                             .withIf (currentUser::has ("email"), "email", currentUser::email())
                             .withUnlessEmpty ("pack", packName)
                             .withIf (owned, "owned", "1"),
                         10000);
}

void API_Adaptor::downloadLinkedAudio (const juce::URL& infoUrl, int timeoutMs)
{
    const auto info = askForTree (infoUrl, true, timeoutMs, "resp");
    download (juce::URL (info.getProperty ("download_link", info["preview_link"]).toString()));
}

//==============================================================================
bool API_Adaptor::purchase_preset (int presetId)
{
    return purchase (endpoint::purchasePreset, "preset_id", presetId, AlreadyOwned::succeeds);
}

bool API_Adaptor::purchasePresetPack (int packId)
{
    return purchase (endpoint::purchasePresetPack, "pack_id", packId, AlreadyOwned::fails);
}

bool API_Adaptor::purchaseAudioPack (int packId)
{
    return purchase (endpoint::purchaseAudioPack, "pack_id", packId, AlreadyOwned::succeeds);
}

void API_Adaptor::purchaseAudioClip (int clipId)
{
    if (clipId == -1)
        return;

    if (const auto buyer = findBuyer())
        addRequest (ServiceRequest (endpoint::purchaseClip).with ("user_id", *buyer).with ("clip_id", clipId), API_CALL);
}

bool API_Adaptor::purchase (juce::StringRef path, const juce::String& itemField, int itemId, AlreadyOwned alreadyOwned)
{
    const auto buyer = findBuyer();

    if (! buyer)
        return false;

    const juce::URL url = ServiceRequest (path).with ("user_id", *buyer).with (itemField, itemId);
    const auto reply = saveResponse (url, http::post (url, 20000)).tree;

    if (reply.hasProperty ("balance"))
    {
        currentUser::set ("balance", (double) reply["balance"]);
        displayMessageWindow ("Purchase Complete!");
        sendChangeMessage();
        return true;
    }

    const auto error = reply.getProperty ("error_message", "Purchase Failed!").toString();

    if (error == "Already Owned" && alreadyOwned == AlreadyOwned::succeeds)
        return true;

    displayMessageWindow (error);
    return false;
}
} // namespace tessarel
