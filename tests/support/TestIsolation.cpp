#include "tests/support/TestIsolation.h"

#include "core/InternalPlugin.h"
#include "product/PointEditing.h"
#include "style/StyleSheet.h"
#include "web/CurrentUser.h"

namespace tessarel::test
{
namespace
{
std::set<std::filesystem::path> listEntries (const std::filesystem::path& folder)
{
    using std::filesystem::directory_options;
    std::set<std::filesystem::path> entries;
    std::error_code error;

    for (std::filesystem::recursive_directory_iterator it (folder, directory_options::skip_permission_denied, error), end;
         ! error && it != end; it.increment (error))
        entries.insert (it->path());

    return entries;
}

/** Editors re-seed the default look as they open, and some tests do on purpose. */
void restoreDefaultColours()
{
    auto* style = StyleSheet::findDefault();
    const auto seed = StyleSheet::getStartingSeed();

    if (style != nullptr && style->findColour (StyleSheet::seedColourId) != StyleSheet::buildPalette (seed).seed)
        style->buildColors (seed);
}
} // namespace

void TestIsolation::OnTestStart (const testing::TestInfo&)
{
    home = juce::File ("~").getFullPathName().toStdString();
    homeEntries = listEntries (home);
    display = std::getenv ("DISPLAY") != nullptr ? std::optional<std::string> (std::getenv ("DISPLAY")) : std::nullopt;
    settings = getServiceSettings();
    std::fegetenv (&floatingPoint);
    wasEditingPoints = editMode;
    editedPoint = editingCPIndex;
}

void TestIsolation::OnTestEnd (const testing::TestInfo&)
{
    for (const auto& entry : listEntries (home))
    {
        const auto parent = entry.parent_path();

        // What lies inside a new folder goes with it.
        if (! homeEntries.contains (entry) && (parent == home || homeEntries.contains (parent)))
        {
            std::error_code ignored;
            std::filesystem::remove_all (entry, ignored);
        }
    }

    if (display.has_value())
        setenv ("DISPLAY", display->c_str(), 1);
    else
        unsetenv ("DISPLAY");

    restoreDefaultColours();
    currentUser::referTo ({});
    if (settings)
        setServiceSettings (*std::exchange (settings, std::nullopt));
    std::fesetenv (&floatingPoint);
    editMode = wasEditingPoints;
    editingCPIndex = editedPoint;
    InternalPlugin::forgetLastDownloadAttempt();
}
} // namespace tessarel::test
