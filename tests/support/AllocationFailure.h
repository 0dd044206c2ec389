// A host allocator for the ring and field numbers that records every block and
// fails, returning null or throwing, at a chosen request; and the harness that
// fails each request of a computation in turn.
#ifndef QORCLD_TEST_ALLOCATION_FAILURE_H
#define QORCLD_TEST_ALLOCATION_FAILURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "QORCldFloatRingExtension.h"
#include "QORMoxAllocatorForFloatRingExtension.h"

namespace ringtest {

// How CountingAllocator fails its chosen request.
enum class AllocatorFailure { ReturnNull, Throw };

// Records every block; Allocate number failAt (1-based) fails: it returns
// null, or throws std::bad_alloc.
class CountingAllocator : public QORMoxAllocatorForFloatRingExtension
{
public:
    explicit CountingAllocator(long failAt = 0,
                               AllocatorFailure failure = AllocatorFailure::ReturnNull)
        : _FailAt(failAt), _Failure(failure)
    {
    }

    void* Allocate(int byteCount) override
    {
        ++allocateCalls;
        lastByteCount = byteCount;
        byteCounts.push_back(byteCount);
        if (allocateCalls == _FailAt) {
            if (_Failure == AllocatorFailure::Throw) throw std::bad_alloc();
            return nullptr;
        }
        void* block = std::malloc(static_cast<std::size_t>(byteCount));
        live.insert(block);
        return block;
    }

    void Free(void* block) override
    {
        ++freeCalls;
        if (live.erase(block) == 0) ++foreignFrees;
        std::free(block);
    }

    long allocateCalls = 0;
    long freeCalls = 0;
    long foreignFrees = 0; // blocks freed twice or never handed out
    int lastByteCount = 0;
    std::vector<int> byteCounts; // of every request, in order
    std::set<void*> live;

private:
    long _FailAt;
    AllocatorFailure _Failure;
};

// Installs an allocator for one scope. Every number made inside must be gone
// before the scope ends.
class ScopedAllocator
{
public:
    explicit ScopedAllocator(QORMoxAllocatorForFloatRingExtension* allocator)
    {
        QORCldFloatRingExtension::SetMemoryAllocator(allocator);
    }
    ~ScopedAllocator() { QORCldFloatRingExtension::SetMemoryAllocator(nullptr); }
    ScopedAllocator(const ScopedAllocator&) = delete;
    ScopedAllocator& operator=(const ScopedAllocator&) = delete;
};

// Runs compute once for each of its allocation requests, that request
// throwing std::bad_alloc: the exception must reach this caller, and every
// block handed out must come back. Returns the number of requests compute
// makes when none fails.
template <typename Compute>
long ThrowAtEachRequestInTurn(Compute compute)
{
    for (long throwAt = 1;; ++throwAt) {
        SCOPED_TRACE("request " + std::to_string(throwAt) + " throws");
        CountingAllocator allocator(throwAt, AllocatorFailure::Throw);
        bool thrown = false;
        {
            ScopedAllocator installed(&allocator);
            try {
                compute();
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
        }
        EXPECT_EQ(thrown, allocator.allocateCalls >= throwAt);
        EXPECT_EQ(allocator.foreignFrees, 0);
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks leaked";
        if (!thrown) return allocator.allocateCalls;
    }
}

// Runs compute once for each of its allocation requests, that request
// failing (null): compute must carry on, and every block handed out must come
// back. Returns the number of requests compute makes when none fails.
template <typename Compute>
long FailAtEachRequestInTurn(Compute compute)
{
    for (long failAt = 1;; ++failAt) {
        SCOPED_TRACE("request " + std::to_string(failAt) + " fails");
        CountingAllocator allocator(failAt);
        {
            ScopedAllocator installed(&allocator);
            compute();
        }
        EXPECT_EQ(allocator.foreignFrees, 0);
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks leaked";
        if (allocator.allocateCalls < failAt) return allocator.allocateCalls;
    }
}

} // namespace ringtest

#endif
