#include "support/AtomicFile.h"

#include <sys/stat.h>

namespace tessarel
{
namespace
{
bool writeToDisk (const juce::File& file, const void* data, size_t numBytes, FileAccess access)
{
    juce::FileOutputStream stream (file);

    if (! stream.openedOk())
        return false;

    if (access == FileAccess::ownerOnly && chmod (file.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR) != 0)
        return false;

    if (numBytes > 0 && ! stream.write (data, numBytes))
        return false;

    stream.flush();
    return stream.getStatus().wasOk() && file.getSize() == (juce::int64) numBytes;
}
} // namespace

bool replaceFile (const juce::File& target, const void* data, size_t numBytes, FileAccess access)
{
    if (target == juce::File() || target.getParentDirectory().createDirectory().failed())
        return false;

    // Its own extension keeps a leftover from being listed as a preset.
    const auto temporary = target.getSiblingFile ("." + juce::Uuid().toString() + ".tmp");

    if (writeToDisk (temporary, data, numBytes, access) && renameOver (temporary, target))
        return true;

    temporary.deleteFile();
    return false;
}

bool replaceFile (const juce::File& target, const juce::String& text)
{
    return replaceFile (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

bool renameOver (const juce::File& source, const juce::File& target)
{
    return std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}
} // namespace tessarel
