#pragma once

#include "web/Endpoints.h"
#include "web/HttpTransport.h"
#include "web/SearchParameters.h"
#include "web/ServiceSettings.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <deque>

namespace tessarel
{
class DownloadPool;

/** A client of the maker's web service. Whoever needs the service owns one.

    Queued requests are sent one at a time by the client's worker thread. Each reply is kept for a few seconds and
    announced by a change message, on which the owner walks getResponses() and removes what it has handled.

    An operation with a `now` argument blocks its caller when that is true, and so does one marked "Blocks". Asking the
    calling juce::Thread to exit cancels the call. A failed connection always reads as an empty reply.

    Any thread but the audio thread may use a client. It has no thread and no timer until its first request.
*/
class API_Adaptor : public juce::ChangeBroadcaster,
                    public juce::Thread,
                    private juce::Timer
{
public:
    enum RequestType
    {
        API_CALL = 1,
        DOWNLOAD = 3,
        UPLOAD = 4
    };

    struct API_Request
    {
        juce::URL url;
        RequestType type = API_CALL;
        juce::File file;                   ///< The target of a download.
        std::vector<http::Upload> uploads; ///< The files sent with a post.
    };

    struct Response
    {
        int status = 0;
        juce::String text; ///< For a finished download, the local file's path.
        juce::Image image;
        juce::ValueTree tree { "response" }; ///< The JSON of the text. Shared with other readers: copy it to change it.
        juce::uint32 time = 0;               ///< The millisecond counter when the reply arrived.
        juce::URL url;                       ///< The request; for a finished download, the local file.
        bool answered = false;               ///< False when there was no connection, or what came back was not JSON.

        bool isFrom (juce::StringRef path) const { return isEndpoint (url, path); }
        bool isDownload() const { return url.isLocalFile(); }
        juce::File getDownloadedFile() const { return isDownload() ? juce::File (text) : juce::File(); }
    };

    API_Adaptor();
    ~API_Adaptor() override;

    //==============================================================================
    /** Makes every client read the signed-in user from this tree. Whoever changes the tree holds getUserDataLock(). */
    static void setUserData (juce::ValueTree userData);
    static juce::CriticalSection& getUserDataLock();

    //==============================================================================
    /** Posts the request, stores the reply and broadcasts. A queued call returns an empty Response. */
    Response makeAPICall (const http::Request&, bool now);

    /** Blocks. The reply is neither stored nor broadcast. */
    static Response staticAPICall (const juce::URL&);

    /** Queues a request, unless one with the same URL and parameters is waiting. */
    void addRequest (const http::Request&, RequestType, const juce::File& file = {});
    int getNumRequests() const;

    /** True while a request is queued or being sent. Downloads that have started are not counted. */
    bool isBusy() const;

    /** Drops the stored replies and the queued requests. */
    void reset();

    //==============================================================================
    /** Stores a reply in place of any older one from the same path, and returns it. Does not broadcast. */
    Response saveResponse (const juce::URL&, const juce::String& text);

    /** The stored replies, oldest first. */
    std::vector<Response> getResponses() const;
    int getNumResponses() const;
    Response getMostRecentResponseOfType (const juce::URL&) const;

    /** The tree of the newest reply that is still fresh; invalid when there is none. */
    juce::ValueTree getLastTree();

    void removeResponse (const Response&);
    void removeOldResponses (juce::uint32 nowMs = juce::Time::getMillisecondCounter());
    void clearAllResponses();

    //==============================================================================
    /** Fetches a link into getLocalFileForDownload(). Of the files that exist, only presets are fetched again. */
    void download (const juce::URL&);
    void addDownload (const juce::URL&, const juce::File& target);
    void getImage (const juce::URL&);

    /** Like download(), but first abandons the call in flight. */
    void getImageAtUrl (const juce::String& url);
    static bool check_image_downloaded (const juce::URL&);

    /** True from the request for a download until its end. No file stands for any download, here and below. */
    bool isDownloading (const juce::File& target = {}) const;
    void cancelDownload (const juce::File& target = {});
    int getNumDownloads() const;

    std::atomic<bool> uploading { false };
    std::atomic<int> downloadProgress { 0 }; ///< Percent, of the download that reported last.

    //==============================================================================
    // Reports. Each is sent at most once in a process.
    void sendCrashLog();
    void pingUsageStats (const juce::String& productName, float version);

    //==============================================================================
    // Accounts
    juce::ValueTree customer_Login (const juce::String& email, const juce::String& password);    ///< Blocks.
    juce::ValueTree loginWithGoogle (const juce::String& code, const juce::String& redirectUri); ///< Blocks.

    /** Blocks. */
    juce::ValueTree customerRegistration (const juce::String& email, const juce::String& userName, const juce::String& password);

    juce::ValueTree getUserInfo (int userId, bool now);
    juce::ValueTree getUserInfo (const juce::String& email, bool now);
    juce::ValueTree getUserInfo_FromOrva (const juce::String& orvaId, const juce::String& email, bool now);
    void setUserInfo (const juce::ValueTree& info); ///< Blocks.
    void getUserImage (int userId);
    void uploadProfileImage (const juce::File& image);                                ///< Blocks, and shows the outcome.
    static void sendEmail (const juce::String& subject, const juce::String& message); ///< Blocks.

    //==============================================================================
    // The preset store
    Response getPreset (const juce::String& productName, const juce::String& presetName, bool now);
    Response getPreset (int presetId, bool now);
    void checkOnlineForPresets (const juce::String& productName);
    void searchForPresets (const juce::String& productName, const juce::ValueTree& query);
    Response uploadPreset (const juce::ValueTree& meta, const juce::File& presetFile, bool now);
    Response updatePreset (int presetId, const juce::ValueTree& meta, bool now);
    void addPresetToPack (int presetId, int packId); ///< Blocks.
    void setPresetPurchased (int assetId);
    bool purchase_preset (int presetId);  ///< Blocks, and shows the outcome.
    bool purchasePresetPack (int packId); ///< Blocks, and shows the outcome.

    /** Fetches a preset into its pack's folder. Does nothing unless all three are plain names; the pack may be empty. */
    void downloadPreset (const juce::String& presetName, const juce::String& productName, const juce::String& packName);

    Response getPackList (const juce::String& productName, bool now);
    void getPresetPackInfo (int packId);
    void getPresetPackInfo (const juce::String& productName, const juce::String& packName);
    void getPackImage (int packId);

    //==============================================================================
    // The audio store
    Response getClipInfo (int clipId, bool now, bool owned);
    juce::ValueTree getClipInfoForFilename (const juce::String& fileName, bool now, const juce::String& packName);
    void getAudioPackInfo (int packId);
    void getAudioPackInfo (const juce::String& packName);
    juce::ValueTree getProducerInfo (int producerId, bool now);
    void getProducerImage (int producerId);
    void getCustomerPurchases();
    void setClipPurchased (int clipId);
    void purchaseAudioClip (int clipId);
    bool purchaseAudioPack (int packId); ///< Blocks, and shows the outcome.
    juce::ValueTree uploadAudio (const juce::File& audioFile, const juce::String& packName, bool now);
    void uploadAudioThumb (int clipId, const juce::File& picture, bool now);

    /** These block while they ask for the clip's link, then queue its download. */
    void downloadAudio (const juce::String& fileName, const juce::String& packName);
    void downloadAudio (int clipId, const juce::String& packName, bool owned);

    //==============================================================================
    // Store searches, all queued. Each first makes its record the search in force, less artistId and assetType.
    void refreshSearch (const SearchParameters&, bool clear);
    void searchForPresets (const SearchParameters&);
    void searchPresetPacks (const SearchParameters&);
    void searchAudio (const SearchParameters&);
    void searchPacks (const SearchParameters&);

    void nextPageOfSearchResults();
    void viewPresetPackItems (int packId);
    void viewPack (int packId, int page);

    SearchParameters getSearchParameters() const;

    /** Changes the search in force, under its lock. */
    void editSearchParameters (const std::function<void (SearchParameters&)>& edit);

    //==============================================================================
    // Offers and updates
    juce::ValueTree get_PluginAPI_Ad(); ///< Blocks, then queues the download of the offer's picture.
    void getAllCurrentVersions();

protected:
    /** Message thread, when the worker has ended: starts it on the next request, and drops old replies. */
    virtual void threadComplete();

private:
    enum class AlreadyOwned
    {
        succeeds,
        fails
    };

    /** Lets a posted message find out, from another thread, whether the client is still there. */
    struct Lifeline
    {
        juce::CriticalSection lock;
        API_Adaptor* client = nullptr;
    };

    void run() override;
    void timerCallback() override;

    std::optional<API_Request> takeNextPost();
    void uploadCrashLog (const API_Request&);
    void store (const Response&);
    void storeSearch (const SearchParameters&);
    void openPack (int packId, SearchType);
    void downloadLinkedAudio (const juce::URL& infoUrl, int timeoutMs);
    juce::ValueTree askForTree (const juce::URL&, bool now, int timeoutMs, const juce::Identifier& type);
    bool purchase (juce::StringRef path, const juce::String& itemField, int itemId, AlreadyOwned);

    juce::CriticalSection searchLock, requestLock, responseLock;
    SearchParameters searchParams;
    std::deque<API_Request> requests;
    std::optional<juce::URL> postBeingSent; ///< Taken from the queue and not yet answered; under requestLock.
    std::vector<Response> responses;
    std::unique_ptr<DownloadPool> downloads;
    std::shared_ptr<Lifeline> lifeline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (API_Adaptor)
};

/** A client for requests whose replies nobody waits for: it deletes itself when its work is done. */
class API_Adaptor_Deleting final : public API_Adaptor,
                                   private juce::DeletedAtShutdown
{
private:
    void threadComplete() override;
};
} // namespace tessarel
