#include "tests/support/StandInStore.h"

#include "web/Endpoints.h"

namespace tessarel::test
{
namespace
{
using Properties = std::initializer_list<std::pair<juce::Identifier, juce::var>>;

juce::var with (juce::var record, Properties properties)
{
    for (const auto& [name, value] : properties)
        record.getDynamicObject()->setProperty (name, value);

    return record;
}

juce::var object (Properties properties = {})
{
    return with (new juce::DynamicObject(), properties);
}

juce::var error (const juce::String& text)
{
    return object ({ { "error_message", text } });
}

bool matches (const juce::var& record, Properties wanted)
{
    return std::ranges::all_of (wanted, [&] (const auto& p) { return record[p.first].toString().equalsIgnoreCase (p.second.toString()); });
}

juce::var find (const juce::Array<juce::var>& records, Properties wanted)
{
    const auto* found = std::ranges::find_if (records, [&] (const juce::var& record) { return matches (record, wanted); });
    return found != records.end() ? *found : juce::var();
}

juce::var orNotFound (const juce::var& record)
{
    return record.isVoid() ? error ("Not Found") : record;
}
} // namespace

bool ServiceRequestRecord::has (const juce::String& name) const
{
    return std::ranges::any_of (fields, [&] (const auto& field) { return field.first == name; });
}

juce::String ServiceRequestRecord::operator[] (const juce::String& name) const
{
    const auto field = std::ranges::find_if (fields, [&] (const auto& candidate) { return candidate.first == name; });
    return field != fields.end() ? field->second : juce::String();
}

juce::String ServiceRequestRecord::describeFields() const
{
    juce::StringArray parts;

    for (const auto& [name, value] : fields)
        parts.add (name + "=" + value);

    for (const auto& [name, upload] : files)
        parts.add (name + "=<" + upload.fileName + ", " + upload.mimeType + ">");

    return parts.joinIntoString ("&");
}

//==============================================================================
juce::var StandInStore::add (Records& records, juce::var record)
{
    const juce::ScopedLock lock (storeLock);
    records.add (with (record, { { "id", ++lastId } }));
    return record;
}

juce::var StandInStore::addAccount (const juce::String& email, const juce::String& password, double balance)
{
    const juce::ScopedLock lock (storeLock);
    auto account =
        add (accounts,
             object ({ { "email", email }, { "user_name", email.upToFirstOccurrenceOf ("@", false, false) }, { "balance", balance } }));
    passwords[account["id"]] = password;
    return account;
}

juce::var StandInStore::addPack (const juce::String& product, const juce::String& name, double price)
{
    return add (packs, object ({ { "plugin", product }, { "product_name", product }, { "name", name }, { "price", price } }));
}

juce::var StandInStore::addAudioPack (const juce::String& name, double price)
{
    return add (audioPacks, object ({ { "name", name }, { "pack_name", name }, { "price", price } }));
}

juce::var StandInStore::addPreset (const juce::String& product, const juce::String& pack, const juce::String& name, const juce::String& xml,
                                   double price)
{
    const juce::ScopedLock lock (storeLock);
    auto packRecord = find (packs, { { "plugin", product }, { "name", pack } });

    if (packRecord.isVoid())
        packRecord = addPack (product, pack);

    auto preset = add (
        presets,
        object ({ { "name", name }, { "product_name", product }, { "pack", pack }, { "pack_id", packRecord["id"] }, { "price", price } }));

    juce::XmlElement bare ("Preset");
    bare.setAttribute ("name", name);
    bare.setAttribute ("pack", pack);
    bare.setAttribute ("product_name", product);
    bare.setAttribute ("product_version", JucePlugin_VersionString);
    bare.createNewChildElement (product.removeCharacters (" "));

    presetFiles[preset["id"]] = xml.isNotEmpty() ? xml : bare.toString();
    return preset;
}

juce::var StandInStore::addClip (const juce::String& pack, const juce::String& fileName, const std::string& audio, double price)
{
    const juce::ScopedLock lock (storeLock);
    auto packRecord = find (audioPacks, { { "name", pack } });

    if (packRecord.isVoid())
        packRecord = addAudioPack (pack);

    const auto title = fileName.upToLastOccurrenceOf (".", false, false);

    return add (clips, object ({ { "title", title },
                                 { "name", title },
                                 { "filename", fileName },
                                 { "pack", pack },
                                 { "pack_id", packRecord["id"] },
                                 { "price", price },
                                 { "download_link", addFile ("media/clips/" + fileName, audio) } }));
}

juce::var StandInStore::addNews (const juce::String& headline, const juce::String& body)
{
    return add (news, object ({ { "headline", headline }, { "body", body } }));
}

juce::var StandInStore::addVersion (const juce::String& product, const juce::String& version, const juce::String& download)
{
    return add (versions, object ({ { "product", product }, { "version", version }, { "download", download } }));
}

juce::String StandInStore::addFile (const juce::String& path, const std::string& content)
{
    const juce::ScopedLock lock (storeLock);
    files[path] = content;
    return baseUrl + juce::URL::addEscapeChars (path, false).replace ("%2F", "/");
}

//==============================================================================
std::optional<std::string> StandInStore::replyTo (const Request& request)
{
    const juce::ScopedLock lock (storeLock);

    if (request.method == "GET")
    {
        if (const auto preset = findPreset (request); request.path == endpoint::downloadPreset && ! preset.isVoid())
            return presetFiles[preset["id"]].toStdString();

        return files.contains (request.path) ? std::optional (files[request.path]) : std::nullopt;
    }

    for (const auto answer : { &StandInStore::answerAboutAccounts, &StandInStore::answerAboutPresets, &StandInStore::answerAboutAudio })
        if (const auto reply = (this->*answer) (request))
            return juce::JSON::toString (*reply).toStdString();

    if (request.path == endpoint::getNews || request.path == endpoint::getCurrentVersions)
        return juce::JSON::toString (request.path == endpoint::getNews ? news : versions).toStdString();

    return R"({"status":"ok"})";
}

std::optional<juce::var> StandInStore::answerAboutAccounts (const Request& request)
{
    const auto& path = request.path;
    auto user = findUser (request);

    if (path == endpoint::login)
        return ! user.isVoid() && passwords[user["id"]] == request["password"] ? user : error ("Invalid Login");

    if (path == endpoint::registerCustomer)
        return user.isVoid() ? with (addAccount (request["email"], request["password"]), { { "user_name", request["user_name"] } })
                             : error ("Email Already Registered");

    if (path == endpoint::googleLogin)
    {
        user = find (accounts, { { "email", googleEmail } });
        return user.isVoid() ? addAccount (googleEmail, juce::Uuid().toString()) : user;
    }

    if (path == endpoint::setUserInfo && ! user.isVoid())
        for (const auto& [name, value] : request.fields)
            if (name != "user_email")
                with (user, { { name, value } });

    if (path == endpoint::uploadProfileImage && ! user.isVoid())
        for (const auto& [field, upload] : request.files)
            with (user, { { "profile_image", addFile ("media/users/" + user["id"].toString() + "/" + upload.fileName, upload.content) } });

    if (path == endpoint::getUserInfo || path == endpoint::setUserInfo || path == endpoint::uploadProfileImage)
        return orNotFound (user);

    return {};
}

std::optional<juce::var> StandInStore::answerAboutPresets (const Request& request)
{
    const auto& path = request.path;

    if (path == endpoint::getPreset)
    {
        const auto preset = findPreset (request);
        return preset.isVoid() ? Records() : Records { asSeenBy (findUser (request), preset) };
    }

    if (path == endpoint::getPresetPack)
        return describePack (request.has ("id") ? find (packs, { { "id", request["id"] } })
                                                : find (packs, { { "plugin", request["product_name"] }, { "name", request["pack_name"] } }),
                             presets);

    if (path == endpoint::getPresets)
        return search (request, "presets", presets);

    if (path == endpoint::searchPresetPacks || path == endpoint::listPresetPacks)
        return search (request, "packs", packs);

    if (path == endpoint::purchasePreset)
        return purchase (request, "preset_id", presets);

    if (path == endpoint::purchasePresetPack)
        return purchase (request, "pack_id", packs);

    if (path == endpoint::uploadPreset)
        return uploadPreset (request);

    return {};
}

std::optional<juce::var> StandInStore::answerAboutAudio (const Request& request)
{
    const auto& path = request.path;

    if (path == endpoint::getAudioInfo)
    {
        const auto clip = request.has ("id") ? find (clips, { { "id", request["id"] } })
                                             : find (clips, { { "filename", request["file"] + request["filename"] } });
        return orNotFound (asSeenBy (findUser (request), clip));
    }

    if (path == endpoint::getAudioPack)
        return describePack (request.has ("id") ? find (audioPacks, { { "id", request["id"] } })
                                                : find (audioPacks, { { "name", request["name"] } }),
                             clips);

    if (path == endpoint::searchAudio)
        return search (request, "clips", clips);

    if (path == endpoint::searchAudioPacks)
        return search (request, "packs", audioPacks);

    if (path == endpoint::purchaseClip)
        return purchase (request, "clip_id", clips);

    if (path == endpoint::purchaseAudioPack)
        return purchase (request, "pack_id", audioPacks);

    if (const auto upload = request.files.find ("audio_file"); path == endpoint::uploadAudio && upload != request.files.end())
        return with (addClip (request["pack"], upload->second.fileName, upload->second.content),
                     { { "producer_id", request["user_id"].getIntValue() } });

    return {};
}

//==============================================================================
juce::var StandInStore::findUser (const Request& request) const
{
    if (request.has ("user_id"))
        return find (accounts, { { "id", request["user_id"] } });

    const auto name = request["email"] + request["user_email"];
    const auto byEmail = find (accounts, { { "email", name } });
    return byEmail.isVoid() ? find (accounts, { { "user_name", name } }) : byEmail;
}

juce::var StandInStore::findPreset (const Request& request) const
{
    return request.has ("preset_id") ? find (presets, { { "id", request["preset_id"] } })
                                     : find (presets, { { "product_name", request["product_name"] }, { "name", request["preset_name"] } });
}

juce::var StandInStore::asSeenBy (const juce::var& user, const juce::var& record) const
{
    if (record.isVoid())
        return {};

    const auto owned = purchases.contains ({ user["id"], record["id"] }) || purchases.contains ({ user["id"], record["pack_id"] });
    return with (record.clone(), { { "owned", owned } });
}

juce::var StandInStore::search (const Request& request, const juce::Identifier& listName, const Records& records) const
{
    const auto product = request["product_name"] + request["product"];
    const auto packId = request["pack_id"] + request["pack"];
    Records found;

    for (const auto& record : records)
        if (const auto seen = asSeenBy (findUser (request), record);
            record["name"].toString().containsIgnoreCase (request["search"])
            && (product.isEmpty() || matches (record, { { "product_name", product } }))
            && (packId.isEmpty() || matches (record, { { "pack_id", packId } })) && (seen["owned"] || ! request.has ("owned_only")))
            found.add (seen);

    const auto page = std::max (1, request["page"].getIntValue());
    const auto pages = std::max (1, (found.size() + resultsPerPage - 1) / resultsPerPage);

    found.removeRange (0, (page - 1) * resultsPerPage);
    found.removeRange (resultsPerPage, found.size());

    return object ({ { listName, found }, { "pagination", object ({ { "page", page }, { "pages", pages } }) } });
}

juce::var StandInStore::describePack (const juce::var& pack, const Records& items) const
{
    if (pack.isVoid())
        return orNotFound (pack);

    Records names;

    for (const auto& item : items)
        if (item["pack_id"] == pack["id"])
            names.add (item["name"]);

    return with (pack.clone(), { { "presets", names }, { "preset_count", names.size() } });
}

juce::var StandInStore::purchase (const Request& request, const juce::String& idField, const Records& records)
{
    const auto user = findUser (request);
    const auto item = asSeenBy (user, find (records, { { "id", request[idField] } }));

    if (user.isVoid() || item.isVoid())
        return error ("Not Found");

    if (item["owned"])
        return error ("Already Owned");

    const auto balance = (double) user["balance"] - (double) item["price"];

    if (balance < 0)
        return error ("Insufficient Funds");

    purchases.insert ({ user["id"], item["id"] });
    with (user, { { "balance", balance } });
    return object ({ { "balance", balance }, { idField, item["id"] } });
}

juce::var StandInStore::uploadPreset (const Request& request)
{
    const auto upload = request.files.find ("preset_file");

    if (findUser (request).isVoid() || upload == request.files.end())
        return error ("Upload Refused");

    auto preset = find (presets, { { "product_name", request["product_name"] }, { "name", request["name"] } });

    if (preset.isVoid())
        preset = addPreset (request["product_name"], request["pack"], request["name"]);

    presetFiles[preset["id"]] = upload->second.content;
    return Records { preset };
}
} // namespace tessarel::test
