#include "core/InternalPlugin.h"
#include "library/PresetFolders.h"
#include "style/MessageWindow.h"
#include "support/AtomicFile.h"
#include "support/Folders.h"
#include "web/LocalFiles.h"

// What a processor does with the replies to its own requests to the web service.

namespace tessarel
{
namespace
{
const juce::Identifier idKey ("id"), errorKey ("error_message");

/** A download lands where the index thought it belonged; the file itself knows better. */
juce::File moveIntoItsPack (const juce::File& file, const juce::String& product)
{
    const auto pack = readPresetFile (file)["pack"].toString();
    const auto target = getPresetLocation (product, pack, file.getFileNameWithoutExtension());

    if (pack.isEmpty() || target == juce::File() || target == file)
        return file;

    return target.getParentDirectory().createDirectory() && renameOver (file, target) ? target : file;
}

void reportUpload (const API_Adaptor::Response& reply)
{
    if (reply.tree.hasProperty (errorKey))
        displayMessageWindow ("Upload Failed: " + reply.tree[errorKey].toString());
    else
        displayMessageWindow (reply.answered ? "Preset Saved" : "Upload Failed");
}
} // namespace

void InternalPlugin::APIAdaptorFinished()
{
    const auto replies = apiAdaptor->getResponses();

    for (const auto& reply : replies | std::views::reverse)
    {
        apiAdaptor->removeResponse (reply);

        if (reply.isFrom (endpoint::updatePreset) || reply.isFrom (endpoint::uploadPreset))
            reportUpload (reply);

        if (reply.isDownload())
            handleDownload (reply);
        else if (reply.answered && ! reply.tree.hasProperty (errorKey))
            handleReply (reply);
    }
}

void InternalPlugin::handleReply (const API_Adaptor::Response& reply)
{
    const auto& tree = reply.tree;

    if (reply.isFrom (endpoint::getUserInfo))
    {
        // The user who was asked about may have signed out since.
        const auto askedId = parameterOf (reply.url, "user_id");

        if (tree.hasProperty ("email") && (askedId.isEmpty() || askedId.getIntValue() == sharedData->getUserId()))
            sharedData->update_FW_UserData (tree);
    }
    else if (reply.isFrom (endpoint::updatePreset) || reply.isFrom (endpoint::uploadPreset))
    {
        updateLibraryMeta (tree.getChild (0), true);
    }
    else if (reply.isFrom (endpoint::getPreset))
    {
        handlePresetRecord (reply);
    }
    else if (reply.isFrom (endpoint::getPresetPack))
    {
        storePackRecord (tree);
        APIResponseReceived (reply);
    }
    else if (reply.isFrom (endpoint::getAudioInfo))
    {
        replaceAssetRecord (tree);
        APIResponseReceived (reply);
    }
    else if (reply.isFrom (endpoint::purchasePreset) || reply.isFrom (endpoint::purchaseClip))
    {
        handlePurchase (reply);
        APIResponseReceived (reply);
    }
}

void InternalPlugin::handlePresetRecord (const API_Adaptor::Response& reply)
{
    if (const auto record = reply.tree.getChild (0); record.isValid())
    {
        updateLibraryMeta (record, true);
        APIResponseReceived (reply);
        return;
    }

    // The store has no preset of that id, but may have one of this name.
    const juce::ScopedLock lock (storeLock);

    if (meta.hasProperty (idKey) && parameterOf (reply.url, "preset_id") == juce::String ((int) meta[idKey]))
    {
        meta.removeProperty (idKey, nullptr);
        refreshPresetMeta (false);
    }
}

void InternalPlugin::storePackRecord (const juce::ValueTree& record)
{
    const auto name = record["name"].toString();

    if (name.isEmpty())
        return;

    const juce::ScopedLock lock (storeLock);
    auto pack = packsTree.getOrCreateChildWithName (name, nullptr);

    if ((int) record.getProperty (idKey, -1) == -1)
        pack.setProperty (idKey, -1, nullptr);
    else
        pack.copyPropertiesAndChildrenFrom (record, nullptr);
}

void InternalPlugin::handlePurchase (const API_Adaptor::Response& reply)
{
    const auto& tree = reply.tree;

    if (tree.hasProperty ("clip_id") && (int) tree["clip_id"] == getAssetId())
        setAssetOwned (true);

    if (! tree.hasProperty ("balance"))
        return;

    sharedData->setUserBalance (tree["balance"]);

    if (reply.isFrom (endpoint::purchasePreset))
        setPresetOwned (true);
}

void InternalPlugin::handleDownload (const API_Adaptor::Response& reply)
{
    if (const auto file = reply.getDownloadedFile(); file.hasFileExtension (presetExtension) && file.isAChildOf (presetDir()))
    {
        addPreset (moveIntoItsPack (file, getName()));
        sendChangeMessage();

        const auto isAwaited = [&]
        {
            const juce::ScopedLock lock (storeLock);
            return pendingPresetName.equalsIgnoreCase (presetNameOf (file));
        };

        // Its version is not checked, or a file without one would be fetched for ever.
        if (isAwaited())
            applyPreset (loadPresetXml (getPresetFile (presetNameOf (file))));
    }

    APIFileReceived (reply);
}
} // namespace tessarel
