#include "support/TreeFormats.h"

#include "support/BackgroundRelease.h"
#include "support/ForeignText.h"

namespace tessarel
{
namespace
{
constexpr auto maxDepth = 64;

// A real node holds a property for each of its settings, a few hundred at most. JUCE keeps them in a list that it searches on
// every insertion, so reading takes time that grows with the square of their number: 200 000 would take a minute.
constexpr auto maxPropertiesPerNode = 10'000;

// A real node holds a child for each parameter, modulator, slot or known preset. A hundred thousand leaves room for the largest
// collection of presets, and bounds what a damaged file can make the loaders walk through.
constexpr auto maxChildrenPerNode = 100'000;

// How much of a document is read between two looks at whether the reading thread has been asked to stop.
constexpr size_t bytesBetweenStopChecks = 1 << 16;

// How much of a file is read between two such looks: a few milliseconds' worth.
constexpr size_t fileBytesBetweenStopChecks = 4 << 20;

/** Walks JUCE's binary tree format without building anything, to see that it is whole. */
class BinaryChecker
{
public:
    BinaryChecker (const void* data, size_t numBytes) : stream (data, numBytes, false) {}

    bool skipTree (int depth = 0)
    {
        return depth < maxDepth && skipName() && skipEach (maxPropertiesPerNode, [&] { return skipName() && skipValue (depth); })
               && skipEach (maxChildrenPerNode, [&] { return skipTree (depth + 1); });
    }

private:
    const char* position() { return static_cast<const char*> (stream.getData()) + stream.getPosition(); }

    /** A count or a size. Everything counted takes at least a byte, so it cannot exceed what is left. */
    std::optional<int> readCount()
    {
        if (stream.isExhausted())
            return {};

        const auto numBytes = (juce::uint8) *position();

        if (numBytes > sizeof (int) || numBytes >= stream.getNumBytesRemaining())
            return {};

        const auto count = stream.readCompressedInt();
        return count >= 0 && count <= stream.getNumBytesRemaining() ? std::optional (count) : std::nullopt;
    }

    template <typename SkipOne>
    bool skipEach (int maxCount, SkipOne&& skipOne)
    {
        const auto count = readCount();

        if (count.value_or (0) > maxCount)
            return false;

        for (int i = 0; i < count.value_or (0); ++i)
            if (! skipOne())
                return false;

        return count.has_value();
    }

    bool skipText (int numBytes)
    {
        const auto isText = isUtf8 ({ position(), (size_t) numBytes });
        stream.skipNextBytes (numBytes);
        return isText;
    }

    bool skipName()
    {
        const auto length = std::string_view (position(), (size_t) stream.getNumBytesRemaining()).find ('\0');
        return length != std::string_view::npos && length > 0 && skipText ((int) length + 1);
    }

    bool skipValue (int depth)
    {
        enum Marker
        {
            int32 = 1,
            yes,
            no,
            real,
            text,
            int64,
            array,
            binary,
            undefined
        };

        const auto size = readCount();

        if (size.value_or (0) == 0)
            return size.has_value();

        const auto marker = stream.readByte();
        const auto payload = *size - 1;

        if (marker == text)
            return skipText (payload);

        if (marker == array)
            return depth < maxDepth && skipEach (std::numeric_limits<int>::max(), [&] { return skipValue (depth + 1); });

        stream.skipNextBytes (payload);

        switch (marker)
        {
            case int32: return payload == 4;
            case int64:
            case real: return payload == 8;
            case yes:
            case no:
            case undefined: return payload == 0;
            default: return marker == binary;
        }
    }

    juce::MemoryInputStream stream;
};

/** JUCE's XML classes refuse a name that starts with a digit, so such names wear this prefix while they pass through. */
constexpr auto digitGuard = "_digit7c1e5f_";

juce::String guarded (const juce::Identifier& name)
{
    return juce::CharacterFunctions::isDigit (name.toString()[0]) ? digitGuard + name.toString() : name.toString();
}

/** A deep copy under other names. What gets an empty name is left out. */
template <typename Rename>
juce::ValueTree renamed (const juce::ValueTree& tree, Rename&& rename)
{
    const auto type = tree.isValid() ? rename (tree.getType()) : juce::String();

    if (type.isEmpty())
        return {};

    juce::ValueTree copy (type);

    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = rename (tree.getPropertyName (i)); name.isNotEmpty())
            copy.setProperty (name, tree[tree.getPropertyName (i)], nullptr);

    for (const auto& child : tree)
        if (const auto childCopy = renamed (child, rename); childCopy.isValid())
            copy.appendChild (childCopy, nullptr);

    return copy;
}

/** Called for every byte of a document's tags, so it avoids the locale that std::isalnum consults. */
bool isNameCharacter (char c)
{
    const auto byte = (unsigned char) c, lower = (unsigned char) (byte | 0x20);
    return (byte >= '0' && byte <= '9') || (lower >= 'a' && lower <= 'z') || byte >= 0x80 || c == '_' || c == '-' || c == ':' || c == '.';
}

bool startsWithQuote (std::string_view text)
{
    const auto first = text.find_first_not_of (" \t\r\n");
    return first != text.npos && (text[first] == '"' || text[first] == '\'');
}

/** Copies the tag that the text starts with, guarding its names. Returns its length, or 0 when it is malformed or has more
    attributes than a node may have properties.
*/
size_t copyTag (std::string_view text, std::string& out)
{
    auto numAttributes = 0;

    for (size_t i = 0; i < text.size();)
    {
        const auto c = text[i];
        size_t length = 1;

        if (c == '"' || c == '\'')
        {
            const auto close = text.find (c, i + 1);

            if (close == std::string_view::npos)
                return 0;

            length = close + 1 - i;
        }
        else if (c == '-' || c == '.')
        {
            return 0; // No name starts like this.
        }
        else if (c == '=' && (! startsWithQuote (text.substr (i + 1)) || ++numAttributes > maxPropertiesPerNode))
        {
            return 0; // JUCE would quietly end the tag here.
        }
        else if (isNameCharacter (c))
        {
            length = (size_t) (std::find_if_not (text.begin() + i, text.end(), isNameCharacter) - text.begin()) - i;
            out += std::isdigit ((unsigned char) c) != 0 ? digitGuard : "";
        }

        out += text.substr (i, length);
        i += length;

        if (c == '>')
            return i;
    }

    return 0;
}

/** Copies the document's tags alone, with guarded names. False when they are malformed, nested too deep or too many under one
    element, or when the thread that reads them is asked to stop; `tags` then holds what was copied so far.
    A tree has no use for text, comments and declarations, and an entity could name a file or expand without end.
*/
bool extractTags (std::string_view text, std::string& tags)
{
    std::array<int, maxDepth + 1> numChildren {}; ///< Of the open element at each depth; the document itself is at 0.
    auto depth = 0;
    auto nextStopCheck = text.size();

    // The tags are rarely longer than the text; growing a long copy by copying it could not be interrupted.
    tags.reserve (text.size());

    for (auto start = text.find ('<'); start != std::string_view::npos; start = text.find ('<'))
    {
        text.remove_prefix (start);

        if (text.size() <= nextStopCheck)
        {
            if (juce::Thread::currentThreadShouldExit())
                return false;

            nextStopCheck = text.size() - std::min (text.size(), bytesBetweenStopChecks);
        }

        if (text.starts_with ("<?") || text.starts_with ("<!"))
        {
            text.remove_prefix (std::min (text.size(), text.find (text.starts_with ("<!--") ? "-->" : ">")));
            continue;
        }

        const auto tag = text.substr (0, copyTag (text, tags));
        const auto closes = tag.starts_with ("</"), opens = ! closes && ! tag.ends_with ("/>");

        if (tag.empty() || (! closes && ++numChildren[(size_t) depth] > maxChildrenPerNode))
            return false;

        depth += closes ? -1 : opens ? 1 : 0;

        if (depth < 0 || depth > maxDepth)
            return false;

        if (opens)
            numChildren[(size_t) depth] = 0;

        text.remove_prefix (tag.size());
    }

    return depth == 0;
}

/** Reads what extractTags gives into a tree, in one pass: neither JUCE's parser, which cannot be stopped, nor its XML classes,
    which hold several times as much as the tree, stand in between. The tags are whole and balanced in number, and their
    quotes are closed.
*/
class TagReader
{
public:
    explicit TagReader (std::string_view tagsToRead) : tags (tagsToRead), nextStopCheck (tags.size()) {}

    juce::ValueTree read()
    {
        juce::ValueTree root;
        const auto isWhole = readInto (root);

        if (isWhole)
            return root;

        // What was built of a long document may take long to free, and its reader may have been asked to stop.
        releaseInBackground (std::move (root));
        return {};
    }

private:
    bool readInto (juce::ValueTree& root)
    {
        std::vector<juce::ValueTree> open;

        while (! tags.empty() && ! (root.isValid() && open.empty()))
        {
            if (! isAllowedToGoOn() || ! take ('<'))
                return false;

            if (take ('/'))
            {
                if (open.empty() || readName() != open.back().getType().toString() || (skipSpace(), ! take ('>')))
                    return false;

                open.pop_back();
                continue;
            }

            auto node = readElement();

            if (! node.isValid())
                return false;

            if (! open.empty())
                open.back().appendChild (node, nullptr);
            else
                root = node;

            if (! isSelfClosing)
                open.push_back (node);
        }

        // A document has one root. What follows it, JUCE's parser too would leave unread.
        return open.empty();
    }

    bool isAllowedToGoOn()
    {
        if (tags.size() > nextStopCheck)
            return true;

        nextStopCheck = tags.size() - std::min (tags.size(), bytesBetweenStopChecks);
        return ! juce::Thread::currentThreadShouldExit();
    }

    bool take (char c)
    {
        if (tags.empty() || tags.front() != c)
            return false;

        tags.remove_prefix (1);
        return true;
    }

    void skipSpace() { tags.remove_prefix (std::min (tags.size(), tags.find_first_not_of (" \t\r\n"))); }

    juce::String readName()
    {
        const auto length = std::min (tags.size(), (size_t) (std::find_if_not (tags.begin(), tags.end(), isNameCharacter) - tags.begin()));
        auto name = tags.substr (0, length);
        tags.remove_prefix (length);

        if (name.starts_with (digitGuard))
            name.remove_prefix (std::string_view (digitGuard).size());

        return juce::String::fromUTF8 (name.data(), (int) name.size());
    }

    /** The element's name and attributes, up to and with the end of its tag. */
    juce::ValueTree readElement()
    {
        const auto type = readName();

        if (type.isEmpty())
            return {};

        juce::ValueTree node (type);

        for (skipSpace(); ! take ('>'); skipSpace())
        {
            if (take ('/'))
            {
                isSelfClosing = true;
                return take ('>') ? node : juce::ValueTree();
            }

            if (! readAttribute (node))
                return {};
        }

        isSelfClosing = false;
        return node;
    }

    bool readAttribute (juce::ValueTree& node)
    {
        auto name = readName();
        skipSpace();

        if (name.isEmpty() || ! take ('='))
            return false;

        skipSpace();
        const auto quote = tags.empty() ? '\0' : tags.front();
        const auto end = tags.find (quote, 1);

        if ((quote != '"' && quote != '\'') || end == std::string_view::npos)
            return false;

        const auto value = decoded (tags.substr (1, end - 1));
        tags.remove_prefix (end + 1);

        if (! value.has_value())
            return false;

        // As JUCE reads them: binary data is written as base64 under a prefixed name, and of two namesakes the first counts.
        juce::var property (*value);

        if (juce::MemoryBlock data; name.startsWith ("base64:") && data.fromBase64Encoding (*value))
        {
            name = name.substring (7);
            property = std::move (data);
        }

        if (! node.hasProperty (name))
            node.setProperty (name, property, nullptr);

        return true;
    }

    /** An attribute's text, with its character references replaced; none when one of them is no such thing. */
    static std::optional<juce::String> decoded (std::string_view text)
    {
        if (text.find ('&') == std::string_view::npos)
            return juce::String::fromUTF8 (text.data(), (int) text.size());

        juce::String result;

        for (auto ampersand = text.find ('&'); ampersand != std::string_view::npos; ampersand = text.find ('&'))
        {
            result += juce::String::fromUTF8 (text.data(), (int) ampersand);
            text.remove_prefix (ampersand + 1);

            const auto semicolon = text.find (';');
            const auto reference = text.substr (0, semicolon);
            const auto character = semicolon == std::string_view::npos ? std::nullopt : characterOf (reference);

            if (! character.has_value())
                return std::nullopt;

            result += juce::String::charToString (*character);
            text.remove_prefix (semicolon + 1);
        }

        return result + juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    static std::optional<juce::juce_wchar> characterOf (std::string_view reference)
    {
        const auto name = juce::String (reference.data(), reference.size()).toLowerCase();

        for (const auto& [entity, character] : { std::pair ("amp", '&'), { "quot", '"' }, { "apos", '\'' }, { "lt", '<' }, { "gt", '>' } })
            if (name == entity)
                return character;

        const auto isHex = name.startsWith ("#x");
        const auto digits = name.substring (isHex ? 2 : 1);

        if (! name.startsWith ("#") || digits.isEmpty() || digits.length() > 8
            || ! digits.containsOnly (isHex ? "0123456789abcdef" : "0123456789"))
            return std::nullopt;

        const auto code = isHex ? digits.getHexValue64() : digits.getLargeIntValue();
        return code > 0 && code <= 0x10ffff ? std::optional ((juce::juce_wchar) code) : std::nullopt;
    }

    std::string_view tags;
    size_t nextStopCheck;
    bool isSelfClosing = false;
};

juce::ValueTree treeFromUtf8Xml (std::string_view text)
{
    std::string tags;
    auto tree = extractTags (text, tags) ? TagReader (tags).read() : juce::ValueTree();
    releaseInBackground (std::move (tags));
    return tree;
}

/** Whether the text is UTF-8, looked at a piece at a time; nothing when the reading thread is asked to stop meanwhile. */
std::optional<bool> checkUtf8 (std::string_view text)
{
    while (! text.empty())
    {
        if (juce::Thread::currentThreadShouldExit())
            return std::nullopt;

        // A piece ends where a character starts.
        auto length = std::min (text.size(), fileBytesBetweenStopChecks);

        while (length < text.size() && ((unsigned char) text[length] & 0xc0) == 0x80)
            ++length;

        if (! isUtf8 (text.substr (0, length)))
            return false;

        text.remove_prefix (length);
    }

    return true;
}

/** UTF-8, the usual, is read where it lies: a copy of a long document would take long and could not be interrupted. */
juce::ValueTree treeFromXmlBytes (const juce::MemoryBlock& bytes)
{
    const std::string_view text (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto isUtf16 = text.starts_with ("\xff\xfe") || text.starts_with ("\xfe\xff");
    const auto isUtf8Text = isUtf16 ? false : checkUtf8 (text);

    if (! isUtf8Text.has_value())
        return {};

    if (! *isUtf8Text)
        return treeFromXml (textFromBytes (bytes.getData(), bytes.getSize()));

    // A document read through a juce::String ended at its first nul.
    return treeFromUtf8Xml (text.substr (0, text.find ('\0')));
}

/** Like juce::File::loadFileAsData, in pieces; false also when the reading thread is asked to stop meanwhile. */
bool readWholeFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return false;

    bytes.setSize ((size_t) std::max<juce::int64> (0, in.getTotalLength()));
    auto* const data = static_cast<char*> (bytes.getData());
    size_t numRead = 0;

    while (numRead < bytes.getSize())
    {
        if (juce::Thread::currentThreadShouldExit())
            return false;

        const auto piece = in.read (data + numRead, (int) std::min (fileBytesBetweenStopChecks, bytes.getSize() - numRead));

        if (piece <= 0)
            break;

        numRead += (size_t) piece;
    }

    return numRead == bytes.getSize();
}
} // namespace

juce::MemoryBlock treeToBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

juce::ValueTree treeFromBytes (const void* data, size_t numBytes)
{
    if (data == nullptr || ! BinaryChecker (data, numBytes).skipTree())
        return {};

    return juce::ValueTree::readFromData (data, numBytes);
}

juce::ValueTree treeFromBytes (const juce::MemoryBlock& bytes)
{
    return treeFromBytes (bytes.getData(), bytes.getSize());
}

bool writeTreeFile (const juce::File& file, const juce::ValueTree& tree, FileAccess access)
{
    const auto bytes = treeToBytes (tree);
    return replaceFile (file, bytes.getData(), bytes.getSize(), access);
}

juce::ValueTree readTreeFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) ? treeFromBytes (bytes) : juce::ValueTree();
}

juce::ValueTree readXmlTreeFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    auto tree = readWholeFile (file, bytes) ? treeFromXmlBytes (bytes) : juce::ValueTree();
    releaseInBackground (std::move (bytes));
    return tree;
}

juce::String treeToXml (const juce::ValueTree& tree)
{
    // One name that XML cannot hold would make the whole document unreadable.
    const auto toXmlName = [] (const juce::Identifier& name)
    { return juce::XmlElement::isValidXmlName (guarded (name)) ? guarded (name) : juce::String(); };

    return renamed (tree, toXmlName).toXmlString().replace (digitGuard, {});
}

juce::ValueTree treeFromXml (const juce::String& text)
{
    return treeFromUtf8Xml (text.toRawUTF8());
}
} // namespace tessarel
