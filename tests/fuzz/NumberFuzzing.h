// Shared by the ring and field number targets: a host allocator that records
// every block and fails or throws at a chosen request, snapshots of numbers
// taken outside that allocator, and the operands the programs start from.
#ifndef QORCLD_FUZZ_NUMBER_FUZZING_H
#define QORCLD_FUZZ_NUMBER_FUZZING_H

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "BitPatterns.h"
#include "ExpansionChecks.h"
#include "FuzzTarget.h"
#include "QORCldFloatRingExtension.h"
#include "QORMoxAllocatorForFloatRingExtension.h"

namespace fuzz {

// Request number failAt (1-based; 0 for none) fails: it returns null, or
// throws std::bad_alloc.
class FailingAllocator : public QORMoxAllocatorForFloatRingExtension
{
public:
    FailingAllocator(long long failAt, bool throws) : _FailAt(failAt), _Throws(throws) {}

    void* Allocate(int byteCount) override
    {
        if (++_Requests == _FailAt) {
            ++_Failures;
            if (_Throws) throw std::bad_alloc();
            return nullptr;
        }
        void* block = std::malloc(static_cast<std::size_t>(byteCount));
        if (block) _Live.insert(block);
        return block;
    }

    void Free(void* block) override
    {
        if (_Live.erase(block) == 0) Fail("a block given back twice, or never handed out");
        std::free(block);
    }

    // Requests that failed so far: an operation during which this changed
    // may have left an empty number.
    long long Failures() const { return _Failures; }
    std::size_t Live() const { return _Live.size(); }

private:
    std::set<void*> _Live;
    long long _Requests = 0;
    long long _Failures = 0;
    long long _FailAt;
    bool _Throws;
};

// The allocator of one input, installed for its life; null for the default
// heap. Every block must be back when it goes.
class InstalledAllocator
{
public:
    explicit InstalledAllocator(Generator& g)
    {
        if (g.OneIn(4)) return;
        const long long failAt = g.OneIn(2) ? g.Integer(1, 60) : 0;
        _Allocator = new FailingAllocator(failAt, g.OneIn(2));
        QORCldFloatRingExtension::SetMemoryAllocator(_Allocator);
    }
    ~InstalledAllocator()
    {
        QORCldFloatRingExtension::SetMemoryAllocator(nullptr);
        if (_Allocator && _Allocator->Live() != 0)
            Fail(std::to_string(_Allocator->Live()) + " blocks never came back");
        delete _Allocator;
    }
    InstalledAllocator(const InstalledAllocator&) = delete;
    InstalledAllocator& operator=(const InstalledAllocator&) = delete;

    long long Failures() const { return _Allocator ? _Allocator->Failures() : 0; }

private:
    FailingAllocator* _Allocator = nullptr;
};

// A number's components, bit for bit, held outside the host's allocator.
using Snapshot = std::vector<std::uint64_t>;

inline Snapshot Take(const QORCldFloatRingExtension& x)
{
    Snapshot bits;
    for (int i = 0; i < x.GetComponentCount(); ++i) bits.push_back(Bits(x.GetComponents()[i]));
    return bits;
}

inline bool AllFinite(const QORCldFloatRingExtension& x)
{
    for (int i = 0; i < x.GetComponentCount(); ++i)
        if (!std::isfinite(x.GetComponents()[i])) return false;
    return true;
}

// At least one component, all finite, nonoverlapping, in increasing
// magnitude, and no zero but a lone zero.
inline bool IsFiniteExpansion(const QORCldFloatRingExtension& x)
{
    const int n = x.GetComponentCount();
    return n > 0 && AllFinite(x) && expansion::IsNonoverlapping(n, x.GetComponents())
           && expansion::IsZeroEliminated(n, x.GetComponents());
}

// A number holding an infinite or NaN component must be that one component:
// carried as components, such values would double the length at each product.
inline void CheckStaysSmall(const QORCldFloatRingExtension& x, const char* what)
{
    if (!AllFinite(x) && x.GetComponentCount() != 1)
        Fail(std::string(what) + ": a non-finite number of "
             + std::to_string(x.GetComponentCount()) + " components");
}

// A double of full significand, any sign, magnitude about 2^-300 to 2^300;
// or now and then any double at all.
inline double OperandDouble(Generator& g)
{
    if (g.OneIn(4)) return AnyDouble(g);
    const double significand = static_cast<double>((g.Bits() >> 11) | (std::uint64_t{1} << 52));
    const double magnitude = std::ldexp(significand, g.Integer(-300, 300) - 52);
    return g.OneIn(2) ? magnitude : -magnitude;
}

} // namespace fuzz

#endif
