#pragma once

#include <functional>

namespace tessarel::test
{
/** How often this thread allocates or frees, by any route down to malloc, while it runs `work`.
    To see where, set a breakpoint on `allocationWasCounted`.
*/
int countAllocations (const std::function<void()>& work);

/** How often this thread waited for the system to map a page of memory while it runs `work`. */
long countPageFaults (const std::function<void()>& work);
} // namespace tessarel::test
