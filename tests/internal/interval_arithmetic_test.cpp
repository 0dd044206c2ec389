// Interval arithmetic on chosen operands: exact results, the divisor and
// upper-bound cases, the result check's message, NaN bounds, comparisons and
// the rounding direction each operation leaves behind.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "PlatformCallCounter.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "ThreadRounding.h"
#include "rounding/RoundingRecord.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bounds read at run time, so the compiler knows nothing of the operands.
QORCldInterval RunTime(double min, double max)
{
    volatile double lo = min, hi = max;
    return QORCldInterval(lo, hi);
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectBounds(const QORCldInterval& result, double min, double max)
{
    EXPECT_TRUE(SameBits(result.inf(), min)) << std::hexfloat << result.inf() << " != " << min;
    EXPECT_TRUE(SameBits(result.sup(), max)) << std::hexfloat << result.sup() << " != " << max;
}

using Operation = QORCldInterval (*)(const QORCldInterval&, const QORCldInterval&);

struct NamedOperation {
    const char* name;
    Operation apply;
};

const NamedOperation kAdd{"+",
                          [](const QORCldInterval& a, const QORCldInterval& b) { return a + b; }};
const NamedOperation kSubtract{
    "-", [](const QORCldInterval& a, const QORCldInterval& b) { return a - b; }};
const NamedOperation kMultiply{
    "*", [](const QORCldInterval& a, const QORCldInterval& b) { return a * b; }};
const NamedOperation kDivide{
    "/", [](const QORCldInterval& a, const QORCldInterval& b) { return a / b; }};
const NamedOperation kAddAssign{"+=", [](const QORCldInterval& a, const QORCldInterval& b) {
                                    QORCldInterval r = a;
                                    r += b;
                                    return r;
                                }};
const NamedOperation kSubtractAssign{"-=", [](const QORCldInterval& a, const QORCldInterval& b) {
                                         QORCldInterval r = a;
                                         r -= b;
                                         return r;
                                     }};
const NamedOperation kAllOperations[] = {kAdd,    kSubtract,  kMultiply,
                                         kDivide, kAddAssign, kSubtractAssign};

// Each test starts, and leaves the next one, rounding to nearest.
class Interval : public ::testing::Test
{
protected:
    void SetUp() override { QORCldRounding::SetNearestMode(); }
    void TearDown() override { QORCldRounding::SetNearestMode(); }
};

struct Bounds {
    double min, max;
};

struct BinaryCase {
    const char* name;
    NamedOperation operation;
    Bounds a, b, expected;
};

const BinaryCase kBinaryCases[] = {
    // Sums and differences, exact and rounded outward.
    {"sum", kAdd, {1, 2}, {3, 4}, {4, 6}},
    {"difference", kSubtract, {1, 2}, {3, 4}, {-3, -1}},
    {"0.1 + 0.2 brackets the exact sum", kAdd, {0.1, 0.1}, {0.2, 0.2}, {0.3, 0.30000000000000004}},
    {"sum, assigned", kAddAssign, {0.1, 0.1}, {0.2, 0.2}, {0.3, 0.30000000000000004}},
    {"difference, assigned", kSubtractAssign, {1, 2}, {3, 4}, {-3, -1}},
    {"exact zero: -0 below, +0 above", kAdd, {-1, -1}, {1, 1}, {-0.0, 0.0}},
    // Products, one row per cell of the sign classes.
    {"positive * zero", kMultiply, {2, 4}, {-1, 3}, {-4, 12}},
    {"negative * zero", kMultiply, {-4, -2}, {-1, 3}, {-12, 4}},
    {"zero * negative", kMultiply, {-1, 3}, {-4, -2}, {-12, 4}},
    {"zero * zero", kMultiply, {-2, 3}, {-5, 4}, {-15, 12}},
    {"zero * zero, other extremes", kMultiply, {-3, 2}, {-4, 5}, {-15, 12}},
    {"negative * negative", kMultiply, {-3, -2}, {-5, -4}, {8, 15}},
    {"negative * positive", kMultiply, {-3, -2}, {4, 5}, {-15, -8}},
    {"positive * negative", kMultiply, {2, 3}, {-5, -4}, {-15, -8}},
    {"positive * positive", kMultiply, {2, 3}, {4, 5}, {8, 15}},
    {"zero * positive", kMultiply, {-1, 3}, {2, 4}, {-4, 12}},
    // An inverted operand is in both one-sided classes: negative is tested
    // first, for each operand.
    {"inverted * positive", kMultiply, {1, -1}, {2, 3}, {3, -2}},
    {"positive * inverted", kMultiply, {2, 3}, {1, -1}, {3, -2}},
    {"product rounded outward",
     kMultiply,
     {0.1, 0.1},
     {3, 3},
     {0x1.3333333333333p-2, 0x1.3333333333334p-2}},
    // Quotients, one row per cell.
    {"1 / 3 brackets a third", kDivide, {1, 1}, {3, 3}, {0.3333333333333333, 0.33333333333333337}},
    {"positive / negative", kDivide, {1, 2}, {-4, -1}, {-2, -0.25}},
    {"negative / positive", kDivide, {-2, -1}, {1, 4}, {-2, -0.25}},
    {"zero / negative", kDivide, {-4, 2}, {-2, -1}, {-2, 4}},
    {"negative / negative", kDivide, {-4, -2}, {-2, -1}, {1, 4}},
    {"positive / positive", kDivide, {2, 4}, {1, 2}, {1, 4}},
    {"zero / positive", kDivide, {-4, 2}, {1, 2}, {-4, 2}},
    // A divisor containing zero gives the whole finite range, whether zero is
    // inside it or one of its bounds.
    {"divisor with zero inside", kDivide, {1, 2}, {-1, 1}, {-DBL_MAX, DBL_MAX}},
    {"divisor [0, 1]", kDivide, {1, 2}, {0, 1}, {-DBL_MAX, DBL_MAX}},
    {"divisor [-1, 0]", kDivide, {1, 2}, {-1, 0}, {-DBL_MAX, DBL_MAX}},
    {"divisor [-0, 1]", kDivide, {1, 2}, {-0.0, 1}, {-DBL_MAX, DBL_MAX}},
    {"divisor [0, 0]", kDivide, {0, 0}, {0, 0}, {-DBL_MAX, DBL_MAX}},
    // An upper bound of -DBL_MAX is an ordinary bound.
    {"-DBL_MAX * -1", kMultiply, {-DBL_MAX, -DBL_MAX}, {-1, -1}, {DBL_MAX, DBL_MAX}},
    {"-DBL_MAX + 1", kAdd, {-DBL_MAX, -DBL_MAX}, {1, 1}, {-DBL_MAX, -0x1.ffffffffffffep+1023}},
    {"1 - (-DBL_MAX)", kSubtract, {1, 1}, {-DBL_MAX, -DBL_MAX}, {DBL_MAX, kInf}},
    {"-DBL_MAX / -2",
     kDivide,
     {-DBL_MAX, -DBL_MAX},
     {-2, -2},
     {0x1p1023 - 0x1p970, 0x1p1023 - 0x1p970}},
    // Overflow: a bound rounded away from the finite range becomes infinite,
    // one rounded toward it the largest finite value.
    {"sum overflows upward", kAdd, {DBL_MAX, DBL_MAX}, {DBL_MAX, DBL_MAX}, {DBL_MAX, kInf}},
    {"difference overflows downward", kSubtract, {-DBL_MAX, -DBL_MAX}, {1, 1}, {-kInf, -DBL_MAX}},
    {"product overflows both ways", kMultiply, {-DBL_MAX, DBL_MAX}, {2, 2}, {-kInf, kInf}},
    {"quotient overflows", kDivide, {1, 1}, {0x1p-1074, 0x1p-1074}, {DBL_MAX, kInf}},
    // Underflow: the tiniest product rounds to zero below and the smallest
    // subnormal above.
    {"product underflows", kMultiply, {0x1p-1074, 0x1p-1074}, {0.5, 0.5}, {0.0, 0x1p-1074}},
    // Infinite bounds: a zero bound times an infinite one counts as 0, the
    // product of the members the zero bound stands for, signed as a zero
    // times a finite number would be.
    {"[1, inf] * [0, 1]", kMultiply, {1, kInf}, {0, 1}, {0.0, kInf}},
    {"[-inf, -1] * [0, 1]", kMultiply, {-kInf, -1}, {0, 1}, {-kInf, -0.0}},
    {"[0, 1] * [1, inf]", kMultiply, {0, 1}, {1, kInf}, {0.0, kInf}},
    {"[-1, 0] * [1, inf]", kMultiply, {-1, 0}, {1, kInf}, {-kInf, 0.0}},
    {"[0, 0] * [1, inf]", kMultiply, {0, 0}, {1, kInf}, {0.0, 0.0}},
    {"[-inf, inf] * [0, 0]", kMultiply, {-kInf, kInf}, {0, 0}, {-0.0, 0.0}},
    {"[-inf, inf] * [-0, 1]", kMultiply, {-kInf, kInf}, {-0.0, 1}, {-kInf, kInf}},
    {"[-inf, -1] * [-inf, -1]", kMultiply, {-kInf, -1}, {-kInf, -1}, {1, kInf}},
};

TEST_F(Interval, BinaryOperationsOnChosenOperands)
{
    for (const BinaryCase& c : kBinaryCases) {
        SCOPED_TRACE(std::string(c.operation.name) + ": " + c.name);
        const QORCldInterval a = RunTime(c.a.min, c.a.max), b = RunTime(c.b.min, c.b.max);
        const QORCldInterval result = c.operation.apply(a, b);
        ExpectBounds(result, c.expected.min, c.expected.max);
        ExpectBounds(a, c.a.min, c.a.max);
        ExpectBounds(b, c.b.min, c.b.max);
    }
}

TEST_F(Interval, ConstructionAndAccess)
{
    ExpectBounds(QORCldInterval(), 0.0, -0.0);
    volatile double x = 2.5;
    ExpectBounds(QORCldInterval(x), 2.5, 2.5);
    ExpectBounds(QORCldInterval(3.0, 1.0), 3.0, 1.0); // stored as given
    QORCldInterval interval;
    interval.SetMinMax(-1.0, 4.0);
    double min = 0, max = 0;
    interval.GetMinMax(min, max);
    EXPECT_EQ(min, -1.0);
    EXPECT_EQ(max, 4.0);
    QORCldInterval copy(interval);
    ExpectBounds(copy, -1.0, 4.0);
    QORCldInterval assigned;
    EXPECT_EQ(&(assigned = interval), &assigned);
    ExpectBounds(assigned, -1.0, 4.0);
}

TEST_F(Interval, SelfDifferenceUsesTheFormerValue)
{
    // Through a reference, as a caller holding one alias would write it.
    QORCldInterval a = RunTime(-2, -1);
    QORCldInterval& alsoA = a;
    a -= alsoA;
    ExpectBounds(a, -1, 1);
    QORCldInterval b = RunTime(0.1, 0.2);
    QORCldInterval& alsoB = b;
    b += alsoB;
    ExpectBounds(b, 0.2, 0.4);
}

TEST_F(Interval, UnaryMinusSwapsTheBoundsWithoutRounding)
{
    const QORCldInterval a = RunTime(1, 2);
    const unsigned long long calls = rounding::PlatformCallCount();
    ExpectBounds(-a, -2, -1);
    ExpectBounds(-QORCldInterval(), 0.0, -0.0); // the stored fields swap
    EXPECT_EQ(rounding::PlatformCallCount(), calls);
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode));
}

// Every arithmetic operation but unary minus leaves the thread rounding toward
// minus infinity, and a run of them changes the direction once.
TEST_F(Interval, ArithmeticLeavesTheThreadRoundingDownward)
{
    const QORCldInterval a = RunTime(1, 2), b = RunTime(3, 4);
    for (const NamedOperation& operation : kAllOperations) {
        SCOPED_TRACE(operation.name);
        QORCldRounding::SetPlusInfinityMode();
        const unsigned long long before = rounding::PlatformCallCount();
        QORCldInterval result = operation.apply(a, b);
        for (int i = 0; i < 100; ++i) result = operation.apply(result, b);
        EXPECT_EQ(rounding::PlatformCallCount() - before, 1u);
        EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::MinusInfinityMode));
        EXPECT_EQ(qorcld::RecordedRoundingMode(), QORCldRounding::MinusInfinityMode);
    }
}

TEST_F(Interval, QueriesAndComparisonsLeaveTheDirectionAlone)
{
    const QORCldInterval a = RunTime(1, 2), b = RunTime(3, 4);
    const unsigned long long calls = rounding::PlatformCallCount();
    int sum = a.sign() + a.isPositive() + a.isNegative() + (a < b) + (a > b) + (a != b)
        + a.do_overlap(b) + compare(a, b);
    EXPECT_EQ(to_double(a), 1.5);
    EXPECT_EQ(sum, 1 + 1 + 0 + 1 + 0 + 1 + 0 - 1);
    EXPECT_EQ(rounding::PlatformCallCount(), calls);
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode));
}

TEST_F(Interval, MidpointRoundsInTheDirectionInForce)
{
    // 1 + (1 + 2^-52) = 2 + 2^-52 lies halfway between two doubles.
    const QORCldInterval a = RunTime(1, 1 + 0x1p-52);
    EXPECT_EQ(to_double(a), 1.0);
    QORCldRounding::SetPlusInfinityMode();
    EXPECT_EQ(to_double(a), 1 + 0x1p-52);
    QORCldRounding::SetMinusInfinityMode();
    EXPECT_EQ(to_double(a), 1.0);
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::MinusInfinityMode));
}

struct SignCase {
    const char* name;
    Bounds interval;
    int sign, isPositive, isNegative;
};

const SignCase kSignCases[] = {
    {"[0, 1]", {0, 1}, 0, 0, 0},
    {"[0.5, 1]", {0.5, 1}, 1, 1, 0},
    {"[-1, -0.5]", {-1, -0.5}, -1, 0, 1},
    {"[-1, 0]", {-1, 0}, 0, 0, 0},
    {"[-1, -0]", {-1, -0.0}, 0, 0, 0},
    {"[-1, 1]", {-1, 1}, 0, 0, 0},
    {"inverted [1, -1]", {1, -1}, -1, 1, 1},
    {"[NaN, 1]", {kNaN, 1}, 0, 0, 0},
    {"[NaN, -1]", {kNaN, -1}, -1, 0, 1},
    {"[1, NaN]", {1, kNaN}, 1, 1, 0},
    {"[NaN, NaN]", {kNaN, kNaN}, 0, 0, 0},
};

TEST_F(Interval, SignQueries)
{
    for (const SignCase& c : kSignCases) {
        SCOPED_TRACE(c.name);
        const QORCldInterval a = RunTime(c.interval.min, c.interval.max);
        EXPECT_EQ(a.sign(), c.sign);
        EXPECT_EQ(a.isPositive(), c.isPositive);
        EXPECT_EQ(a.isNegative(), c.isNegative);
    }
}

struct ComparisonCase {
    const char* name;
    Bounds a, b;
    int less, greater, notEqual, overlap, compare;
};

const ComparisonCase kComparisonCases[] = {
    {"touching", {1, 2}, {2, 3}, 0, 0, 0, 1, 0},
    {"below", {1, 2}, {3, 4}, 1, 0, 1, 0, -1},
    {"above", {3, 4}, {1, 2}, 0, 1, 1, 0, 1},
    {"nested", {0, 10}, {3, 4}, 0, 0, 0, 1, 0},
    {"signed zeros touch", {-1, -0.0}, {0.0, 1}, 0, 0, 0, 1, 0},
    {"NaN upper bound overlaps", {0, kNaN}, {2, 3}, 0, 0, 0, 1, 0},
    {"NaN lower bound still compares its upper", {kNaN, 1}, {2, 3}, 1, 0, 1, 0, -1},
};

TEST_F(Interval, Comparisons)
{
    for (const ComparisonCase& c : kComparisonCases) {
        SCOPED_TRACE(c.name);
        const QORCldInterval a = RunTime(c.a.min, c.a.max), b = RunTime(c.b.min, c.b.max);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a > b, c.greater);
        EXPECT_EQ(a != b, c.notEqual);
        EXPECT_EQ(a.do_overlap(b), c.overlap);
        EXPECT_EQ(compare(a, b), c.compare);
    }
}

// What op prints to the standard output stream.
template <typename Op>
std::string Printed(Op op)
{
    ::testing::internal::CaptureStdout();
    op();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(Interval, InconsistentResultsPrintOnceAndAreKept)
{
    const QORCldInterval inverted = RunTime(3, 1), one = RunTime(1, 1), zero = RunTime(0, 0);
    struct Row {
        NamedOperation operation;
        QORCldInterval other;
        Bounds expected;
        const char* printed;
    };
    const Row rows[] = {
        {kAdd, zero, {3, 1}, "Min > Max\n"},
        {kAddAssign, zero, {3, 1}, "Min > Max\n"},
        {kSubtract, one, {2, 0}, "Min > Max\n"},
        {kSubtractAssign, one, {2, 0}, "Min > Max\n"},
        {kDivide, one, {3, 1}, "Min > Max\n"},
        {kMultiply, one, {3, 1}, ""}, // the product is not checked
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation.name);
        QORCldInterval result;
        EXPECT_EQ(Printed([&] { result = row.operation.apply(inverted, row.other); }), row.printed);
        ExpectBounds(result, row.expected.min, row.expected.max);
    }
    unsigned char overlap = 1;
    EXPECT_EQ(Printed([&] { overlap = inverted.do_overlap(inverted); }), "Min > Max\n");
    EXPECT_EQ(overlap, 0);
    const QORCldInterval wide = RunTime(0, 5);
    EXPECT_EQ(Printed([&] { overlap = wide.do_overlap(inverted); }), "");
    EXPECT_EQ(overlap, 1);
    EXPECT_EQ(Printed([&] { inverted.error(); }), "Min > Max\n");
    // [3, 1] lies both below and above [2, 2]: below is tested first.
    EXPECT_EQ(compare(inverted, RunTime(2, 2)), -1);
}

// NaN bounds never crash and never trigger the result check. A divisor whose
// bounds are not both on one side of zero by comparison is in the class
// containing zero.
TEST_F(Interval, NaNBoundsAreHarmless)
{
    const Bounds operands[] = {{kNaN, 1}, {1, kNaN}, {kNaN, kNaN}, {-1, kNaN}, {kNaN, -1},
                               {1, 2},    {-2, -1},  {-1, 1},      {0, 0}};
    const std::string printed = Printed([&] {
        for (const Bounds& x : operands) {
            for (const Bounds& y : operands) {
                const QORCldInterval a = RunTime(x.min, x.max), b = RunTime(y.min, y.max);
                for (const NamedOperation& operation : kAllOperations) {
                    const QORCldInterval result = operation.apply(a, b);
                    (void)compare(result, a);
                    (void)to_double(result);
                    (void)result.do_overlap(b);
                }
            }
        }
    });
    EXPECT_EQ(printed, "");
    ExpectBounds(RunTime(1, 2) / RunTime(kNaN, 1), -DBL_MAX, DBL_MAX);
    ExpectBounds(RunTime(1, 2) / RunTime(kNaN, kNaN), -DBL_MAX, DBL_MAX);
    // 0 * NaN is no 0 * inf: the NaN stays.
    EXPECT_TRUE(std::isnan((RunTime(kNaN, 1) * RunTime(0, 0)).inf()));
    EXPECT_TRUE(std::isnan((RunTime(0, 0) * RunTime(-1, kNaN)).sup()));
}

} // namespace
