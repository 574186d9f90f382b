#include "support/SafePaths.h"

namespace tessarel
{
bool isPlainName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\") && ! name.startsWithChar ('~');
}

juce::File safeChild (const juce::File& folder, const juce::String& name)
{
    if (folder == juce::File() || ! isPlainName (name))
        return {};

    const auto child = folder.getChildFile (name);
    return child.isAChildOf (folder) ? child : juce::File();
}

juce::File safeDescendant (const juce::File& folder, const juce::String& relativePath)
{
    if (relativePath.isEmpty())
        return {};

    auto file = folder;

    for (const auto& name : juce::StringArray::fromTokens (relativePath, "/", {}))
        file = safeChild (file, name);

    return file;
}

juce::String toKeyName (const juce::String& displayName)
{
    return displayName.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}
} // namespace tessarel
