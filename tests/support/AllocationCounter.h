// Counts every heap allocation of the process, so that a test can show that
// the code it calls never allocates. Include it from exactly one source file
// of an executable: it replaces the global operator new and delete.
//
// Clang's ThreadSanitizer runtime, linked statically, defines operator new
// itself, and a second definition does not link. Under it the count comes
// from the sanitizer's allocation hook instead, which sees every allocation
// of the process (malloc included) and replaces nothing.
#ifndef QORCLD_TEST_ALLOCATION_COUNTER_H
#define QORCLD_TEST_ALLOCATION_COUNTER_H

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QORCLD_TEST_COUNT_THROUGH_SANITIZER_HOOK 1
#endif
#endif
#if defined(QORCLD_TEST_COUNT_THROUGH_SANITIZER_HOOK)
#include <sanitizer/allocator_interface.h>
#endif

namespace allocation {

inline std::atomic<long long> calls{0};

// Allocations made so far by every thread of the process.
inline long long Count()
{
    return calls.load();
}

// Allocations made by every thread while f runs.
template <typename Function>
long long CallsDuring(Function&& f)
{
    const long long before = Count();
    f();
    return Count() - before;
}

#if defined(QORCLD_TEST_COUNT_THROUGH_SANITIZER_HOOK)

inline void OnAllocate(const volatile void*, std::size_t)
{
    calls.fetch_add(1);
}
inline void OnRelease(const volatile void*) {}
inline const int hookInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnRelease);

} // namespace allocation

#else

inline void* Allocate(std::size_t size) noexcept
{
    calls.fetch_add(1);
    return std::malloc(size == 0 ? 1 : size);
}

// Kept out of line: inlined into a caller, the free of memory obtained from
// operator new looks mismatched to the compiler's warning.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
inline void
Release(void* p) noexcept
{
    std::free(p);
}

} // namespace allocation

void* operator new(std::size_t size)
{
    if (void* p = allocation::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = allocation::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocation::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocation::Allocate(size);
}
void operator delete(void* p) noexcept
{
    allocation::Release(p);
}
void operator delete[](void* p) noexcept
{
    allocation::Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    allocation::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    allocation::Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    allocation::Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    allocation::Release(p);
}

#endif

#endif
