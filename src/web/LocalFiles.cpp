#include "web/LocalFiles.h"

#include "support/BackgroundRelease.h"
#include "support/Folders.h"
#include "support/SafePaths.h"
#include "support/TreeFormats.h"
#include "web/Endpoints.h"
#include "web/ServiceSettings.h"

namespace tessarel
{
juce::String toProperName (const juce::String& text)
{
    using Characters = juce::CharacterFunctions;

    // Built whole and converted once: appending to a juce::String one character at a time copies it every time.
    std::u32string name;
    name.reserve ((size_t) text.length());
    juce::juce_wchar last = 0;
    bool followsSeparator = false;

    for (const auto c : text)
    {
        if (c == '_' || Characters::isWhitespace (c))
        {
            followsSeparator = true;
            continue;
        }

        const auto startsWord = followsSeparator || (Characters::isUpperCase (c) && Characters::isLowerCase (last));
        last = startsWord || name.empty() ? Characters::toUpperCase (c) : c;

        if (startsWord)
            name += U' ';

        name += (char32_t) last;
        followsSeparator = false;
    }

    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (name.c_str())));
}

juce::String cleanFilePath (const juce::String& path)
{
    if (! path.containsChar ('\\'))
        return path;

    const juce::String separator (juce::File::getSeparatorString());
    const auto cleaned = path.replace ("\\", separator);

    return cleaned.startsWith ("C:") ? cleaned.replace ("C:" + separator, separator) : cleaned;
}

juce::String withoutProductPrefix (const juce::String& productName)
{
    return productName.startsWith ("FW ") ? productName.substring (3) : productName;
}

juce::File getLocalFileForDownload (const juce::URL& url)
{
    if (isEndpoint (url, endpoint::downloadPreset))
        return getPresetLocation (parameterOf (url, "product_name"), {}, parameterOf (url, "preset_name"));

    const auto path =
        juce::URL::removeEscapeChars (cleanFilePath (url.getSubPath())).replaceCharacters ("_+", "  ").replace ("/5462/", "/1/");
    return safeDescendant (downloadDirectory(), path);
}

juce::File getPresetLocation (const juce::String& product, const juce::String& pack, const juce::String& name)
{
    const auto productFolder = safeChild (presetDir(), product);
    return isPlainName (name) ? safeChild (pack.isEmpty() ? productFolder : safeChild (productFolder, pack), name + presetExtension)
                              : juce::File();
}

juce::ValueTree readPresetFile (const juce::File& file)
{
    auto preset = readXmlTreeFile (file);

    // A proxy's or a hotel's web page can be well-formed XML too.
    if (preset.getNumProperties() > 0 && ! preset.getType().toString().equalsIgnoreCase ("html"))
        return preset;

    releaseInBackground (std::move (preset));
    return {};
}
} // namespace tessarel
