#pragma once

#include "web/ServiceSettings.h"

#include <cfenv>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace tessarel::test
{
/** Puts back, once each test has ended, what a test can change for the whole process: it removes what the test added under the
    home folder, and restores the display that the programs it starts are given, the signed-in user, the service's settings,
    the default look's colours, the pad's edit mode and selected point, which preset was asked of the service last, and the
    main thread's floating-point modes, such as denormals being off, which a hosted plug-in may leave behind.

    ctest runs each test in a process of its own, and the tests are written for that. Many tests in one process must each find
    these as the process had them before it ran any.
*/
class TestIsolation final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart (const testing::TestInfo&) override;
    void OnTestEnd (const testing::TestInfo&) override;

private:
    std::filesystem::path home;
    std::set<std::filesystem::path> homeEntries;
    std::optional<std::string> display;
    std::optional<ServiceSettings> settings; // Held only during a test, since JUCE reports what lives on until shutdown as leaked.
    std::fenv_t floatingPoint {};
    bool wasEditingPoints = false;
    int editedPoint = 0;
};
} // namespace tessarel::test
