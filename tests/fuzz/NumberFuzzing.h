// Shared by the ring and field number targets: a host allocator that records
// every block and fails or throws at a chosen request, snapshots of numbers
// taken outside that allocator, the operands the programs start from, and
// the frame of a program over a few registers.
#ifndef QORCLD_FUZZ_NUMBER_FUZZING_H
#define QORCLD_FUZZ_NUMBER_FUZZING_H

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BitPatterns.h"
#include "ExpansionChecks.h"
#include "FuzzTarget.h"
#include "NumberOracle.h"
#include "QORCldFloatFieldExtension.h"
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
    return number_oracle::ComponentBits(x);
}

inline std::pair<Snapshot, Snapshot> Take(const QORCldFloatFieldExtension& x)
{
    return {Take(x.GetNumerator()), Take(x.GetDenominator())};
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
        Fail(std::string(what) + ": a non-finite number of " + std::to_string(x.GetComponentCount())
             + " components");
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

// The frame of a program over a few registers of one number type. Derived
// makes each register's first value (NewLeaf), runs one step at a time while
// the input lasts (Step), and says what of a register is still known exactly
// (Track).
template <typename Derived, typename Number>
class NumberProgram
{
public:
    struct Register {
        Number value;
        bool exact = true; // the value is known: expected holds it
        mpq_class expected = 0;
    };

    explicit NumberProgram(Generator& g) : _G(g), _Allocator(g) {}

    void Run(int steps)
    {
        for (int k = 0; k < kRegisters; ++k) Catching([&] { Self().NewLeaf(_R[k]); }, k);
        for (int step = 0; step < steps && !_G.Exhausted(); ++step) Self().Step();
    }

protected:
    static constexpr int kRegisters = 4;

    // Runs op; a throw from the allocator must leave every register as it
    // was, but for the target, the one being assigned to, which holds some
    // valid number afterwards (empty, or another value).
    template <typename Op>
    void Catching(Op op, int target = -1)
    {
        decltype(Take(_R[0].value)) before[kRegisters];
        for (int k = 0; k < kRegisters; ++k) before[k] = Take(_R[k].value);
        try {
            op();
        } catch (const std::bad_alloc&) {
            for (int k = 0; k < kRegisters; ++k) {
                if (k != target && Take(_R[k].value) != before[k])
                    Fail("a throwing allocator changed register " + std::to_string(k));
                Derived::Track(_R[k]);
            }
        }
    }

    int Index(const Register& r) const { return static_cast<int>(&r - _R); }

    // ==, !=, < and > on a and b, whose exact order (-1, 0, +1) is known when
    // exact. Without the memory it needs, a comparison may answer unordered
    // (== 0, != 1, < 0, > 0), but it never claims a relation it could not
    // compute.
    void CheckComparisons(const Register& a, const Register& b, bool exact, int order)
    {
        const struct {
            unsigned char (Number::*compare)(const Number&) const;
            bool expected;
            bool unordered;
        } comparisons[] = {{&Number::operator==, order == 0, false},
                           {&Number::operator!=, order != 0, true},
                           {&Number::operator<, order < 0, false},
                           {&Number::operator>, order > 0, false}};
        for (const auto& c : comparisons) {
            const long long failures = _Allocator.Failures();
            const bool answer = (a.value.*c.compare)(b.value) != 0;
            const bool failed = _Allocator.Failures() != failures;
            if (exact && answer != c.expected && !(failed && answer == c.unordered))
                Fail("a comparison is not exact");
        }
    }

    Generator& _G;
    InstalledAllocator _Allocator; // outlives the registers
    Register _R[kRegisters];

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

// Runs the program of one input. A throw while the registers are made (a
// default field number holds 0/1) ends it there; every block must be back.
template <typename Program>
int RunProgram(const std::uint8_t* data, std::size_t size, int steps)
{
    Generator g(data, size);
    try {
        Program(g).Run(steps);
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

} // namespace fuzz

#endif
