#pragma once

#include <gtest/gtest.h>

namespace tessarel::test
{
/** Gives the tests of views a virtual display of their own.

    A display has one pointer and one keyboard focus, and tests that run side by side would take them from each other. The
    display is there before the first test, since JUCE keeps the one it finds first, and the programs that tests start and the
    tests' own reading of the screen follow DISPLAY.
*/
class PrivateDisplay final : public testing::EmptyTestEventListener
{
public:
    PrivateDisplay();
    ~PrivateDisplay() override;

    void OnTestProgramStart (const testing::UnitTest&) override;

private:
    pid_t server = 0;
};
} // namespace tessarel::test
