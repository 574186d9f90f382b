#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

namespace tessarel
{
class LibraryManager;

namespace ImageCheck
{
/** False for a PNG or JPEG file that lacks its end marker, and for any file of less than four bytes. */
bool isImageComplete (const juce::File&);
} // namespace ImageCheck

/** The picture of a pack: the store's, by way of the download cache, or else the first in the pack's folder. Message thread. */
class PackArt
{
public:
    explicit PackArt (LibraryManager& libraryToUse) : library (libraryToUse) {}

    /** `product` stands in where the record names none. */
    void setPack (const juce::ValueTree& pack, const juce::String& product);

    /** Loads or fetches the store's picture. Returns true while that is on its way, and wants to be called again. */
    bool poll();

    const juce::Image& getImage() const noexcept { return art; }
    bool isLocalPack() const noexcept { return isLocal; }

private:
    bool load (const juce::File&);
    void lookOnDisk (const juce::ValueTree& pack, const juce::String& product);

    LibraryManager& library;
    juce::String link;
    juce::File artFile;
    juce::Image art;
    int downloadsLeft = 0;
    bool isLocal = false;
};
} // namespace tessarel
