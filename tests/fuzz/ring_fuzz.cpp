// Ring numbers against exact GMP rationals: a short program decoded from the
// input applies +, -, unary -, *, assignment, copying and Approximate to a few
// registers made from doubles of every kind, and compares them, on a host
// allocator that may fail or throw at a chosen request (or on the default
// heap). Where the arithmetic is promised exact (finite components whose sums
// and products neither overflow nor underflow) every result is an expansion
// of the exact value and every comparison and query is exact; a number
// holding a non-finite component is that component alone; a failed request
// leaves an empty result and a comparison unordered, a throwing one reaches
// the caller with the operands unchanged; every block comes back once.
#include <string>

#include "NumberFuzzing.h"
#include "NumberOracle.h"

namespace {

using namespace number_oracle;
using fuzz::Generator;
using Ring = QORCldFloatRingExtension;

// Empty, which reads as zero, or an expansion of finite components.
bool IsExpansion(const Ring& x)
{
    return x.GetComponentCount() == 0 || fuzz::IsFiniteExpansion(x);
}

// Whether x is empty or holds exactly `expected` as an expansion.
bool Holds(const Ring& x, const mpq_class& expected)
{
    return IsExpansion(x) && Exact(x) == expected;
}

class Program : public fuzz::NumberProgram<Program, Ring>
{
public:
    using NumberProgram::NumberProgram;

private:
    friend class fuzz::NumberProgram<Program, Ring>;

    // A register whose value came out of the exact range may hold anything:
    // only an expansion of finite components is tracked further.
    static void Track(Register& r)
    {
        r.exact = IsExpansion(r.value);
        if (r.exact) r.expected = Exact(r.value);
    }

    void NewLeaf(Register& r)
    {
        r.value = Ring(fuzz::OperandDouble(_G));
        if (_G.OneIn(2)) r.value = r.value + Ring(fuzz::OperandDouble(_G));
        Track(r);
    }

    // The result of an operation on exact operands that stays in the exact
    // range, assigned to register d: the exact value, or, when a request
    // failed meanwhile, possibly empty.
    void Expect(Register& d, bool exact, const mpq_class& expected, long long failuresBefore,
                const char* what)
    {
        fuzz::CheckStaysSmall(d.value, what);
        const bool failed = _Allocator.Failures() != failuresBefore;
        if (exact) {
            if (!fuzz::AllFinite(d.value)) {
                fuzz::Fail(std::string(what) + ": a non-finite result in the exact range");
            } else if (failed && d.value.GetComponentCount() == 0) {
                d.expected = 0; // empty reads as zero
            } else if (!Holds(d.value, expected)) {
                fuzz::Fail(std::string(what) + ": not the exact value, or not an expansion");
            } else {
                d.expected = expected;
            }
            d.exact = true;
            return;
        }
        Track(d);
    }

    void Compare(const Register& a, const Register& b)
    {
        bool safe = a.exact && b.exact;
        if (safe) SumRange(RangeOf(a.value), RangeOf(b.value), safe);
        CheckComparisons(a, b, safe, safe ? Sgn(a.expected - b.expected) : 0);
        if (a.exact) {
            if (a.value.sign() != Sgn(a.expected) || (a.value.IsZero() != 0) != (a.expected == 0)
                || (a.value.isPositive() != 0) != (a.expected > 0)
                || (a.value.isNegative() != 0) != (a.expected < 0))
                fuzz::Fail("a query does not match the exact value");
        }
    }

    void Step()
    {
        const int op = static_cast<int>(_G.Index(8));
        Register& a = _R[_G.Index(kRegisters)];
        Register& b = _R[_G.Index(kRegisters)];
        const int target = static_cast<int>(_G.Index(kRegisters));
        Register& d = _R[target];
        bool safe = a.exact && b.exact;
        const BitRange ra = a.exact ? RangeOf(a.value) : BitRange{};
        const BitRange rb = b.exact ? RangeOf(b.value) : BitRange{};
        const long long failures = _Allocator.Failures();
        switch (op) {
        case 0:
        case 1: {
            SumRange(ra, rb, safe);
            mpq_class expected = 0;
            if (safe)
                expected = op == 0 ? mpq_class(a.expected + b.expected)
                                   : mpq_class(a.expected - b.expected);
            Catching(
                [&] {
                    d.value = op == 0 ? a.value + b.value : a.value - b.value;
                    Expect(d, safe, expected, failures, op == 0 ? "+" : "-");
                },
                target);
            break;
        }
        case 2: {
            const mpq_class expected = a.exact ? mpq_class(-a.expected) : mpq_class(0);
            const bool exact = a.exact;
            Catching(
                [&] {
                    d.value = -a.value;
                    Expect(d, exact, expected, failures, "unary -");
                },
                target);
            break;
        }
        case 3: {
            // Long finite products are quadratic; the harness keeps them short.
            if (a.value.GetComponentCount() * b.value.GetComponentCount() > 2000) break;
            ProductRange(ra, rb, safe);
            const mpq_class expected = safe ? mpq_class(a.expected * b.expected) : mpq_class(0);
            Catching(
                [&] {
                    d.value = a.value * b.value;
                    Expect(d, safe, expected, failures, "*");
                },
                target);
            break;
        }
        case 4: {
            const fuzz::Snapshot source = fuzz::Take(a.value);
            Catching(
                [&] {
                    if (_G.OneIn(2)) {
                        d.value = a.value;
                    } else {
                        const Ring copy(a.value);
                        d.value = copy;
                    }
                    const bool failed = _Allocator.Failures() != failures;
                    if (fuzz::Take(d.value) != source
                        && !(failed && d.value.GetComponentCount() == 0))
                        fuzz::Fail("a copy differs from its source");
                    Track(d);
                },
                target);
            break;
        }
        case 5: {
            const int n = a.value.GetComponentCount();
            const double largest = n > 0 ? a.value.GetComponents()[n - 1] : 0.0;
            a.value.Approximate();
            if (n > 0
                && (a.value.GetComponentCount() != 1
                    || !SameBits(a.value.GetComponents()[0], largest)))
                fuzz::Fail("Approximate kept more than the largest component");
            Track(a);
            break;
        }
        case 6:
            Catching([&] { Compare(a, b); });
            break;
        default:
            Catching([&] { NewLeaf(d); }, target);
            break;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunProgram<Program>(data, size, 24);
}
