#include "browser/Records.h"

namespace tessarel
{
juce::String firstTextOf (const juce::ValueTree& record, std::initializer_list<const char*> keys)
{
    for (const auto* key : keys)
        if (auto text = record[key].toString(); text.isNotEmpty())
            return text;

    return {};
}

int storeIdOf (const juce::ValueTree& record)
{
    return record["id"].toString().isEmpty() ? -1 : (int) record["id"];
}

juce::String nameOfPack (const juce::ValueTree& pack)
{
    return firstTextOf (pack, { "name", "pack_name" });
}

juce::String labelOf (const juce::ValueTree& entry)
{
    return firstTextOf (entry, { "title", "name" });
}

bool isAudioPack (const juce::ValueTree& pack)
{
    return pack.hasProperty ("producer");
}

bool isClip (const juce::ValueTree& entry)
{
    return entry.hasProperty ("title");
}

juce::URL getAssetURL (const juce::ValueTree& entry)
{
    const auto ownLink = entry["preview_link"].toString();
    return juce::URL (ownLink.isNotEmpty() ? ownLink : firstTextOf (entry.getChildWithName ("asset"), { "download_link", "preview_link" }));
}
} // namespace tessarel
