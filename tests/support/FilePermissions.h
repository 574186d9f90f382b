#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tessarel::test
{
/** Gives a file or folder other permissions for a while, and makes them hold for root too: on the calling thread, and
    on those that it starts afterwards.
*/
class ScopedPermissions
{
public:
    ScopedPermissions (const juce::File& file, mode_t mode) : path (file.getFullPathName())
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        std::array<__user_cap_data_struct, 2> none {};
        syscall (SYS_capset, &header, none.data());
        chmod (path.toRawUTF8(), mode);
    }

    ~ScopedPermissions() { chmod (path.toRawUTF8(), 0700); }

private:
    const juce::String path;
};
} // namespace tessarel::test
