#pragma once

#include <gtest/gtest.h>

namespace tessarel::test
{
/** Gives the tests of views a virtual display of their own.

    A display has one pointer and one keyboard focus, and tests that run side by side would take them from each other.
*/
class PrivateDisplay final : public testing::EmptyTestEventListener
{
public:
    PrivateDisplay();
    ~PrivateDisplay() override;

    void OnTestStart (const testing::TestInfo&) override;

private:
    pid_t server = 0;
};
} // namespace tessarel::test
