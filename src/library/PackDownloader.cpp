#include "library/PackDownloader.h"

namespace tessarel
{
namespace
{
constexpr int maxPendingDownloads = 10;
constexpr int pollMs = 100;
} // namespace

PackDownloader::PackDownloader (juce::ChangeBroadcaster& library) : Thread ("Pack Downloader"), manager (library)
{
    api.addChangeListener (this);
}

PackDownloader::~PackDownloader()
{
    cancel();
}

void PackDownloader::start (juce::ValueTree packToFetch)
{
    cancel();

    pack = std::move (packToFetch);
    activePackId = pack["id"];
    progress = 0;
    isActive = true;
    startThread();
}

void PackDownloader::cancel()
{
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);

    api.reset();
    api.cancelDownload();
    isActive = false;
}

void PackDownloader::run()
{
    const auto presets = pack.getChildWithName ("presets");

    for (int i = 0; i < presets.getNumChildren() && waitUntilPendingIsAtMost (maxPendingDownloads); ++i)
    {
        progress = (float) i / (float) presets.getNumChildren();
        requestPreset (presets.getChild (i)["name"]);
    }

    if (waitUntilPendingIsAtMost (0))
    {
        isActive = false;
        manager.sendChangeMessage();
    }
}

void PackDownloader::requestPreset (const juce::String& name)
{
    const auto product = pack["plugin"].toString();
    const auto record = api.getPreset (product, name, true).tree.getChild (0);

    if (! record.isValid() || (int) record["pack_id"] != activePackId)
        return;

    api.downloadPreset (name, product, record["pack"]);
    api.downloadAudio (record.getProperty ("asset_id", -1), {}, false);
}

bool PackDownloader::waitUntilPendingIsAtMost (int count)
{
    while (! threadShouldExit() && api.getNumDownloads() > count)
        wait (pollMs);

    return ! threadShouldExit();
}

void PackDownloader::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A sample bank's audio has a preset of the same name in the sample player's catalogue.
    const juce::String sampleBankSuffix ("_sample.flac");

    for (const auto& reply : api.getResponses())
    {
        if (const auto fileName = reply.getDownloadedFile().getFileName(); fileName.endsWith (sampleBankSuffix))
            api.downloadPreset (fileName.dropLastCharacters (sampleBankSuffix.length()), "SFZ", "User");

        api.removeResponse (reply);
    }
}
} // namespace tessarel
