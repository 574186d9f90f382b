#include "product/PointEditing.h"
#include "style/StyleSheet.h"
#include "tests/support/Files.h"
#include "tests/support/TestIsolation.h"
#include "web/CurrentUser.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace tessarel::test
{
TEST (TestIsolation, PutsBackWhatATestChangedForTheWholeProcess)
{
    const auto& thisTest = *testing::UnitTest::GetInstance()->current_test_info();
    const auto kept = writeFile (juce::File ("~/kept/old.txt"), "old");
    const auto settings = getServiceSettings();
    TestIsolation isolation;

    auto& style = StyleSheet::getDefault();
    const auto seed = style.findColour (StyleSheet::seedColourId);
    const auto wasEditingPoints = editMode;
    const auto editedPoint = editingCPIndex;

    isolation.OnTestStart (thisTest);
    style.buildColors (juce::Colours::red);
    writeFile (juce::File ("~/kept/new.txt"), "new");
    writeFile (juce::File ("~/made/deep/new.txt"), "new");
    currentUser::referTo ({ "userData", { { "email", "a@b.c" }, { "id", 7 } } });
    setServiceSettings ({ .baseUrl = "http://127.0.0.1:9/" });
    const juce::ScopedNoDenormals noDenormals;
    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", "none");
    setenv ("DISPLAY", ":none", 1);
    editMode = ! wasEditingPoints;
    editingCPIndex = editedPoint + 2;
    isolation.OnTestEnd (thisTest);

    EXPECT_EQ (listFiles (juce::File ("~/kept")), std::vector<std::string> { "old.txt" });
    EXPECT_FALSE (juce::File ("~/made").exists());
    EXPECT_EQ (currentUser::id(), -1);
    EXPECT_EQ (getServiceSettings().baseUrl, settings.baseUrl);
    EXPECT_EQ (style.findColour (StyleSheet::seedColourId), seed);
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("DISPLAY", "none"), display);
    EXPECT_EQ (editMode, wasEditingPoints);
    EXPECT_EQ (editingCPIndex, editedPoint);

    volatile auto denormal = 1e-40f;
    EXPECT_NE (denormal * 0.5f, 0.0f) << "denormals are still off";

    kept.getParentDirectory().deleteRecursively();
}
} // namespace tessarel::test
