// Shared by the ring and field extension tests: exact values in GMP
// rationals, the expansion invariants, a counting allocator that can fail on
// request, and random operands whose exactness domain is tracked.
#ifndef QORCLD_TEST_RING_FIELD_SUPPORT_H
#define QORCLD_TEST_RING_FIELD_SUPPORT_H

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ExpansionChecks.h"
#include "QORCldFloatFieldExtension.h"
#include "QORCldFloatRingExtension.h"
#include "QORCldRounding.h"
#include "QORMoxAllocatorForFloatRingExtension.h"
#include "TestScale.h"

namespace ringtest {

using testscale::Cases;

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The exact value; every component must be finite.
inline mpq_class Exact(const QORCldFloatRingExtension& x)
{
    return expansion::ExactValue(x.GetComponentCount(), x.GetComponents());
}

// Precondition: a nonzero denominator.
inline mpq_class Exact(const QORCldFloatFieldExtension& x)
{
    return Exact(x.GetNumerator()) / Exact(x.GetDenominator());
}

inline int Sgn(const mpq_class& x) { return sgn(x) > 0 ? 1 : (sgn(x) < 0 ? -1 : 0); }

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

// The range of set-bit exponents of a value's components: an upper bound
// of every component's highest bit and a lower bound of every lowest bit.
struct BitRange {
    bool zero = true;
    int low = 0;
    int high = 0;
};

inline BitRange RangeOf(const QORCldFloatRingExtension& x)
{
    BitRange range;
    for (int i = 0; i < x.GetComponentCount(); ++i) {
        const double c = x.GetComponents()[i];
        if (c == 0.0) continue;
        const int low = expansion::LowestBit(c), high = expansion::HighestBit(c);
        range.low = range.zero ? low : std::min(range.low, low);
        range.high = range.zero ? high : std::max(range.high, high);
        range.zero = false;
    }
    return range;
}

// The operators are exact on these ranges only while no intermediate
// overflows (products are split with a factor of about 2^27) and no product's
// roundoff underflows. Each helper clears safe when that is not certain.
inline BitRange SumRange(const BitRange& a, const BitRange& b, bool& safe)
{
    if (a.zero) return b;
    if (b.zero) return a;
    BitRange sum{false, std::min(a.low, b.low), std::max(a.high, b.high) + 1};
    if (sum.high > 960) safe = false;
    return sum;
}

inline BitRange ProductRange(const BitRange& a, const BitRange& b, bool& safe)
{
    if (a.zero || b.zero) return BitRange{};
    if (a.high > 960 || b.high > 960) safe = false;
    BitRange product{false, a.low + b.low, a.high + b.high + 1};
    if (product.high > 960 || product.low < -1074) safe = false;
    return product;
}

// Puts the thread in downward rounding through the library's record, as
// interval arithmetic leaves it.
inline void LeaveThreadRoundingDownward()
{
    QORCldRounding::SetMinusInfinityMode();
}

inline bool ThreadRoundsToNearest()
{
    return std::fegetround() == FE_TONEAREST;
}

} // namespace ringtest

#endif
