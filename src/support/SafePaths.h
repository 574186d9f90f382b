#pragma once

#include <juce_core/juce_core.h>

/*  Turns names that come from a file, a preset or a reply into paths.

    juce::File::getChildFile follows ".." and takes "/" and "~" as absolute, and JUCE's search patterns split at "," and
    ";", so such a name goes to neither.
*/

namespace tessarel
{
/** True for a single path element: not empty, "." or "..", with no slash or backslash and no leading "~". */
bool isPlainName (const juce::String& name);

/** The child of that name, or no file unless the name is plain. No file gives no file, so calls can be chained. */
juce::File safeChild (const juce::File& folder, const juce::String& name);

/** The file at a relative path of plain names joined by "/", or no file for any other path. */
juce::File safeDescendant (const juce::File& folder, const juce::String& relativePath);

/** Keeps only the letters a to z in both cases, digits and "_": what a key or node type may hold. */
juce::String toKeyName (const juce::String& displayName);
} // namespace tessarel
