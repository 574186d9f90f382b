#include "library/LibraryFiles.h"

#include "support/Folders.h"
#include "support/TreeFormats.h"

namespace tessarel
{
namespace
{
constexpr auto settingsName = "Settings";

/** So that the store is asked again about a pack that it did not know last time. */
void forgetServerChecks (juce::ValueTree node)
{
    node.removeProperty ("checkedServer", nullptr);

    for (const auto& child : node)
        forgetServerChecks (child);
}
} // namespace

void LibraryFiles::readSections (juce::ValueTree library)
{
    for (const auto* name : sectionNames)
    {
        if (const auto stored = read (name); stored.isValid())
            library.getChildWithName (name).copyPropertiesAndChildrenFrom (stored, nullptr);
        else if (const auto damaged = libraryDir().getChildFile (name); damaged.existsAsFile() && ! unreadable.contains (name))
            damaged.deleteFile();
    }

    forgetServerChecks (library.getChildWithName ("Packs"));
    forgetServerChecks (library.getChildWithName ("AudioPacks"));
}

void LibraryFiles::writeSections (const juce::ValueTree& library) const
{
    if (libraryDir().existsAsFile())
        libraryDir().deleteFile();

    for (const auto* name : sectionNames)
        write (name, library.getChildWithName (name));
}

juce::FileSearchPath LibraryFiles::loadSettings()
{
    libraryDir().getChildFile (settingsName).create();
    juce::FileSearchPath folders;

    for (const auto& entry : read (settingsName).getChildWithName ("PathList"))
        if (const auto path = entry["path"].toString(); juce::File::isAbsolutePath (path) && juce::File (path).exists())
            folders.addIfNotAlreadyThere (juce::File (path));

    return folders;
}

void LibraryFiles::saveSettings (const juce::FileSearchPath& folders) const
{
    juce::ValueTree pathList ("PathList");

    for (int i = 0; i < folders.getNumPaths(); ++i)
        pathList.appendChild ({ "pathType", { { "path", folders[i].getFullPathName() } } }, nullptr);

    write (settingsName, { "settings", {}, { juce::ValueTree ("Library"), pathList } });
}

juce::ValueTree LibraryFiles::read (const juce::String& name)
{
    const auto file = libraryDir().getChildFile (name);
    juce::MemoryBlock bytes;

    if (file.existsAsFile() && ! file.loadFileAsData (bytes))
        unreadable.add (name);

    return treeFromBytes (bytes);
}

void LibraryFiles::write (const juce::String& name, const juce::ValueTree& tree) const
{
    if (const auto file = libraryDir().getChildFile (name); ! unreadable.contains (name) && ! writeTreeFile (file, tree))
        juce::Logger::writeToLog ("Could not write " + file.getFullPathName());
}
} // namespace tessarel
