#include "mods/WaveGenerator.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/Waiting.h"
#include "ui/WaveformComboBox.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
struct WaveformPickerThreads : testing::Test
{
    WaveformPickerThreads()
    {
        picker.setSize (80, 60);
        picker.setWaveGenerator (generator);
        window.emplace (picker);
    }

    juce::Path triangle() const { return picker.icons[3]->getPath(); }

    [[nodiscard]] bool gridsLoad() const
    {
        return waitUntil (
            [this]
            { return std::ranges::all_of (picker.icons, [] (auto* icon) { return icon->getPath().getBounds().getHeight() > 30; }); });
    }

    std::shared_ptr<WaveGenerator> generator = std::make_shared<WaveGenerator>();
    WaveformComboBox picker;
    std::optional<TestWindow> window;
};

TEST_F (WaveformPickerThreads, DrawsSixWavesOnceTheirGridsHaveLoaded)
{
    EXPECT_EQ (picker.getHeight(), 40);
    ASSERT_TRUE (gridsLoad());

    Mouse (picker).click();
    savePicture (renderToImage (*juce::Component::getCurrentlyModalComponent(), 2.0f), "waveforms");
    ASSERT_TRUE (chooseMenuItem (4));

    picker.redrawIcons();
    EXPECT_EQ (picker.selectedIndex, 4);
    EXPECT_EQ (picker.ids, (juce::Array { 1, 2, 3, 4, 5, 6 }));
}

TEST_F (WaveformPickerThreads, EndsUpShowingTheLastOfManyChanges)
{
    ASSERT_TRUE (gridsLoad());
    const auto plain = triangle();

    generator->skew = 0.8f;
    picker.redrawIcons();
    const auto skewed = triangle();
    ASSERT_NE (skewed, plain);

    // Each tick of this clock comes just before or after one of the picker's, which starts or collects a render.
    int numChanges = 0;
    const auto changeEveryFrame = [&] { generator->skew = ++numChanges < 6 ? -0.1f * (float) numChanges : 0.8f; };
    const FrameClock clock (picker, 20.0, changeEveryFrame);

    ASSERT_TRUE (waitUntil ([&] { return triangle() != skewed; }));
    EXPECT_TRUE (waitUntil ([&] { return numChanges > 6 && triangle() == skewed; }));
}
} // namespace
} // namespace tessarel::test
