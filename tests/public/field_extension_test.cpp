// The field extension through the shared library: quotient rules,
// normalisation, comparisons, the rounding mode, allocation failures, and
// exact arithmetic against GMP rationals.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ring_field_test_support.h"

namespace {

using Field = QORCldFloatFieldExtension;
using Ring = QORCldFloatRingExtension;
using namespace ringtest;

// A volatile must be read at run time, so the compiler cannot fold the expressions built with it.
// Multiplying by 1 leaves each value as it is, infinities included.
volatile double vOne = 1.0;

// (p/q) as the quotient of two numbers made from doubles.
Field Quotient(double p, double q)
{
    // Each operand has the denominator 1, so the quotient rule gives p * 1 over 1 * q. Nothing is
    // reduced: Quotient(2.0, 6.0) keeps the parts 2 and 6.
    return Field(p * vOne) / Field(q * vOne);
}

// Copies the components out, so the vector stays valid after x is changed or destroyed.
std::vector<double> Components(const Ring& x)
{
    return std::vector<double>(x.GetComponents(), x.GetComponents() + x.GetComponentCount());
}

// Compares the parts and not the value: 2/6 does not match 1/3 here. The doubles are compared with
// ==, so a NaN component never matches and -0.0 matches 0.0.
void ExpectParts(const Field& x, const std::vector<double>& numerator,
                 const std::vector<double>& denominator)
{
    EXPECT_EQ(Components(x.GetNumerator()), numerator);
    EXPECT_EQ(Components(x.GetDenominator()), denominator);
}

TEST(FieldExtensionQuotients, SmallCases)
{
    const Field zero;
    ExpectParts(zero, {0.0}, {1.0});
    EXPECT_EQ(zero.sign(), ZeroSign);
    EXPECT_EQ(to_double(zero), 0.0);

    const Field threeQuarters = Quotient(3.0, 4.0);
    ExpectParts(threeQuarters, {3.0}, {4.0});
    EXPECT_EQ(to_double(threeQuarters), 0.75);

    // Equal denominators are kept and only the numerators are added; the general rule would give
    // 6/9 here.
    ExpectParts(Quotient(1.0, 3.0) + Quotient(1.0, 3.0), {2.0}, {3.0});
    ExpectParts(Quotient(1.0, 3.0) - Quotient(2.0, 3.0), {-1.0}, {3.0});
    // Different denominators are cross-multiplied: 1 * 4 + 1 * 3 = 7 over 3 * 4 = 12.
    ExpectParts(Quotient(1.0, 3.0) + Quotient(1.0, 4.0), {7.0}, {12.0});
    ExpectParts(-Quotient(1.0, 3.0), {-1.0}, {3.0});
    ExpectParts(Quotient(2.0, 3.0) * Quotient(5.0, 7.0), {10.0}, {21.0});
    EXPECT_EQ(to_double(Quotient(1.0, 3.0)), vOne / 3.0);

    // The value is minus one half. The minus stays in the denominator, so the sign has to come
    // from both parts, not from the numerator alone.
    const Field half = Quotient(1.0, -2.0);
    ExpectParts(half, {1.0}, {-2.0});
    EXPECT_EQ(half.sign(), NegativeSign);
    EXPECT_EQ(half.isNegative(), 1);
    EXPECT_EQ(half < zero, 1);
    EXPECT_EQ(Quotient(1.0, 2.0).isPositive(), 1);
}

TEST(FieldExtensionComparisons, ExactOrder)
{
    const Field third = Quotient(1.0, 3.0);
    // Equality goes by value although the parts differ: 1 * 6 equals 2 * 3.
    EXPECT_EQ(third == Quotient(2.0, 6.0), 1);
    EXPECT_EQ(third != Quotient(2.0, 6.0), 0);
    EXPECT_EQ(third < Quotient(1.0, 2.0), 1);
    EXPECT_EQ(third > Quotient(1.0, 2.0), 0);
    EXPECT_EQ(compare(third, Quotient(1.0, 2.0)), NegativeSign);
    EXPECT_EQ(compare(Quotient(1.0, 2.0), third), PositiveSign);
    EXPECT_EQ(compare(third, third), ZeroSign);
    // Differs from 1/3 by 2^-120 / 3 only.
    const Field close = (Field(vOne) + Field(0x1p-120 * vOne)) / Field(3.0 * vOne);
    // Doubles near 1/3 are 2^-54 apart, so both quotients round to the same double; only a
    // comparison of the exact parts can separate them.
    EXPECT_EQ(close > third, 1);
    EXPECT_EQ(close == third, 0);
}

TEST(FieldExtensionNormalisation, RescalesOutOfRangeExponents)
{
    // log2 of 1e300 is about 996.58, which truncates to 996. Bringing that to 150 takes a shift of
    // 150 - 996 = -846, applied to both parts.
    const double big = 1e300 * vOne;
    // Construction from a double leaves the parts alone; it is the copy below that rescales them.
    const Field raw(big);
    ExpectParts(raw, {big}, {1.0});
    const Field copy(raw);
    ExpectParts(copy, {std::ldexp(big, -846)}, {0x1p-846});
    EXPECT_EQ(to_double(copy), big);
    EXPECT_EQ(copy == raw, 1);

    const double tiny = 1e-300 * vOne;
    const Field smallCopy = Field(Field(tiny));
    // The larger exponent of the two parts decides. The denominator 1 has exponent 0, which is in
    // range, so the tiny numerator is left unscaled.
    ExpectParts(smallCopy, {tiny}, {1.0});
    // Both parts at exponent -996: the shift 1146 is clamped to 1000.
    ExpectParts(Quotient(tiny, tiny), {std::ldexp(tiny, 1000)}, {std::ldexp(tiny, 1000)});

    std::mt19937_64 random(5);
    for (int trial = 0; trial < 20; ++trial) {
        const Field x = Quotient(RandomDouble(random, -100, 100), RandomDouble(random, -100, 100));
        // A zero numerator brings the denominator back to 1, whatever the denominator of x was.
        ExpectParts(x - x, {0.0}, {1.0});
        EXPECT_EQ(x.GetMaxExponent() >= -120 && x.GetMaxExponent() <= 150, true);
    }
}

// The exponent is the truncation of the parts' GetLog2 toward zero, and only
// one outside -120 to 150 is brought back to 150.
TEST(FieldExtensionNormalisation, RangeBoundaries)
{
    // p and q are the parts given to Quotient; numerator and denominator are the parts expected
    // after normalisation.
    struct Row {
        double p, q;
        double numerator, denominator;
    };
    // The shift is 150 - E. For E = 151 it is -1 and halves both parts; for E = -121 it is 271 and
    // takes 2^-121 to 2^150.
    const Row rows[] = {
        {0x1p150, 1.0, 0x1p150, 1.0},                 // E = 150
        {0x1.8p150, 1.0, 0x1.8p150, 1.0},             // log2 150.58 truncates to 150
        {0x1p151, 1.0, 0x1p150, 0x1p-1},              // E = 151
        {0x1p-120, 0x1p-120, 0x1p-120, 0x1p-120},     // E = -120
        {0x1.8p-121, 0x1p-121, 0x1.8p-121, 0x1p-121}, // log2 -120.42 truncates to -120
        {0x1p-121, 0x1p-121, 0x1p150, 0x1p150},       // E = -121
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.p);
        ExpectParts(Quotient(row.p, row.q), {row.numerator}, {row.denominator});
    }
}

// Both parts get the same power of two, so the value stays 3/7 while the parts change.
TEST(FieldExtensionNormalisation, ShiftExponentsKeepsTheValue)
{
    const Field x = Quotient(3.0, 7.0);
    struct Row {
        int k;
        double factor;
    };
    // Shifts beyond 1000 in either direction are clamped: 5000 acts as 1000 and -5000 as -1000. At
    // these limits 3 and 7 times the factor are still normal doubles, so no bit is lost.
    const Row rows[] = {{0, 1.0},         {1, 2.0},           {-1, 0.5},          {29, 0x1p29},
                        {30, 0x1p30},     {31, 0x1p31},       {999, 0x1p999},     {1000, 0x1p1000},
                        {5000, 0x1p1000}, {-5000, 0x1p-1000}, {-1000, 0x1p-1000}, {-61, 0x1p-61}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.k);
        // Each row shifts a fresh copy; otherwise the shifts would add up from row to row.
        Field shifted(x);
        shifted.ShiftExponents(row.k);
        ExpectParts(shifted, {3.0 * row.factor}, {7.0 * row.factor});
        EXPECT_EQ(Exact(shifted), mpq_class(3, 7));
    }
}

// Every quotient rule forms its parts with the ring's operators in the order
// written, left operand first; these parts are chosen so that the ring's
// operand order shows in the components.
TEST(FieldExtensionQuotients, PartsInTheOrderOfTheRules)
{
    const double one = vOne;
    // Adds two doubles whose exact sum does not fit in one, such as 1 + 2^-53, so that the result
    // needs two components.
    const auto expansion = [](double large, double small) { return Field(large) + Field(small); };
    const Field a = expansion(one, 0x1p-53 * one) / expansion(one, 0x3p-54 * one);
    const Field b = expansion(0x1p53 * one, -0.75 * one) / expansion(-one, 0x5p-56 * one);
    // Share a's denominator: one for the sum, one for the difference.
    const Field c = expansion(3.0 * one, 0xfp-56 * one) / expansion(one, 0x3p-54 * one);
    const Field e = expansion(3.0 * one, 0x9p-55 * one) / expansion(one, 0x3p-54 * one);
    const Ring an = a.GetNumerator(), ad = a.GetDenominator();
    const Ring bn = b.GetNumerator(), bd = b.GetDenominator();
    // Guards the set-up: with parts of one component the order of the operands could go unnoticed.
    for (const Ring* part : {&an, &ad, &bn, &bd, &c.GetNumerator(), &e.GetNumerator()})
        ASSERT_EQ(part->GetComponentCount(), 2);
    struct Row {
        const char* name;
        std::function<Field()> compute;
        Ring numerator, denominator;
    };
    // The expected parts come from the ring's own operators in the order each rule must use. Hence
    // b - a expects bd * ad where a - b expects ad * bd, equal in value but possibly not in
    // components. The last two rows share a denominator, which must come back unmultiplied.
    const Row rows[] = {
        {"a + b", [&] { return a + b; }, an * bd + bn * ad, ad * bd},
        {"a - b", [&] { return a - b; }, an * bd - bn * ad, ad * bd},
        {"b - a", [&] { return b - a; }, bn * ad - an * bd, bd * ad},
        {"a * b", [&] { return a * b; }, an * bn, ad * bd},
        {"a / b", [&] { return a / b; }, an * bd, ad * bn},
        {"-a", [&] { return -a; }, -an, ad},
        {"a + c", [&] { return a + c; }, an + c.GetNumerator(), ad},
        {"a - e", [&] { return a - e; }, an - e.GetNumerator(), ad},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectParts(row.compute(), Components(row.numerator), Components(row.denominator));
    }
}

TEST(FieldExtensionDivision, ByZero)
{
    // Division by zero is not refused: the result keeps a zero denominator. Its sign is then zero,
    // so it is neither below nor above zero, while to_double divides 1.0 by 0.0 and gives
    // infinity.
    const Field byZero = Quotient(1.0, 0.0);
    ExpectParts(byZero, {1.0}, {0.0});
    EXPECT_EQ(byZero.sign(), ZeroSign);
    EXPECT_EQ(to_double(byZero), std::numeric_limits<double>::infinity());
    EXPECT_EQ(byZero < Field(), 0);
    EXPECT_EQ(byZero > Field(), 0);
    // The zero numerator takes precedence here, and the result is an ordinary 0/1.
    ExpectParts(Quotient(0.0, 0.0), {0.0}, {1.0});
}

TEST(FieldExtensionApproximate, KeepsTheLargestComponents)
{
    Field x = (Field(vOne) + Field(0x1p-70 * vOne)) / (Field(3.0 * vOne) - Field(0x1p-80 * vOne));
    ASSERT_EQ(x.GetNumerator().GetComponentCount(), 2);
    // Each part is cut to its largest component, so 2^-70 and 2^-80 are dropped. This changes the
    // value, unlike normalisation.
    x.Approximate();
    ExpectParts(x, {1.0}, {3.0});
}

// Infinities and NaN are carried; nothing crashes, normalisation included.
TEST(FieldExtensionNonFinite, CarriedWithoutCrashing)
{
    const double inf = std::numeric_limits<double>::infinity() * vOne;
    const double nan = std::numeric_limits<double>::quiet_NaN() * vOne;
    const Field values[] = {Field(inf), Field(-inf), Field(nan), Quotient(1.0, 3.0),
                            Field(vOne) / Field(inf)};
    // All 25 ordered pairs, each value with itself included, so that inf - inf and inf / inf occur
    // too. The results are discarded: the test is that every call returns.
    for (const Field& a : values)
        for (const Field& b : values) {
            const Field results[] = {a + b, a - b, -a, a * b, a / b};
            for (const Field& r : results) {
                (void)r.sign();
                (void)to_double(r);
                (void)r.GetMaxExponent();
            }
            (void)compare(a, b);
            (void)(a == b);
            (void)(a < b);
        }
}

// A part that overflowed or met a NaN stays one component long.
TEST(FieldExtensionNonFinite, PartsStayOneComponent)
{
    // Tripling the largest double overflows in the first round, and the remaining rounds work on
    // the infinity.
    Field grown(DBL_MAX * vOne);
    Field summed = Quotient(1.0, 3.0) + Field(std::numeric_limits<double>::quiet_NaN() * vOne);
    for (int i = 0; i < 16; ++i) {
        grown = grown * Field(3.0 * vOne);
        // Adding a number to itself could double its component count each time; after 16 rounds a
        // part that did not collapse to one component would be very long.
        summed = summed + summed;
    }
    ExpectParts(grown, {std::numeric_limits<double>::infinity()}, {1.0});
    EXPECT_EQ(summed.GetNumerator().GetComponentCount(), 1);
    EXPECT_TRUE(std::isnan(static_cast<double>(summed.GetNumerator())));
    EXPECT_EQ(summed.GetDenominator().GetComponentCount(), 1);
}

// --- The rounding mode.

TEST(FieldExtensionRounding, OperationsRoundToNearestAfterDownward)
{
    // Each operation is started with the thread rounding downward. It must still give the exact
    // result and leave the thread rounding to nearest.
    std::mt19937_64 random(8);
    for (int trial = 0; trial < 50; ++trial) {
        const Field a = Quotient(RandomDouble(random, -30, 30), RandomDouble(random, -30, 30));
        const Field b = Quotient(RandomDouble(random, -30, 30), RandomDouble(random, -30, 30));
        const mpq_class ea = Exact(a), eb = Exact(b);
        // Shared by the += and -= rows, which therefore depend on their order.
        Field accumulated(a);
        struct Row {
            const char* name;
            std::function<bool()> exact;
        };
        const Row rows[] = {
            {"+", [&] { return Exact(a + b) == ea + eb; }},
            {"-", [&] { return Exact(a - b) == ea - eb; }},
            {"negate", [&] { return Exact(-a) == -ea; }},
            {"*", [&] { return Exact(a * b) == ea * eb; }},
            {"/", [&] { return Exact(a / b) == ea / eb; }},
            {"copy", [&] { return Exact(Field(a)) == ea; }},
            {"=",
             [&] {
                 Field c;
                 c = a;
                 return Exact(c) == ea;
             }},
            {"+=",
             [&] {
                 accumulated += b;
                 return Exact(accumulated) == ea + eb;
             }},
            {"-=",
             [&] {
                 // Starts from the sum that the += row left, so subtracting b must give a back
                 // exactly.
                 accumulated -= b;
                 return Exact(accumulated) == ea;
             }},
            {"==", [&] { return (a == b) == (ea == eb); }},
            {"<", [&] { return (a < b) == (ea < eb); }},
            {">", [&] { return (a > b) == (ea > eb); }},
            {"compare", [&] { return compare(a, b) == Sgn(ea - eb); }},
            {"to_double",
             [&] {
                 return to_double(a)
                     == static_cast<double>(a.GetNumerator())
                     / static_cast<double>(a.GetDenominator());
             }},
            {"GetMaxExponent", [&] { return a.GetMaxExponent() > -1000; }},
            {"ShiftExponents",
             [&] {
                 Field c(a);
                 c.ShiftExponents(-7);
                 return Exact(c) == ea;
             }},
            {"Normalize",
             [&] {
                 Field c(a);
                 c.Normalize();
                 return Exact(c) == ea;
             }},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            // Set again for every row, because the operation before it has left the thread in
            // nearest mode.
            LeaveThreadRoundingDownward();
            // Proves that the set-up worked; if the thread still rounded to nearest, the row would
            // show nothing.
            ASSERT_FALSE(ThreadRoundsToNearest());
            EXPECT_TRUE(row.exact());
            EXPECT_TRUE(ThreadRoundsToNearest());
        }
    }
}

// --- Allocation.

// An exact quotient whose numerator has at least 16 components: the product
// of two needs longer temporaries than the library keeps on the stack, and
// stays exact (no component falls below 2^-1000).
Field LongQuotient()
{
    Field x(vOne);
    // Dividing by 3i/7 multiplies the numerator by 7 and the denominator by 3i. The other factor,
    // 1 + i * 2^-30 + i * 2^-80, needs two components, so the numerator grows longer as the
    // product goes on.
    for (int i = 1; i <= 6; ++i)
        x = x * (Field(1.0 + i * 0x1p-30 * vOne) + Field(i * 0x1p-80 * vOne))
            / Quotient(3.0 * i, 7.0);
    return x;
}

TEST(FieldExtensionAllocator, FailureOfEveryAllocationInTurn)
{
    std::mt19937_64 random(13);
    // Drawn once, outside the repeated body, so that every repetition works on the same numbers.
    const double d[4] = {RandomDouble(random, -40, 40), RandomDouble(random, -40, 40),
                         RandomDouble(random, -40, 40), RandomDouble(random, -40, 40)};
    // A part that lost its buffer reads as zero: a result is then 0/1 or has a
    // zero denominator. Otherwise it is the exact value of its actual operands
    // (which may themselves have lost a part), unless one has a zero denominator.
    const auto valueOf = [](const Field& x, mpq_class& value) {
        // A rational with a zero denominator does not exist in GMP, so this has to be tested
        // before Exact is called.
        if (x.GetDenominator().IsZero()) return false;
        value = Exact(x);
        return true;
    };
    const auto expectExactOrDegenerate = [](const Field& r, const mpq_class& expected) {
        if (r.GetNumerator().IsZero() || r.GetDenominator().IsZero()) return;
        EXPECT_EQ(Exact(r), expected);
    };
    // Built outside the body in which requests fail, so this operand keeps all its components.
    const Field longer = LongQuotient();
    ASSERT_GE(longer.GetNumerator().GetComponentCount(), 16);
    const mpq_class longerValue = Exact(longer);
    const long requests = FailAtEachRequestInTurn([&] {
        const Field a = Quotient(d[0], d[1]), b = Quotient(d[2], d[3]);
        expectExactOrDegenerate(a, mpq_class(d[0]) / d[1]);
        expectExactOrDegenerate(b, mpq_class(d[2]) / d[3]);
        mpq_class va, vb, vp, vc;
        // vb is set only when a was usable, since && stops at the first false. The checks that
        // read va or vb therefore ask for valid first.
        const bool valid = valueOf(a, va) && valueOf(b, vb);
        const Field sum = a + b;
        const Field product = a * b;
        if (valid) expectExactOrDegenerate(sum, va + vb);
        if (valid) expectExactOrDegenerate(product, va * vb);
        const Field difference = product - a;
        // Uses the value the product really has, not va * vb, because the product may have lost a
        // part itself.
        if (valid && valueOf(product, vp)) expectExactOrDegenerate(difference, vp - va);
        Field c;
        c = a;
        if (valid) expectExactOrDegenerate(c, va);
        // Read before += changes c, as the check after it needs the value that c had as an
        // operand.
        const bool cValid = valueOf(c, vc);
        c += b;
        if (valid && cValid) expectExactOrDegenerate(c, vc + vb);
        (void)compare(a, b);
        (void)(a == b);
        // Products and sums of long parts form their temporaries with
        // the allocator too.
        if (valid) expectExactOrDegenerate(longer * a, longerValue * va);
        const Field square = longer * longer;
        expectExactOrDegenerate(square, longerValue * longerValue);
        mpq_class vs;
        if (valid && valueOf(square, vs)) expectExactOrDegenerate(square - b, vs - vb);
    });
    // Makes sure that the body really goes through the allocator; with few requests there would be
    // few failures to test.
    EXPECT_GE(requests, 20);
}

// Fails each allocation request of a comparison in turn: the answer is the
// exact one or "unordered" (== 0, != 1, < 0, > 0, compare ZeroSign), never a
// relation that does not hold.
TEST(FieldExtensionAllocator, FailedComparisonsClaimNoFalseRelation)
{
    // The operands are finished before a failing allocator is installed, so only the comparison
    // itself can lose a buffer.
    const Field longer = LongQuotient();
    ASSERT_GE(longer.GetNumerator().GetComponentCount(), 16);
    const Field longerStill = longer + Field(0x1p-100 * vOne);
    // 1/3 and 2/6 have the same value in different parts, so equality cannot be found by comparing
    // the parts one by one.
    const Field third = Quotient(1.0, 3.0), twoSixths = Quotient(2.0, 6.0),
                half = Quotient(1.0, 2.0);
    struct Pair {
        const char* name;
        const Field& a;
        const Field& b;
    };
    const Pair pairs[] = {{"equal", third, twoSixths},
                          {"less", third, half},
                          {"greater", half, third},
                          {"long, equal", longer, longer},
                          {"long, less", longer, longerStill},
                          {"long, greater", longerStill, longer}};
    // Pairs each operator with its right answer and its "unordered" one. For "less" the sign is
    // -1, so < must give 1 and compare -1, while a failed request may turn either into 0.
    struct Comparison {
        const char* name;
        int (*apply)(const Field&, const Field&);
        int (*exact)(int sign); // the answer from the sign of a - b
        int unordered;
    };
    const Comparison comparisons[] = {
        {"==", [](const Field& a, const Field& b) { return int(a == b); },
         [](int sign) { return int(sign == 0); }, 0},
        {"!=", [](const Field& a, const Field& b) { return int(a != b); },
         [](int sign) { return int(sign != 0); }, 1},
        {"<", [](const Field& a, const Field& b) { return int(a < b); },
         [](int sign) { return int(sign < 0); }, 0},
        {">", [](const Field& a, const Field& b) { return int(a > b); },
         [](int sign) { return int(sign > 0); }, 0},
        {"compare", [](const Field& a, const Field& b) { return int(compare(a, b)); },
         [](int sign) { return sign; }, 0},
    };
    for (const Pair& pair : pairs)
        for (const Comparison& comparison : comparisons) {
            SCOPED_TRACE(std::string(pair.name) + ", " + comparison.name);
            const int exact = comparison.exact(Sgn(Exact(pair.a) - Exact(pair.b)));
            // Runs until a comparison makes fewer requests than failAt, so that none failed. With
            // three requests, runs 1 to 3 meet a failure, and run 4 is undisturbed and must be
            // exact.
            for (long failAt = 1;; ++failAt) {
                CountingAllocator allocator(failAt);
                int answer;
                {
                    // The inner scope ends the installation before the counter is read and before
                    // the next allocator is made.
                    ScopedAllocator installed(&allocator);
                    answer = comparison.apply(pair.a, pair.b);
                }
                if (allocator.allocateCalls < failAt) {
                    EXPECT_EQ(answer, exact); // nothing failed
                    break;
                }
                EXPECT_TRUE(answer == exact || answer == comparison.unordered)
                    << "request " << failAt << " failed, answer " << answer;
            }
        }
}

// A host allocator that throws: the exception reaches the caller, every block
// obtained before it comes back, and the operands keep their parts.
TEST(FieldExtensionAllocator, ThrowingAllocatorLeaksNothing)
{
    const Field a =
        (Field(vOne) + Field(0x1p-70 * vOne)) / (Field(3.0 * vOne) - Field(0x1p-80 * vOne));
    const Field b = Quotient(-5.0, 7.0);
    ASSERT_EQ(a.GetDenominator().GetComponentCount(), 2);
    const Field big(1e300 * vOne); // normalised when copied
    const Field longer = LongQuotient();
    // Copies taken before anything throws, to compare with the operands after every row.
    const std::vector<double> aParts[2] = {Components(a.GetNumerator()),
                                           Components(a.GetDenominator())};
    struct Row {
        const char* name;
        std::function<void()> compute;
    };
    // Targets are made inside the lambdas, so an exception also destroys a target that was being
    // changed, and its blocks have to come back as well.
    const Row rows[] = {
        {"a + b", [&] { (void)(a + b); }},
        {"a + a", [&] { (void)(a + a); }},
        {"a - b", [&] { (void)(a - b); }},
        {"-a", [&] { (void)(-a); }},
        {"a * b", [&] { (void)(a * b); }},
        {"a / b", [&] { (void)(a / b); }},
        {"copy of big", [&] { const Field copy(big); }},
        {"assignment",
         [&] {
             Field target(2.0);
             (void)(target = a);
         }},
        {"+= and -=",
         [&] {
             Field target(2.0);
             target += a;
             target -= b;
         }},
        {"comparisons",
         [&] {
             (void)(a == b);
             (void)(a < b);
             (void)(a > b);
             (void)compare(a, b);
         }},
        {"ShiftExponents",
         [&] {
             Field target(a);
             target.ShiftExponents(-300);
         }},
        {"long parts",
         [&] {
             (void)(longer * longer + a);
             (void)(longer == longer * a);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ThrowAtEachRequestInTurn(row.compute);
        EXPECT_EQ(Components(a.GetNumerator()), aParts[0]);
        EXPECT_EQ(Components(a.GetDenominator()), aParts[1]);
    }
}

// --- Exact arithmetic against GMP.

struct Tracked {
    Field value;
    mpq_class exact;
};

// Applies one random operation to pool members when it stays exact and
// checks it, comparisons included, against the oracle.
void ApplyRandomOperation(std::mt19937_64& random, std::vector<Tracked>& pool)
{
    // Both may refer to the same element, so operations of a number with itself occur too.
    const Tracked& a = pool[random() % pool.size()];
    const Tracked& b = pool[random() % pool.size()];
    // Bit ranges of the four parts, from which the checks below predict whether an operation can
    // stay exact. An operation that might not is skipped, not counted as a failure.
    const BitRange an = RangeOf(a.value.GetNumerator()), ad = RangeOf(a.value.GetDenominator());
    const BitRange bn = RangeOf(b.value.GetNumerator()), bd = RangeOf(b.value.GetDenominator());
    bool safe = true;
    BitRange numerator, denominator;
    SumRanges(a.value, b.value, safe, numerator, denominator);
    CheckNormalisation(numerator, denominator, safe);
    if (!safe) return;
    // The comparisons form a - b and the cross products.
    EXPECT_EQ(compare(a.value, b.value), Sgn(a.exact - b.exact));
    EXPECT_EQ(a.value == b.value, a.exact == b.exact ? 1 : 0);
    EXPECT_EQ(a.value != b.value, a.exact != b.exact ? 1 : 0);
    EXPECT_EQ(a.value < b.value, a.exact < b.exact ? 1 : 0);
    EXPECT_EQ(a.value > b.value, a.exact > b.exact ? 1 : 0);

    Tracked result;
    switch (random() % 5) {
    case 0:
        result = Tracked{a.value + b.value, a.exact + b.exact};
        break;
    case 1:
        result = Tracked{a.value - b.value, a.exact - b.exact};
        break;
    case 2:
        result = Tracked{-a.value, -a.exact};
        break;
    case 3:
        // The ranges checked so far are those of a sum or difference; a product has its own, so it
        // is tested again before it is formed.
        numerator = ProductRange(an, bn, safe);
        denominator = ProductRange(ad, bd, safe);
        CheckNormalisation(numerator, denominator, safe);
        if (!safe) return;
        result = Tracked{a.value * b.value, a.exact * b.exact};
        break;
    default:
        // GMP raises an error on division by zero, so this case is left out.
        if (b.exact == 0) return;
        numerator = ProductRange(an, bd, safe);
        denominator = ProductRange(ad, bn, safe);
        CheckNormalisation(numerator, denominator, safe);
        if (!safe) return;
        result = Tracked{a.value / b.value, a.exact / b.exact};
        break;
    }
    // A failed ASSERT returns from this function only; the caller has to ask HasFatalFailure to
    // stop.
    ASSERT_TRUE(IsExpansion(result.value.GetNumerator()));
    ASSERT_TRUE(IsExpansion(result.value.GetDenominator()));
    ASSERT_EQ(Exact(result.value), result.exact);
    // Zero is stored as 0/1, and the denominator 1 gives exponent 0.
    const int exponent = result.value.GetMaxExponent();
    EXPECT_TRUE(result.exact == 0 ? exponent == 0 : exponent >= -120 && exponent <= 151)
        << exponent;
    EXPECT_EQ(result.value.sign(), Sgn(result.exact));
    const double approximation = to_double(result.value);
    // The quotient of the largest components has the exact sign, unless it
    // underflows.
    if (approximation == 0.0)
        EXPECT_LT(abs(result.exact), mpq_class(std::ldexp(1.0, -1000)));
    else
        EXPECT_EQ(approximation > 0.0 ? 1 : -1, Sgn(result.exact));
    // The last step, because the element replaced may be the one a or b refers to.
    pool[random() % pool.size()] = result;
}

TEST(FieldExtensionDifferential, RandomExpressionsAgainstGmp)
{
    std::mt19937_64 random(424242);
    int longest = 0;
    for (int round = 0; round < Cases(400); ++round) {
        SCOPED_TRACE(round);
        std::vector<Tracked> pool;
        for (int i = 0; i < 6; ++i) {
            const double p = RandomDouble(random, -300, 300);
            const double q = RandomDouble(random, -300, 300);
            // Half of the pool starts as plain doubles over 1 and half as quotients, so equal and
            // different denominators both occur.
            if (i % 2 == 0)
                pool.push_back(Tracked{Field(p), mpq_class(p)});
            else
                pool.push_back(Tracked{Quotient(p, q), mpq_class(p) / q});
        }
        // Results go back into the pool and become operands of later steps, so the expressions
        // deepen and the parts grow longer.
        for (int step = 0; step < 25; ++step) {
            ApplyRandomOperation(random, pool);
            if (HasFatalFailure()) return;
        }
        for (const Tracked& a : pool)
            longest = std::max({longest, a.value.GetNumerator().GetComponentCount(),
                                a.value.GetDenominator().GetComponentCount()});
    }
    // Guards against a run in which too many operations were skipped and the parts stayed short.
    EXPECT_GT(longest, 10);
}

TEST(FieldExtensionDifferential, ExactIdentities)
{
    // These identities hold only in exact arithmetic, so the library is checked against itself
    // without a rational oracle.
    std::mt19937_64 random(77);
    for (int trial = 0; trial < Cases(200); ++trial) {
        SCOPED_TRACE(trial);
        const Field a = Quotient(RandomDouble(random, -60, 60), RandomDouble(random, -60, 60));
        const Field b = Quotient(RandomDouble(random, -60, 60), RandomDouble(random, -60, 60));
        const Field c = Field(RandomDouble(random, -60, 60)) + Field(RandomDouble(random, -60, 60));
        EXPECT_EQ((a + b) * c == a * c + b * c, 1);
        EXPECT_EQ((a / b) * b == a, 1);
        EXPECT_EQ(compare(a - b + b, a), ZeroSign);
        // Common factors are not cancelled, so the parts are not 1 and 1; the equality holds by
        // value.
        EXPECT_EQ((a * b) / (a * b) == Field(1.0), 1);
    }
}

} // namespace
