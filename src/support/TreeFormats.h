#pragma once

#include "support/AtomicFile.h"

#include <juce_data_structures/juce_data_structures.h>

/*  Value trees as bytes and as XML. All stored trees are read through here and not through JUCE's readers, which trust
    their input: every reader gives an invalid tree for data that is cut off, foreign, nested beyond reason or with more
    properties or children on one node than any real file has. They take time in line with the size of what they read.
    Any thread but the audio thread. A juce::Thread that is asked to stop while it reads an XML document gets an invalid tree.
*/

namespace tessarel
{
juce::MemoryBlock treeToBytes (const juce::ValueTree&);
juce::ValueTree treeFromBytes (const void* data, size_t numBytes);
juce::ValueTree treeFromBytes (const juce::MemoryBlock&);

[[nodiscard]] bool writeTreeFile (const juce::File&, const juce::ValueTree&, FileAccess = FileAccess::usual);
juce::ValueTree readTreeFile (const juce::File&);

/** Unlike strict XML these allow names that start with a digit, as stored presets have them ("0Band21"). */
juce::String treeToXml (const juce::ValueTree&);
juce::ValueTree treeFromXml (const juce::String& text);

/** An XML document from a file whose text is UTF-8, or UTF-16 with its byte order mark, or else Windows-1252. The file is read
    in pieces, so that a juce::Thread that is asked to stop meanwhile soon gets an invalid tree.
*/
juce::ValueTree readXmlTreeFile (const juce::File&);
} // namespace tessarel
