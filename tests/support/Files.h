#pragma once

#include <juce_core/juce_core.h>

namespace tessarel::test
{
/** Writes a file, with its folders, and returns it. */
inline juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.create();
    file.replaceWithText (text, false, false, nullptr);
    return file;
}

/** The sorted relative paths of everything below a folder. */
inline std::vector<std::string> listFiles (const juce::File& folder, int whatToList = juce::File::findFiles)
{
    std::vector<std::string> paths;

    for (const auto& file : folder.findChildFiles (whatToList, true))
        paths.push_back (file.getRelativePathFrom (folder).toStdString());

    std::ranges::sort (paths);
    return paths;
}
} // namespace tessarel::test
