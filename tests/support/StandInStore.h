#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace tessarel::test
{
/** One request as the stand-in service saw it. */
struct ServiceRequestRecord
{
    juce::String method;
    juce::String path;   ///< Decoded, without the leading "/".
    juce::String target; ///< The path and query as they were sent.

    /** From the body of a POST or the query of a GET. In the order sent, but a multipart form's are sorted by name. */
    std::vector<std::pair<juce::String, juce::String>> fields;

    struct Upload
    {
        juce::String fileName, mimeType;
        std::string content;
    };

    std::map<juce::String, Upload> files;

    bool has (const juce::String& name) const;
    juce::String operator[] (const juce::String& name) const;

    /** "a=1&b=2&upload=<file name, type>" */
    juce::String describeFields() const;
};

/** What the stand-in service knows, and how it answers: accounts, packs, presets, clips, news and versions.

    Records are JSON objects. The add functions return them, so a test may set further properties before it sends
    requests. All ids come from one sequence that starts at 1.
*/
class StandInStore
{
public:
    juce::var addAccount (const juce::String& email, const juce::String& password, double balance = 0);
    juce::var addPack (const juce::String& product, const juce::String& name, double price = 0);
    juce::var addAudioPack (const juce::String& name, double price = 0);

    /** Creates the pack if need be. Without `xml` the file holds the preset's metadata and an empty state. */
    juce::var addPreset (const juce::String& product, const juce::String& pack, const juce::String& name, const juce::String& xml = {},
                         double price = 0);

    /** The audio is served at the record's "download_link", which ends in "media/clips/" and the file name. */
    juce::var addClip (const juce::String& pack, const juce::String& fileName, const std::string& audio, double price = 0);

    juce::var addNews (const juce::String& headline, const juce::String& body);
    juce::var addVersion (const juce::String& product, const juce::String& version, const juce::String& download = {});

    /** Serves bytes at a path, and returns their link. */
    juce::String addFile (const juce::String& path, const std::string& content);

    /** Whatever the code, signing in with Google gives this account. */
    static constexpr auto googleEmail = "google.user@example.com";
    static constexpr int resultsPerPage = 25;

    juce::String getBaseUrl() const { return baseUrl; }

protected:
    /** The body of the reply; nothing for a path that is not found. */
    std::optional<std::string> replyTo (const ServiceRequestRecord&);

    juce::String baseUrl;

private:
    using Records = juce::Array<juce::var>;
    using Request = ServiceRequestRecord;

    juce::var add (Records&, juce::var record);
    juce::var findUser (const Request&) const;
    juce::var findPreset (const Request&) const;
    juce::var asSeenBy (const juce::var& user, const juce::var& record) const;
    juce::var search (const Request&, const juce::Identifier& listName, const Records&) const;
    juce::var describePack (const juce::var& pack, const Records& items) const;
    juce::var purchase (const Request&, const juce::String& idField, const Records&);
    juce::var uploadPreset (const Request&);

    std::optional<juce::var> answerAboutAccounts (const Request&);
    std::optional<juce::var> answerAboutPresets (const Request&);
    std::optional<juce::var> answerAboutAudio (const Request&);

    juce::CriticalSection storeLock;
    Records accounts, packs, audioPacks, presets, clips, news, versions;
    std::map<int, juce::String> passwords, presetFiles;
    std::map<juce::String, std::string> files;
    std::set<std::pair<int, int>> purchases; // User id, item id.
    int lastId = 0;
};
} // namespace tessarel::test
