#include "web/JsonToJuce.h"

#include "support/Folders.h"
#include "support/SafePaths.h"
#include "support/TreeFormats.h"

#include <bitset>

namespace tessarel
{
namespace
{
// The parser and the reader both recurse, so a deeper text could overflow the stack.
constexpr int maxNesting = 256;

// More overflow the parser's 64-bit integer.
constexpr int maxWholeDigits = 18;

bool isTooLongANumber (const char* text)
{
    const auto startsWholePart = text[-1] != '.' && ! juce::CharacterFunctions::isDigit (text[-1]);
    return startsWholePart && std::strspn (text, "0123456789") > maxWholeDigits;
}

/** The parser takes whatever follows a minus sign for a digit, so that "-}" reads as a number. */
bool isMinusWithoutDigits (const char* text)
{
    if (*text != '-')
        return false;

    while (juce::CharacterFunctions::isWhitespace (*++text))
        ;

    return ! juce::CharacterFunctions::isDigit (*text);
}

/** The text starts with a bracket. */
bool exceedsParser (const juce::String& text)
{
    int depth = 0;
    char openQuote = 0, lastMark = 0;
    std::bitset<maxNesting + 2> isObject; // by depth

    for (const auto* c = text.toRawUTF8(); *c != 0 && depth <= maxNesting; ++c)
    {
        if (openQuote != 0)
        {
            if (*c == '\\' && c[1] != 0)
                ++c;
            else if (*c == openQuote)
                openQuote = 0;

            continue;
        }

        // The parser makes each key an identifier, which must not be empty.
        const auto isKey = isObject[(size_t) depth] && (lastMark == '{' || lastMark == ',');

        if (*c == '"' && c[1] == '"' && isKey)
            return true;

        if (! juce::CharacterFunctions::isWhitespace (*c))
            lastMark = *c;

        if (*c == '"' || *c == '\'') // JUCE's parser takes both.
            openQuote = *c;
        else if (*c == '[' || *c == '{')
            isObject[(size_t) ++depth] = *c == '{';
        else if (*c == ']' || *c == '}')
            depth = std::max (0, depth - 1);
        else if (isTooLongANumber (c) || isMinusWithoutDigits (c))
            return true;
    }

    return depth > maxNesting;
}

std::optional<juce::var> parseJson (const juce::String& text)
{
    // JUCE parses only an object or an array at the top; inside brackets a bare number or string passes too.
    const auto wrapped = "[" + text + "]";
    juce::var parsed;

    if (exceedsParser (wrapped) || juce::JSON::parse (wrapped, parsed).failed() || parsed.size() != 1)
        return {};

    return parsed[0];
}
} // namespace

bool JsonToJuceReader::ReadJsonSynchronous (const juce::String& text, juce::ValueTree& target)
{
    tree = target;
    const auto json = parseJson (text);

    if (json)
        ReadObject (*json, tree);

    return json.has_value();
}

void JsonToJuceReader::ReadObject (const juce::var& value, juce::ValueTree& target)
{
    if (const auto* elements = value.getArray())
    {
        ReadArray (*elements, target);
    }
    else if (auto* object = value.getDynamicObject())
    {
        for (const auto& [name, member] : object->getProperties() | std::views::reverse)
        {
            if (member.isObject())
                AddChildToTree (name, member, target);
            else
                target.setProperty (name, member, nullptr);
        }
    }
}

void JsonToJuceReader::ReadArray (const juce::Array<juce::var>& elements, juce::ValueTree& target)
{
    for (int i = 0; i < elements.size(); ++i)
    {
        if (const auto& element = elements.getReference (i); element.isObject())
            AddChildToTree (element.isArray() ? "array" : "object", element, target);
        else
            target.setProperty (juce::String (i), element.toString(), nullptr);
    }
}

void JsonToJuceReader::AddChildToTree (const juce::Identifier& type, const juce::var& value, juce::ValueTree& parent)
{
    juce::ValueTree child (type);
    ReadObject (value, child);
    parent.appendChild (child, nullptr);
}

void JsonToJuceReader::saveToFile()
{
    if (! tree.hasProperty ("Artist") || ! tree.hasProperty ("filename"))
        return;

    const auto name = juce::File::createLegalFileName (tree["artist"].toString() + "_" + tree["filename"].toString());
    const auto file = safeChild (appDir().getChildFile ("TrackData"), name);

    if (file != juce::File() && writeTreeFile (file, tree))
    {
        path = tree["path"];
        sendChangeMessage();
    }
}

juce::ValueTree treeFromJson (const juce::String& text, const juce::Identifier& type)
{
    juce::ValueTree tree (type);
    JsonToJuceReader().ReadJsonSynchronous (text, tree);
    return tree;
}
} // namespace tessarel
