#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tessarel
{
/** Points HOME at a fresh folder and removes the folder afterwards.

    Tests and development tools make one before anything else runs, since Tessarel deletes and overwrites a user's files.
*/
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (mkdtemp (path.data()) == nullptr)
            std::abort();

        // Windows must still be allowed on the user's display.
        if (const auto* home = std::getenv ("HOME"))
            setenv ("XAUTHORITY", (std::string (home) + "/.Xauthority").c_str(), 0);

        setenv ("HOME", path.c_str(), 1);

        for (const auto* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR" })
            unsetenv (name);
    }

    ~TemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (path, ignored);
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

private:
    std::string path = std::filesystem::temp_directory_path() / "tessarel-home-XXXXXX";
};
} // namespace tessarel
