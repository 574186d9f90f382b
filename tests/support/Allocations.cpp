#include "tests/support/Allocations.h"

#include <cstdlib>
#include <sys/resource.h>

namespace
{
thread_local int* counter = nullptr;
}

extern "C" void allocationWasCounted()
{
    ++*counter;
}

static void noteAllocation()
{
    if (counter != nullptr)
        allocationWasCounted();
}

#if TESSAREL_SANITIZED

// A sanitizer owns the allocator, and offers hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t), void (*) (const volatile void*));

[[maybe_unused]] static const auto hooks = __sanitizer_install_malloc_and_free_hooks (
    [] (const volatile void*, size_t) { noteAllocation(); }, [] (const volatile void*) { noteAllocation(); });

#else

extern "C" {
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

#pragma GCC visibility push(default)
// clang-format off
    void* malloc (size_t size) noexcept                          { noteAllocation(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size) noexcept            { noteAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* old, size_t size) noexcept              { noteAllocation(); return __libc_realloc (old, size); }
    void* aligned_alloc (size_t alignment, size_t size) noexcept { noteAllocation(); return __libc_memalign (alignment, size); }
// clang-format on

void free (void* memory) noexcept
{
    if (memory != nullptr)
        noteAllocation();

    __libc_free (memory);
}
#pragma GCC visibility pop
}

#endif

int tessarel::test::countAllocations (const std::function<void()>& work)
{
    auto count = 0;
    counter = &count;
    work();
    counter = nullptr;
    return count;
}

long tessarel::test::countPageFaults (const std::function<void()>& work)
{
    const auto faults = []
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    };

    const auto before = faults();
    work();
    return faults() - before;
}
