#include "library/PackArchive.h"

#include "library/PresetFolders.h"
#include "support/AtomicFile.h"
#include "support/Folders.h"
#include "support/SafePaths.h"

namespace tessarel
{
namespace
{
/** Writes through a temporary file, without holding what may be large audio in memory. */
bool replaceFromStream (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    target.getParentDirectory().createDirectory();
    const juce::TemporaryFile temporary (target, target.getSiblingFile (juce::Uuid().toString() + ".tmp"));

    {
        juce::FileOutputStream output (temporary.getFile());

        if (! output.openedOk() || ! write (output))
            return false;

        output.flush();

        if (output.getStatus().failed())
            return false;
    }

    return renameOver (temporary.getFile(), target);
}

bool extract (juce::ZipFile& zip, const juce::ZipFile::ZipEntry& entry, const juce::File& target)
{
    const std::unique_ptr<juce::InputStream> input (zip.createStreamForEntry (entry));

    const auto copy = [&] (juce::OutputStream& output)
    { return output.writeFromInputStream (*input, entry.uncompressedSize) == entry.uncompressedSize; };

    return input != nullptr && replaceFromStream (target, copy);
}
} // namespace

bool installPackArchive (const juce::File& archive)
{
    const juce::StringArray contentFolders { "Presets", "Downloads", "Samples" };
    juce::ZipFile zip (archive);
    auto holdsContent = false, allWritten = true;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto& entry = *zip.getEntry (i);
        const auto names = juce::StringArray::fromTokens (entry.filename, "/", {});
        const auto target = safeDescendant (appDir(), entry.filename); // No file for a folder's entry, which ends in "/".

        if (entry.isSymbolicLink || target == juce::File() || names.size() < 2 || ! contentFolders.contains (names[0]))
            continue;

        holdsContent = true;

        if (! (target.exists() && names.contains (userPack, true)))
            allWritten &= extract (zip, entry, target);
    }

    return holdsContent && allWritten;
}

bool writePackArchive (const juce::File& folder, const juce::File& archive)
{
    constexpr int bestCompression = 9;
    juce::ZipFile::Builder builder;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true))
        builder.addFile (file, bestCompression, file.getRelativePathFrom (folder));

    return replaceFromStream (archive, [&] (juce::OutputStream& output) { return builder.writeToStream (output, nullptr); });
}
} // namespace tessarel
