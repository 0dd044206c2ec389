// Counts every call of the global allocation functions, so that a test can
// show that the code it calls never allocates. This header replaces operator
// new and delete: include it from exactly one source file of an executable.
#ifndef QORCLD_TEST_ALLOCATION_COUNTER_H
#define QORCLD_TEST_ALLOCATION_COUNTER_H

#include <atomic>
#include <cstdlib>
#include <new>

namespace allocation {

inline std::atomic<long> calls{0};

// Allocations made so far by every thread of the process.
inline long Count() { return calls.load(); }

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
inline void Release(void* p) noexcept { std::free(p); }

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
void operator delete(void* p) noexcept { allocation::Release(p); }
void operator delete[](void* p) noexcept { allocation::Release(p); }
void operator delete(void* p, std::size_t) noexcept { allocation::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { allocation::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { allocation::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { allocation::Release(p); }

#endif
