// Shared by the ring and field extension tests: the number oracle, the
// expansion invariants, a counting allocator that can fail on request, and
// random operands.
#ifndef QORCLD_TEST_RING_FIELD_SUPPORT_H
#define QORCLD_TEST_RING_FIELD_SUPPORT_H

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BitPatterns.h"
#include "ExpansionChecks.h"
#include "NumberOracle.h"
#include "QORCldFloatFieldExtension.h"
#include "QORCldFloatRingExtension.h"
#include "QORCldRounding.h"
#include "QORMoxAllocatorForFloatRingExtension.h"
#include "TestScale.h"
#include "ThreadRounding.h"

namespace ringtest {

using namespace number_oracle;
using testscale::Cases;

// Nonoverlapping, increasing magnitude, no zero component but a lone zero.
inline ::testing::AssertionResult IsExpansion(const QORCldFloatRingExtension& x)
{
    const int n = x.GetComponentCount();
    const double* c = x.GetComponents();
    if (n == 0) return ::testing::AssertionFailure() << "empty";
    if (expansion::IsNonoverlapping(n, c) && expansion::IsZeroEliminated(n, c))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expansion::Describe(n, c)
                                         << " overlaps, is out of order or holds a zero";
}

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

// A double of random sign and 53-bit significand with magnitude in
// [2^lowExponent, 2^(highExponent + 1)).
inline double RandomDouble(std::mt19937_64& random, int lowExponent, int highExponent)
{
    std::uniform_int_distribution<int> exponent(lowExponent, highExponent);
    const double significand = static_cast<double>((random() >> 11) | (std::uint64_t{1} << 52));
    const double magnitude = std::ldexp(significand, exponent(random) - 52);
    return (random() & 1) ? magnitude : -magnitude;
}

// Puts the thread in downward rounding through the library's record, as
// interval arithmetic leaves it.
inline void LeaveThreadRoundingDownward()
{
    QORCldRounding::SetMinusInfinityMode();
}

inline bool ThreadRoundsToNearest()
{
    return rounding::ThreadRoundsIn(QORCldRounding::NearestMode);
}

} // namespace ringtest

#endif
