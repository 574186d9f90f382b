#include "support/ForeignText.h"
#include "support/TreeFormats.h"

#include <gtest/gtest.h>

namespace tessarel
{
TEST (ForeignText, BrokenSequencesAreReadByteByByte)
{
    const std::string_view sound = "a\xc3\xa9\xe2\x88\x9e\xf0\x9f\x8e\xb9";
    EXPECT_EQ (textFromBytes (sound.data(), sound.size()).length(), 4);

    for (const std::string_view broken : { "\xe0\xe4xy", "a\x80", "a\xe2\x88", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80" })
    {
        EXPECT_FALSE (isUtf8 (broken));
        EXPECT_EQ (textFromBytes (broken.data(), broken.size()).length(), (int) broken.size());
    }
}

TEST (ForeignText, NamesThatXmlCannotHoldGiveNoTree)
{
    for (const auto* xml : { "<-a b=\"1\"/>", "<a .b=\"1\"/>" })
        EXPECT_FALSE (treeFromXml (xml).isValid()) << xml;
}
} // namespace tessarel
