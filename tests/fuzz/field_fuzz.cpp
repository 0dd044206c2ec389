// Field numbers against exact GMP rationals: a short program decoded from the
// input applies +, -, unary -, *, /, assignment, ShiftExponents and
// Approximate to a few registers made from quotients of doubles of every
// kind, and compares them, on a host allocator that may fail or throw at a
// chosen request (or on the default heap). Where the arithmetic is promised
// exact every result is a normalised quotient of expansions with the exact
// value, and every comparison and query is exact; a part holding a
// non-finite component is that component alone; a comparison without the
// memory it needs never claims a relation it could not compute; a throwing
// request reaches the caller with the operands unchanged; every block comes
// back once.
#include <algorithm>
#include <string>

#include "NumberFuzzing.h"
#include "NumberOracle.h"

namespace {

using namespace number_oracle;
using fuzz::Generator;
using Field = QORCldFloatFieldExtension;
using Ring = QORCldFloatRingExtension;

class Program : public fuzz::NumberProgram<Program, Field>
{
public:
    using NumberProgram::NumberProgram;

private:
    friend class fuzz::NumberProgram<Program, Field>;

    // A register whose value came out of the exact range may hold anything:
    // only expansions of finite components, with a nonzero denominator, are
    // tracked further.
    static void Track(Register& r)
    {
        const Ring& numerator = r.value.GetNumerator();
        const Ring& denominator = r.value.GetDenominator();
        r.exact = fuzz::IsFiniteExpansion(numerator) && fuzz::IsFiniteExpansion(denominator)
            && Exact(denominator) != 0;
        if (r.exact) r.expected = Exact(r.value);
    }

    void NewLeaf(Register& r)
    {
        r.value = Field(fuzz::OperandDouble(_G));
        if (_G.OneIn(2)) r.value = r.value / Field(fuzz::OperandDouble(_G));
        Track(r);
    }

    // The result of an operation assigned to register d. On exact operands
    // in the exact range and with every request met: the exact value, each
    // part an expansion, normalised.
    void Expect(Register& d, bool exact, const mpq_class& expected, long long failuresBefore,
                const char* what)
    {
        fuzz::CheckStaysSmall(d.value.GetNumerator(), what);
        fuzz::CheckStaysSmall(d.value.GetDenominator(), what);
        if (exact && _Allocator.Failures() == failuresBefore) {
            if (!fuzz::IsFiniteExpansion(d.value.GetNumerator())
                || !fuzz::IsFiniteExpansion(d.value.GetDenominator())
                || Exact(d.value.GetDenominator()) == 0 || Exact(d.value) != expected)
                fuzz::Fail(std::string(what) + ": not the exact value, or a part not an expansion");
            const int exponent = d.value.GetMaxExponent();
            if (expected == 0 ? exponent != 0 : exponent < -120 || exponent > 151)
                fuzz::Fail(std::string(what) + ": not normalised, exponent "
                           + std::to_string(exponent));
            if (d.value.sign() != Sgn(expected)) fuzz::Fail(std::string(what) + ": a wrong sign");
            const double approximation = to_double(d.value);
            // The quotient of the largest components has the exact sign,
            // unless it underflows.
            if (approximation == 0.0 ? abs(expected) >= mpq_class(std::ldexp(1.0, -1000))
                                     : (approximation > 0.0 ? 1 : -1) != Sgn(expected))
                fuzz::Fail(std::string(what) + ": to_double has a wrong sign");
        }
        Track(d);
    }

    void Compare(const Register& a, const Register& b)
    {
        bool safe = a.exact && b.exact;
        if (safe) {
            BitRange numerator, denominator;
            SumRanges(a.value, b.value, safe, numerator, denominator);
            CheckNormalisation(numerator, denominator, safe);
        }
        const int order = safe ? Sgn(a.expected - b.expected) : 0;
        CheckComparisons(a, b, safe, order);
        const long long failures = _Allocator.Failures();
        const int sign = compare(a.value, b.value);
        const bool failed = _Allocator.Failures() != failures;
        if (safe && sign != order && !(failed && sign == ZeroSign))
            fuzz::Fail("compare is not exact");
        if (a.exact && a.value.sign() != Sgn(a.expected))
            fuzz::Fail("sign does not match the exact value");
    }

    // The ranges of the parts of a op b (of -a for op 2); clears safe when
    // they may leave the exact range, before or after normalisation.
    static void Ranges(int op, const Register& a, const Register& b, bool& safe)
    {
        if (!safe) return;
        const BitRange an = RangeOf(a.value.GetNumerator()), ad = RangeOf(a.value.GetDenominator());
        if (op == 2) return CheckNormalisation(an, ad, safe);
        const BitRange bn = RangeOf(b.value.GetNumerator()), bd = RangeOf(b.value.GetDenominator());
        BitRange numerator, denominator;
        switch (op) {
        case 0:
        case 1:
            SumRanges(a.value, b.value, safe, numerator, denominator);
            break;
        case 3:
            numerator = ProductRange(an, bn, safe);
            denominator = ProductRange(ad, bd, safe);
            break;
        default:
            numerator = ProductRange(an, bd, safe);
            denominator = ProductRange(ad, bn, safe);
            break;
        }
        CheckNormalisation(numerator, denominator, safe);
    }

    void Step()
    {
        const int op = static_cast<int>(_G.Index(9));
        Register& a = _R[_G.Index(kRegisters)];
        Register& b = _R[_G.Index(kRegisters)];
        const int target = static_cast<int>(_G.Index(kRegisters));
        Register& d = _R[target];
        const long long failures = _Allocator.Failures();
        if (op <= 4) {
            // Long finite products are quadratic; the harness keeps them short.
            const auto length = [](const Field& x) {
                return x.GetNumerator().GetComponentCount()
                    + x.GetDenominator().GetComponentCount();
            };
            if (length(a.value) * length(b.value) > 2000) return;
            bool safe = a.exact && (op == 2 || (b.exact && !(op == 4 && b.expected == 0)));
            Ranges(op, a, b, safe);
            mpq_class expected = 0;
            if (safe) {
                switch (op) {
                case 0:
                    expected = a.expected + b.expected;
                    break;
                case 1:
                    expected = a.expected - b.expected;
                    break;
                case 2:
                    expected = -a.expected;
                    break;
                case 3:
                    expected = a.expected * b.expected;
                    break;
                default:
                    expected = a.expected / b.expected;
                    break;
                }
            }
            static const char* const kNames[] = {"+", "-", "unary -", "*", "/"};
            Catching(
                [&] {
                    switch (op) {
                    case 0:
                        d.value = a.value + b.value;
                        break;
                    case 1:
                        d.value = a.value - b.value;
                        break;
                    case 2:
                        d.value = -a.value;
                        break;
                    case 3:
                        d.value = a.value * b.value;
                        break;
                    default:
                        d.value = a.value / b.value;
                        break;
                    }
                    Expect(d, safe, expected, failures, kNames[op]);
                },
                target);
            return;
        }
        switch (op) {
        case 5:
            Catching(
                [&] {
                    d.value = a.value;
                    Track(d);
                },
                target);
            break;
        case 6: {
            // Both parts times 2^k: the value stays, unless a part leaves the
            // exact range.
            const int k = _G.Integer(-1100, 1100);
            const int clamped = std::min(1000, std::max(-1000, k));
            bool safe = a.exact;
            if (safe) {
                const BitRange factor{false, clamped, clamped};
                ProductRange(RangeOf(a.value.GetNumerator()), factor, safe);
                ProductRange(RangeOf(a.value.GetDenominator()), factor, safe);
            }
            const mpq_class expected = safe ? a.expected : mpq_class(0);
            Catching(
                [&] {
                    a.value.ShiftExponents(k);
                    fuzz::CheckStaysSmall(a.value.GetNumerator(), "ShiftExponents");
                    fuzz::CheckStaysSmall(a.value.GetDenominator(), "ShiftExponents");
                    if (safe && _Allocator.Failures() == failures && Exact(a.value) != expected)
                        fuzz::Fail("ShiftExponents changed the value");
                    Track(a);
                },
                Index(a)); // a throw may leave one part shifted
            break;
        }
        case 7:
            Catching([&] { Compare(a, b); });
            break;
        default:
            if (_G.OneIn(2)) {
                a.value.Approximate();
                if (a.value.GetNumerator().GetComponentCount() > 1
                    || a.value.GetDenominator().GetComponentCount() > 1)
                    fuzz::Fail("Approximate kept more than the largest components");
                Track(a);
            } else {
                Catching([&] { NewLeaf(d); }, target);
            }
            break;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz::RunProgram<Program>(data, size, 16);
}
