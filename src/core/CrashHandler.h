#pragma once

namespace tessarel
{
/** While it exists, a crash writes its backtrace to the crash log and then goes on to whoever handled it before.
    There is at most one, the shared data's, and it lives as long as that. The crash may come on any thread.
*/
class CrashHandler
{
public:
    CrashHandler();
    ~CrashHandler();

    CrashHandler (const CrashHandler&) = delete;
    CrashHandler& operator= (const CrashHandler&) = delete;
};
} // namespace tessarel
