// The ring and field numbers against their straightforward evaluation, step
// by step on the kernel's primitives and the ring's operators: every
// component of every result and every comparison must agree, bit for bit,
// on near-degenerate, out-of-range, non-finite and empty operands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "QORCldFloatFieldExtension.h"
#include "QORCldFloatRingExtension.h"
#include "QORCldRounding.h"
#include "TestScale.h"
#include "kernel/QORCldExactKernel.h"

namespace {

using Ring = QORCldFloatRingExtension;
using Field = QORCldFloatFieldExtension;
using Components = std::vector<double>;

volatile double vOne = 1.0;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

Components Of(const Ring& x)
{
    return Components(x.GetComponents(), x.GetComponents() + x.GetComponentCount());
}

bool SameBits(const Components& a, const Components& b)
{
    return a.size() == b.size()
        && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

std::string Describe(const Components& x)
{
    std::string text = "[";
    char number[40];
    for (double c : x) {
        std::snprintf(number, sizeof number, "%s%a", text.size() > 1 ? ", " : "", c);
        text += number;
    }
    return text + "]";
}

::testing::AssertionResult SameComponents(const Components& actual, const Components& expected)
{
    if (SameBits(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << Describe(actual) << " instead of " << Describe(expected);
}

// Runs check(a, b) on every ordered pair of operands, naming the pair.
template <typename Number, typename Check>
void ForEachPair(const std::vector<Number>& operands, Check check)
{
    for (std::size_t i = 0; i < operands.size(); ++i) {
        for (std::size_t j = 0; j < operands.size(); ++j) {
            SCOPED_TRACE("operands " + std::to_string(i) + ", " + std::to_string(j));
            check(operands[i], operands[j]);
        }
    }
}

// --- The ring's steps, straight from its definition.

// An empty operand reads as zero where a primitive reads its component 0.
Components AsOperand(const Components& x)
{
    return x.empty() ? Components{0.0} : x;
}

// A result holding a non-finite component is its most significant one alone.
Components Collapsed(Components h)
{
    for (std::size_t i = h.size(); i-- > 0;)
        if (!std::isfinite(h[i])) return Components{h[i]};
    return h;
}

Components ReferenceSum(const Components& a, const Components& b)
{
    const Components f = AsOperand(b);
    Components h(a.size() + f.size());
    const int count = _RingKernel.ExpansionSumZeroElimAtEnd(
        static_cast<int>(a.size()), a.data(), static_cast<int>(f.size()), f.data(), h.data());
    h.resize(count);
    return Collapsed(h);
}

// a - b as (-b) + a, -b the first operand and, in place, the output.
Components ReferenceDifference(const Components& a, const Components& b)
{
    const Components f = AsOperand(a);
    Components h(b.size() + f.size());
    for (std::size_t i = 0; i < b.size(); ++i) h[i] = -b[i];
    const int count = _RingKernel.ExpansionSumZeroElimAtEnd(
        static_cast<int>(b.size()), h.data(), static_cast<int>(f.size()), f.data(), h.data());
    h.resize(count);
    return Collapsed(h);
}

Components ReferenceProduct(const Components& a, const Components& b)
{
    if (a.empty() || b.empty()) return Components{0.0};
    const int n = static_cast<int>(a.size());
    Components accumulator(2 * a.size() * b.size() + 1);
    int count = _RingKernel.ScaleExpansionZeroElim(n, a.data(), b[0], accumulator.data());
    Components partial(2 * a.size() + 1);
    for (std::size_t i = 1; i < b.size(); ++i) {
        const int partialCount =
            _RingKernel.ScaleExpansionZeroElim(n, a.data(), b[i], partial.data());
        count = _RingKernel.ExpansionSumZeroElimAtEnd(count, accumulator.data(), partialCount,
                                                      partial.data(), accumulator.data());
    }
    accumulator.resize(count);
    return Collapsed(accumulator);
}

// == reads the difference's component 0, < and > its largest.
struct Order {
    unsigned char equal, less, greater;
};

Order ReferenceOrder(const Components& a, const Components& b)
{
    const Components d = ReferenceDifference(a, b);
    return Order{d[0] == 0.0, d.back() < 0.0, d.back() > 0.0};
}

// --- Operands.

// An exact product of ten two-component numbers: longer than the library's
// stack temporaries.
Ring ManyComponents()
{
    Ring x(vOne);
    for (int i = 1; i <= 10; ++i) x = x * (Ring(0.1 * i * vOne) + Ring(std::ldexp(i * vOne, -70)));
    return x;
}

double RandomDouble(std::mt19937_64& random, int lowExponent, int highExponent)
{
    const double unit = std::uniform_real_distribution<double>(0.5, 1.0)(random);
    const int exponent = std::uniform_int_distribution<int>(lowExponent, highExponent)(random);
    return ((random() & 1) ? 1 : -1) * std::ldexp(unit, exponent);
}

// Numbers on and next to degenerate configurations: exact cancellations,
// values one unit in the last place apart, signed zeros, the exponent limits,
// non-finite components, an empty number, long expansions.
std::vector<Ring> RingOperands(std::mt19937_64& random)
{
    const double one = vOne;
    const Ring x = Ring(one) + Ring(0x1p-60 * one);
    const Ring y = Ring(3.0 * one) - Ring(0x1p-55 * one) + Ring(0x1p-120 * one);
    std::vector<Ring> operands = {
        Ring(),
        Ring(0.0),
        Ring(-0.0),
        Ring(one),
        Ring(-one),
        x,
        -x,
        y,
        x * y,
        y * x,
        x - Ring(one),
        Ring(one) - x,
        x + Ring(0x1p-112 * one),
        x * x - x * x,
        Ring(std::nextafter(one, 2.0)) - Ring(one),
        Ring(DBL_MAX * one),
        Ring(-DBL_MAX * one),
        Ring(1e301 * one),
        Ring(0x1p-1074 * one),
        Ring(DBL_MIN * one) * Ring(0x1p-30 * one),
        Ring(1e-300 * one) * Ring(1e-300 * one) + Ring(1e-310 * one),
        Ring(kInf * one),
        Ring(-kInf * one),
        Ring(kNaN * one),
        ManyComponents(),
    };
    for (int i = 0; i < 16; ++i) {
        const Ring a = Ring(RandomDouble(random, -40, 40)) + Ring(RandomDouble(random, -100, -60));
        operands.push_back(i % 2 ? a : a * Ring(RandomDouble(random, -30, 30)));
        operands.push_back(a + Ring(std::ldexp(one, -150)));
    }
    return operands;
}

// Each test starts and ends rounding to nearest.
class NumberBitIdentity : public ::testing::Test
{
protected:
    void SetUp() override { QORCldRounding::SetNearestMode(); }
    void TearDown() override { QORCldRounding::SetNearestMode(); }
};

TEST_F(NumberBitIdentity, RingOperatorsAndComparisons)
{
    std::mt19937_64 random(20261224);
    ForEachPair(RingOperands(random), [](const Ring& a, const Ring& b) {
        const Components ca = Of(a), cb = Of(b);
        EXPECT_TRUE(SameComponents(Of(a + b), ReferenceSum(ca, cb))) << "+";
        EXPECT_TRUE(SameComponents(Of(a - b), ReferenceDifference(ca, cb))) << "-";
        EXPECT_TRUE(SameComponents(Of(a * b), ReferenceProduct(ca, cb))) << "*";
        const Order order = ReferenceOrder(ca, cb);
        EXPECT_EQ(a == b, order.equal);
        EXPECT_EQ(a != b, !order.equal);
        EXPECT_EQ(a < b, order.less);
        EXPECT_EQ(a > b, order.greater);
    });
}

// --- The field's steps, on the ring's operators.

int TruncatedExponent(double log2)
{
    if (!(std::fabs(log2) < 2147483648.0)) return INT_MIN;
    return static_cast<int>(log2);
}

// Multiplies both parts by 2^k, k clamped to +-1000, as ShiftExponents does:
// a shift above 996 in two steps.
void ReferenceShift(Ring& numerator, Ring& denominator, int k)
{
    k = std::max(-1000, std::min(1000, k));
    if (k == 0) return;
    const int first = k > 996 ? k / 2 : k;
    for (int step : {first, k - first}) {
        if (step == 0) continue;
        const Ring scale(std::ldexp(1.0, step));
        numerator = numerator * scale;
        denominator = denominator * scale;
    }
}

void ReferenceNormalize(Ring& numerator, Ring& denominator)
{
    if (numerator.IsZero()) {
        numerator = Ring(0.0);
        denominator = Ring(1.0);
    }
    int exponent =
        std::max(TruncatedExponent(numerator.GetLog2()), TruncatedExponent(denominator.GetLog2()));
    if (static_cast<double>(exponent) < -1000000.0) exponent = 0;
    exponent = std::max(-1000, std::min(1000, exponent));
    if (exponent < -120 || exponent > 150) ReferenceShift(numerator, denominator, 150 - exponent);
}

// A quotient's parts as the field's steps form them.
struct Parts {
    Ring numerator, denominator;
};

// a + b, or a - b, as operator+ and operator- form them, normalised.
Parts ReferenceSum(const Field& a, const Field& b, bool subtract)
{
    Parts result;
    const Ring denominatorDifference = a.GetDenominator() - b.GetDenominator();
    if (denominatorDifference.GetComponentCount() == 1 && denominatorDifference.IsZero()) {
        result.denominator = a.GetDenominator();
        result.numerator =
            subtract ? a.GetNumerator() - b.GetNumerator() : a.GetNumerator() + b.GetNumerator();
    } else {
        result.denominator = a.GetDenominator() * b.GetDenominator();
        const Ring t1 = a.GetNumerator() * b.GetDenominator();
        const Ring t2 = b.GetNumerator() * a.GetDenominator();
        result.numerator = subtract ? t1 - t2 : t1 + t2;
    }
    ReferenceNormalize(result.numerator, result.denominator);
    return result;
}

Parts ReferenceQuotient(const Ring& numerator, const Ring& denominator)
{
    Parts result{numerator, denominator};
    ReferenceNormalize(result.numerator, result.denominator);
    return result;
}

int ReferenceCompare(const Field& a, const Field& b)
{
    const Parts difference = ReferenceSum(a, b, true);
    return difference.numerator.sign() * difference.denominator.sign();
}

unsigned char ReferenceEqual(const Field& a, const Field& b)
{
    return (a.GetNumerator() * b.GetDenominator()) == (b.GetNumerator() * a.GetDenominator());
}

Field Quotient(double p, double q)
{
    return Field(p * vOne) / Field(q * vOne);
}

// Quotients on and next to ties (equal values built differently, one unit in
// the last place apart, equal denominators), beyond the normalisation range
// and the exponent limits, with zero denominators and non-finite parts.
std::vector<Field> FieldOperands(std::mt19937_64& random)
{
    const double one = vOne;
    const Field third = Quotient(1.0, 3.0);
    const Field nearThird = (Field(one) + Field(0x1p-100 * one)) / Field(3.0 * one);
    std::vector<Field> operands = {
        Field(),
        third,
        Quotient(2.0, 6.0),
        nearThird,
        third + third,
        -third,
        Quotient(1.0, -3.0),
        Quotient(-1.0, 3.0),
        Quotient(0.0, 5.0),
        Quotient(1.0, 0.0),
        Quotient(-1.0, 0.0),
        Field(1e300 * one),
        Field(Field(1e300 * one)),
        Field(1e-300 * one),
        Quotient(1e-300, 1e-300),
        Quotient(1e300, 3e300),
        Quotient(0x1p-1070, 3.0),
        Field(DBL_MAX * one) * Field(3.0 * one),
        Field(kNaN * one),
        Field(kInf * one) / Field(one),
        Quotient(0x1p200, 0x1p-200),
        Quotient(0x1p201, 3.0),
        Field(0x1p-201 * one),
        third * nearThird,
        third * nearThird - Field(0x1p-110 * one),
        // At the edges of the normalisation range: log2 of 2^151 - ulp rounds
        // to 151.
        Field(std::nextafter(0x1p151, 0.0) * one),
        Field(0x1p150 * one),
        Field(0x1p-121 * one),
        Field(0x1p-121 * one) / Field(0x1p-121 * one),
    };
    for (int i = 0; i < 12; ++i) {
        const double p = RandomDouble(random, -30, 30), q = RandomDouble(random, -30, 30);
        const double s = RandomDouble(random, -3, 3);
        const Field x = Quotient(p, q);
        // The same value with other parts, whose rounded estimates differ.
        const Field same = (Field(p) * Field(s)) / (Field(q) * Field(s));
        operands.push_back(x);
        operands.push_back(same);
        operands.push_back(same + Field(std::ldexp(p / q, -100)));
        operands.push_back(same - Field(std::ldexp(p / q, -100)));
        operands.push_back(x * Quotient(RandomDouble(random, -3, 3), RandomDouble(random, -3, 3)));
    }
    return operands;
}

TEST_F(NumberBitIdentity, FieldArithmetic)
{
    std::mt19937_64 random(2412);
    ForEachPair(FieldOperands(random), [](const Field& a, const Field& b) {
        const Ring &an = a.GetNumerator(), &ad = a.GetDenominator();
        const Ring &bn = b.GetNumerator(), &bd = b.GetDenominator();
        // += starts from a copy, checked as such below; its sum is normalised
        // once more by the assignment.
        const Field start(a);
        Field accumulated(start), assigned;
        accumulated += b;
        assigned = b;
        Parts accumulatedReference = ReferenceSum(start, b, false);
        ReferenceNormalize(accumulatedReference.numerator, accumulatedReference.denominator);
        const struct {
            const char* name;
            Field actual;
            Parts expected;
        } results[] = {
            {"+", a + b, ReferenceSum(a, b, false)},
            {"-", a - b, ReferenceSum(a, b, true)},
            {"*", a * b, ReferenceQuotient(an * bn, ad * bd)},
            {"/", a / b, ReferenceQuotient(an * bd, ad * bn)},
            {"negation", -a, ReferenceQuotient(-an, ad)},
            {"copy", Field(a), ReferenceQuotient(an, ad)},
            {"=", assigned, ReferenceQuotient(bn, bd)},
            {"+=", accumulated, accumulatedReference},
        };
        for (const auto& result : results) {
            EXPECT_TRUE(
                SameComponents(Of(result.actual.GetNumerator()), Of(result.expected.numerator)))
                << result.name << ", numerator";
            EXPECT_TRUE(
                SameComponents(Of(result.actual.GetDenominator()), Of(result.expected.denominator)))
                << result.name << ", denominator";
        }
    });
}

TEST_F(NumberBitIdentity, FieldComparisons)
{
    std::mt19937_64 random(1224);
    ForEachPair(FieldOperands(random), [](const Field& a, const Field& b) {
        const int order = ReferenceCompare(a, b);
        const unsigned char equal = ReferenceEqual(a, b);
        EXPECT_EQ(compare(a, b), order);
        EXPECT_EQ(a < b, order < 0 ? 1 : 0);
        EXPECT_EQ(a > b, order > 0 ? 1 : 0);
        EXPECT_EQ(a == b, equal);
        EXPECT_EQ(a != b, !equal);
    });
}

} // namespace
