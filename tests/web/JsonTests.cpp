#include "support/Folders.h"
#include "tests/support/Files.h"
#include "web/JsonToJuce.h"

#include <gmock/gmock.h>

namespace tessarel::test
{
namespace
{
TEST (Json, BecomesAValueTree)
{
    const juce::ValueTree expected (
        "response", { { "a", 1 } },
        { juce::ValueTree ("user", { { "name", "x" } }),
          juce::ValueTree ("items", { { "1", "7" } }, { juce::ValueTree ("object", { { "id", 5 } }), juce::ValueTree ("array") }) });

    const auto tree = treeFromJson (R"({"a":1,"items":[{"id":5},7,[]],"user":{"name":"x"}})", "response");
    EXPECT_TRUE (tree.isEquivalentTo (expected));
    EXPECT_TRUE (tree["a"].isInt());
    EXPECT_TRUE (tree.getChild (1)["1"].isString());
}

TEST (Json, KeepsANullAsNothingAndAddsToWhatIsThere)
{
    juce::ValueTree tree ("response");
    const auto text = R"({"gone":null,"list":[null,1]})";

    for (int reading = 0; reading < 2; ++reading)
        ASSERT_TRUE (JsonToJuceReader().ReadJsonSynchronous (text, tree));

    EXPECT_TRUE (tree.hasProperty ("gone"));
    EXPECT_TRUE (tree["gone"].isVoid());
    ASSERT_EQ (tree.getNumChildren(), 2) << "each reading adds its own";

    for (const auto& list : tree)
    {
        EXPECT_TRUE (list["0"].isString());
        EXPECT_EQ (list["0"].toString(), "");
        EXPECT_EQ (list["1"].toString(), "1");
    }
}

TEST (Json, TellsJsonFromOtherText)
{
    const auto brackets = juce::String::repeatedString ("[", 100'000);

    const std::pair<juce::String, bool> cases[] { { "", false },
                                                  { "404 Not Found", false },
                                                  { R"({"a":)", false },
                                                  { brackets, false },
                                                  { "['\"'," + brackets, false },
                                                  { "\"" + brackets + "\"", true },
                                                  { "7", true },
                                                  { R"({"a":-})", false },
                                                  { "[-x]", false },
                                                  { "- 1e-2", true },
                                                  { R"("-")", true } };
    for (const auto& [text, isJson] : cases)
    {
        juce::ValueTree tree ("response");
        EXPECT_EQ (JsonToJuceReader().ReadJsonSynchronous (text, tree), isJson) << text.substring (0, 20);
        EXPECT_EQ (tree.getNumProperties() + tree.getNumChildren(), 0);
    }
}

TEST (Json, AnEmptyKeyIsRefusedAndAnEmptyStringIsNot)
{
    juce::ValueTree tree ("response");

    for (const auto* text : { R"({"":1})", R"({"a":[{"b":1}],""})", R"({"a":1, "" })" })
        EXPECT_FALSE (JsonToJuceReader().ReadJsonSynchronous (text, tree)) << text;

    EXPECT_TRUE (JsonToJuceReader().ReadJsonSynchronous (R"({"a":["",""],"b":""})", tree));
    EXPECT_TRUE (tree.hasProperty ("b"));
}

TEST (Json, ANumberThatWouldOverflowIsRefused)
{
    const auto digits = juce::String::repeatedString ("4", 30);
    juce::ValueTree tree ("response");

    EXPECT_FALSE (JsonToJuceReader().ReadJsonSynchronous ("{\"a\":" + digits + "}", tree));
    EXPECT_TRUE (JsonToJuceReader().ReadJsonSynchronous ("{\"a\":0." + digits + ",\"b\":\"" + digits + "\"}", tree));
}

TEST (Json, ATrackIsSavedInsideItsFolder)
{
    juce::ValueTree tree ("track");
    JsonToJuceReader reader;
    reader.ReadJsonSynchronous (R"({"Artist":"A","artist":"../../a","filename":"b"})", tree);
    reader.saveToFile();

    EXPECT_THAT (listFiles (appDir()), testing::ElementsAre (testing::StartsWith ("TrackData/")));
}
} // namespace
} // namespace tessarel::test
