#include "support/Folders.h"
#include "support/Links.h"
#include "support/SafePaths.h"
#include "support/TreeFormats.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tessarel
{
TEST (Folders, LieInTheTemporaryHome)
{
    EXPECT_TRUE (juce::File ("~").getFileName().startsWith ("tessarel-home-"));
    EXPECT_EQ (appDir(), juce::File ("~/.config/Ferrowind Software"));
    EXPECT_TRUE (factoryPresetDir().isAChildOf (juce::File ("~")));
}

TEST (SafePaths, HostileNamesGiveNoFile)
{
    for (const auto* name : { "../x", "/x", "~/x", "~root", "a\\..\\x", "", ".", "..", "a/../../x", "a//b" })
    {
        EXPECT_EQ (safeChild (presetDir(), name), juce::File()) << name;
        EXPECT_EQ (safeDescendant (presetDir(), name), juce::File()) << name;
    }

    EXPECT_EQ (safeChild (presetDir(), "..a, b; c").getParentDirectory(), presetDir());
    EXPECT_EQ (safeDescendant (presetDir(), "a/b.fx"), presetDir().getChildFile ("a/b.fx"));
    EXPECT_EQ (safeChild (safeChild (presetDir(), ".."), "x"), juce::File());
}

TEST (AtomicFile, ReplacesOrReportsFailureAndLeavesNothingBehind)
{
    const auto file = settingsDir().getChildFile ("a");
    ASSERT_TRUE (replaceFile (file, "a longer old text"));
    ASSERT_TRUE (replaceFile (file, "new", 3, FileAccess::ownerOnly));
    EXPECT_EQ (file.loadFileAsString(), "new");

    using std::filesystem::perms;
    EXPECT_EQ (std::filesystem::status (file.getFullPathName().toStdString()).permissions(), perms::owner_read | perms::owner_write);

    EXPECT_FALSE (replaceFile (file.getChildFile ("below a file"), "x"));
    EXPECT_FALSE (replaceFile (settingsDir(), "over a folder"));
    EXPECT_FALSE (replaceFile ({}, "no file"));
    EXPECT_EQ (appDir().findChildFiles (juce::File::findFiles, true).size(), 1);
}

TEST (Links, OnlyWebAddressesReachTheBrowser)
{
    juce::StringArray opened;
    setLinkOpener ([&] (const juce::String& address) { return opened.addIfNotAlreadyThere (address); });

    for (const auto* address : { "file:///etc/passwd", "/bin/sh", "--help", "javascript:x", "", " http://x" })
        EXPECT_FALSE (openLink (address)) << address;

    EXPECT_TRUE (openLink ("https://example.com/?a=1&b=$(x)"));
    EXPECT_EQ (opened, juce::StringArray ("https://example.com/?a=1&b=$(x)"));
    setLinkOpener (nullptr);
}

TEST (TreeFormats, BytesComeBackWholeOrNotAtAll)
{
    const juce::ValueTree tree (
        "state", { { "int", 3 }, { "real", 0.5 }, { "flag", true }, { "text", "x" }, { "list", juce::Array<juce::var> { 1, "a" } } },
        { { "child", { { "data", juce::MemoryBlock (5, true) }, { "none", {} } } } });
    const auto bytes = treeToBytes (tree);
    EXPECT_TRUE (treeFromBytes (bytes).isEquivalentTo (tree));

    for (size_t length = 0; length < bytes.getSize(); ++length)
        EXPECT_FALSE (treeFromBytes (bytes.getData(), length).isValid()) << length;

    const std::string endlessChildren ("a\0\0\4\xff\xff\xff\x7f", 8);
    std::string nested;

    for (int i = 0; i < 100'000; ++i)
        nested.append ("a\0\0\1\1", 5);

    for (const auto& hostile : { endlessChildren, nested })
        EXPECT_FALSE (treeFromBytes (hostile.data(), hostile.size()).isValid());
}

TEST (TreeFormats, XmlKeepsNamesThatStartWithADigit)
{
    const juce::ValueTree tree ("Preset", { { "name", "a <b> \"1st\" 2x='3'" } }, { { "0Band21", { { "1", "7" } }, { { "2x", {} } } } });
    const auto xml = treeToXml (tree);

    EXPECT_TRUE (xml.contains ("<0Band21 1=\"7\">")) << xml;
    EXPECT_TRUE (treeFromXml (xml).isEquivalentTo (tree));

    for (const auto& damaged : { xml.dropLastCharacters (6), juce::String ("text"), juce::String::repeatedString ("<a>", 100'000),
                                 juce::String ("<a b=1><c/></a>"), juce::String ("<a><b c='1' &x; d='2'/></a>") })
        EXPECT_FALSE (treeFromXml (damaged).isValid()) << damaged.substring (0, 20);

    EXPECT_TRUE (treeFromXml ("<a b = '&amp;'><c/></a>").isEquivalentTo (juce::ValueTree ("a", { { "b", "&" } }, { { "c", {} } })));
}

TEST (TreeFormats, AFileOfXmlIsReadInEachEncodingThatAPresetComesIn)
{
    const auto accented = juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9"));
    const auto file = settingsDir().getChildFile ("preset.xml");
    const auto utf16 = [] (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeShort ((short) 0xfeff);

        for (const auto c : text)
            out.writeShort ((short) c);

        return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
    };

    for (const auto& [bytes, value] : { std::pair<std::string, juce::String> ("<a b='caf\xc3\xa9'/>", accented),
                                        { "\xef\xbb\xbf<a b='caf\xc3\xa9'/>", accented },
                                        { utf16 ("<a b='" + accented + "'/>"), accented },
                                        { "<a b='caf\xe9'/>", accented },
                                        { std::string ("<a b='1'/>\0\xff<", 13), "1" },
                                        { std::string ("<a b='1'>\0</a>", 14), {} } })
    {
        ASSERT_TRUE (replaceFile (file, bytes.data(), bytes.size()));
        EXPECT_EQ (readXmlTreeFile (file)["b"].toString(), value) << bytes;
        EXPECT_EQ (readXmlTreeFile (file).isValid(), value.isNotEmpty()) << bytes;
    }

    EXPECT_FALSE (readXmlTreeFile (file.getSiblingFile ("missing.xml")).isValid());
}

TEST (TreeFormats, XmlKeepsBinaryDataAndEveryCharacter)
{
    const juce::ValueTree tree ("Preset", { { "data", juce::MemoryBlock ("\0\1\xff", 3) },
                                            { "name", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \t\n\x01 \xf0\x9f\x8e\xb9")) } });
    EXPECT_TRUE (treeFromXml (treeToXml (tree)).isEquivalentTo (tree)) << treeToXml (tree);

    EXPECT_EQ (treeFromXml ("<a b='&#233;&#xE9;&LT;&apos;'/>")["b"].toString(),
               juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xc3\xa9<'")));
    EXPECT_EQ (treeFromXml ("<a b='1' b='2'/>")["b"].toString(), "1");

    for (const auto* damaged : { "<a b='&nbsp;'/>", "<a b='&#0;'/>", "<a b='&#x110000;'/>", "<a b='&amp'/>", "<a></b>", "<a b='1'c/>" })
        EXPECT_FALSE (treeFromXml (damaged).isValid()) << damaged;
}
} // namespace tessarel

namespace tessarel::test
{
namespace
{
/** One node of `numProperties` properties and `numChildren` empty children, in JUCE's binary form: setting that many on a
    tree would itself take JUCE minutes.
*/
juce::MemoryBlock binaryNode (int numProperties, int numChildren)
{
    juce::MemoryOutputStream out;
    out.writeString ("node");
    out.writeCompressedInt (numProperties);

    for (int i = 0; i < numProperties; ++i)
    {
        out.writeString ("p" + juce::String (i));
        juce::var (i).writeToStream (out);
    }

    out.writeCompressedInt (numChildren);

    for (int i = 0; i < numChildren; ++i)
        juce::ValueTree ("c").writeToStream (out);

    return out.getMemoryBlock();
}

juce::String xmlNode (int numAttributes, int numChildren)
{
    juce::MemoryOutputStream out;
    out << "<node";

    for (int i = 0; i < numAttributes; ++i)
        out << " p" << i << "=\"" << i << "\"";

    out << ">";

    for (int i = 0; i < numChildren; ++i)
        out << "<c/>";

    out << "</node>";
    return out.toString();
}
} // namespace

TEST (TreeFormats, ANodeOfMorePropertiesOrChildrenThanAnyRealFileIsRefused)
{
    for (const auto& [numProperties, numChildren, isReal] :
         { std::tuple (1'000, 1'000, true), { 200'000, 0, false }, { 0, 300'000, false }, { 1'000'000, 1'000'000, false } })
    {
        const auto bytes = binaryNode (numProperties, numChildren);
        const auto fromBytes = treeFromBytes (bytes);
        const auto fromXml = treeFromXml (xmlNode (numProperties, numChildren));

        EXPECT_EQ (fromBytes.isValid(), isReal) << numProperties << " x " << numChildren;
        EXPECT_EQ (fromXml.isValid(), isReal) << numProperties << " x " << numChildren;

        if (isReal)
        {
            EXPECT_EQ (fromBytes.getNumProperties(), numProperties);
            EXPECT_EQ (fromXml.getNumChildren(), numChildren);
        }
    }

    // What counts is what is on one node: many nodes may each hold many.
    const auto wide = xmlNode (0, 9'000);
    EXPECT_TRUE (treeFromXml ("<a>" + juce::String::repeatedString (wide, 20) + "</a>").isValid());
}

TEST (TreeFormats, AThreadThatIsAskedToStopGivesUpALongDocument)
{
    const auto document =
        "<a>" + juce::String::repeatedString ("<b>" + juce::String::repeatedString ("<c d=\"1\"/>", 9'000) + "</b>", 50) + "</a>";
    const auto file = settingsDir().getChildFile ("long.xml");
    ASSERT_TRUE (replaceFile (file, document));

    for (const auto& read : std::initializer_list<std::function<juce::ValueTree()>> { [&] { return treeFromXml (document); },
                                                                                      [&] { return readXmlTreeFile (file); } })
    {
        std::atomic<bool> isValid { true };

        struct Reader final : juce::Thread
        {
            Reader (const std::function<juce::ValueTree()>& readIt, std::atomic<bool>& valid)
                : Thread ("Reader"), read (readIt), isValid (valid)
            {}

            void run() override
            {
                signalThreadShouldExit();
                isValid = read().isValid();
            }

            const std::function<juce::ValueTree()>& read;
            std::atomic<bool>& isValid;
        } reader (read, isValid);

        reader.startThread();
        ASSERT_TRUE (reader.waitForThreadToExit (10'000));
        EXPECT_FALSE (isValid);
        EXPECT_TRUE (read().isValid());
    }
}
} // namespace tessarel::test
