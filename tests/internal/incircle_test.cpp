// The in-circle test: the small cases, one input per exit of the adaptive
// stages, the grouping of stage C, the strict stage A and inclusive stage C
// bounds, stage D with only some tails non-zero, non-finite input, no heap,
// and the sign against the GMP oracle on inputs on and next to a circle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "AllocationCounter.h"
#include "ExactOracle.h"
#include "KernelTesting.h"
#include "PredicateTesting.h"
#include "kernel/QORCldExactKernel.h"
#include "QORCldExactPredicates.h"
#include "ReferencePredicates.h"
#include "TestScale.h"

namespace {

using namespace predicate_testing;
using P2 = Point<2>;
using Case4 = Case<2, 4>;

const QORCldExactKernel& kKernel = _PredicatesKernel;

// Radius of the lattice circle of the generated inputs.
const double kRadius = kLatticeCircleRadius;

double InCircle(const Case4& points)
{
    std::array<double, 8> p = RunTimeCopy(points);
    QORCldExactPredicates predicates;
    return predicates.InCircle(p.data(), p.data() + 2, p.data() + 4, p.data() + 6);
}

double InCircle(const P2& a, const P2& b, const P2& c, const P2& d)
{
    return InCircle({a, b, c, d});
}

int ExactSign(const Case4& points)
{
    return oracle::InCircleSign(points[0].data(), points[1].data(), points[2].data(),
                                points[3].data());
}

// The plain determinant, from the step-by-step reference's stage A.
double PlainDet(const Case4& points)
{
    const std::array<double, 8> p = RunTimeCopy(points);
    return reference::InCircleStageA(p.data(), p.data() + 2, p.data() + 4, p.data() + 6).det;
}

// The value and exit of the step-by-step reference.
reference::Evaluation Reference(const Case4& points)
{
    const std::array<double, 8> p = RunTimeCopy(points);
    return reference::InCircle(p.data(), p.data() + 2, p.data() + 4, p.data() + 6);
}

// InCircleAdapt with a chosen permanent: 0 makes stage B accept its estimate,
// infinity makes every bound fail so that stage D (or, for exact
// differences, the tail test) answers, and a permanent just too large for
// stage B lets stage C answer.
double Adapt(const Case4& points, double permanent)
{
    const std::array<double, 8> p = RunTimeCopy(points);
    return kKernel.InCircleAdapt(p.data(), p.data() + 2, p.data() + 4, p.data() + 6, permanent);
}
double StageBValue(const Case4& points)
{
    return Adapt(points, 0.0);
}
double StageDValue(const Case4& points)
{
    return Adapt(points, std::numeric_limits<double>::infinity());
}
double StageCValue(const Case4& points)
{
    return Adapt(points, 2 * std::fabs(StageBValue(points)) / kKernel._InCircleErrBoundB);
}

// Stage B refuses, stage C accepts: the three later values differ, and so
// would stage C's value summed in another order than the reference's.
const Case4 kStageCInput{P2{-0x1.04dafc029f9fep+0, -0x1.2c3289fd35a2fp-1},
                         P2{-0x1.249aa2830aa26p+0, 0x1.1ab9d518cec7p-1},
                         P2{-0x1.c8366d0afa9bp-1, 0x1.7d5187e8c362p-1},
                         P2{-0x1.15dd5aa715c5p-4, -0x1.252cca0482155p-1}};

double InCircle(const QORCldExactKernel& kernel, const Case4& points)
{
    const std::array<double, 8> p = RunTimeCopy(points);
    return kernel.InCircle(p.data(), p.data() + 2, p.data() + 4, p.data() + 6);
}

TEST(InCircle, SmallCases)
{
    const P2 a{1, 0}, b{0, 1}, c{-1, 0};
    EXPECT_EQ(InCircle(a, b, c, {0, 0}), 2.0);
    EXPECT_EQ(InCircle(b, a, c, {0, 0}), -2.0);
    EXPECT_LT(InCircle(a, b, c, {0, 2}), 0.0);
    const P2 p{0.1, 0.7}, q{-3.5, 1e-3}, r{1e10, -7};
    for (const Case4& repeated : {Case4{p, p, q, r}, Case4{p, q, p, r}, Case4{p, q, r, p},
                                  Case4{q, p, p, r}, Case4{q, p, r, p}, Case4{q, r, p, p}}) {
        SCOPED_TRACE(Describe(repeated));
        EXPECT_EQ(InCircle(repeated), 0.0);
    }
}

// (5, 0), (0, 5), (-5, 0) and d a hair outside: adx and cdx round (both
// tails are -1e-20), stages A to C cannot decide, and the exact determinant
// is about -5e-39.
TEST(InCircle, PointJustOutsideNeedsTheExactStage)
{
    const Case4 outside{P2{5, 0}, P2{0, 5}, P2{-5, 0}, P2{1e-20, -5}};
    EXPECT_LT(InCircle(outside), 0.0);
    EXPECT_GT(InCircle({outside[0], outside[2], outside[1], outside[3]}), 0.0);
    EXPECT_EQ(ExactSign(outside), -1);
    // Two equal points whose differences round: the determinant is exactly zero.
    EXPECT_EQ(InCircle({P2{1e-20, 1}, P2{1e-20, 1}, P2{3, 1e-17}, P2{1, 5e-18}}), 0.0);
}

// One input per exit. The kernel's InCircleAdapt, called with a chosen
// permanent, gives the value each later stage would return; each case
// returns the value of its own exit, which differs from the values of the
// other stages.
TEST(InCircle, EachExitReturnsItsOwnValue)
{
    const Case4 stageA{P2{-0x1.ea171005fbb79p+50, 0x1.2c648p+11},
                       P2{-0x1.ea171005fbb3bp+50, 0x1.2e4d3ffffffffp+11},
                       P2{-0x1.ea171005fbb7ap+50, 0x1.26ea000000001p+11},
                       P2{-0x1.ea171005fba5p+50, 0x1.26e9fffffffffp+11}};
    {
        SCOPED_TRACE("stage A");
        const double result = InCircle(stageA);
        EXPECT_EQ(result, PlainDet(stageA));
        EXPECT_NE(result, StageBValue(stageA));
        EXPECT_NE(result, StageDValue(stageA));
    }
    struct Exit {
        const char* name;
        Case4 points;
    };
    const Exit later[3] = {
        {"stage B",
         {P2{0x1.2b80000000001p-14, 0x1.0e20000000002p-13}, P2{0, 0},
          P2{-0x1.c28fffffffffdp-13, 0x1.02a8000000002p-12},
          P2{-0x1.44e0000000002p-14, 0x1.3a47ffffffffdp-12}}},
        {"stage C", kStageCInput},
        {"stage D",
         {P2{0x1.595p+28, 0}, P2{-0x1.2e26p-90, 0x1.595p+28}, P2{-0x1.595p+28, 0},
          P2{0x1.eep+27, 0x1.e2ap+27}}},
    };
    for (int own = 0; own < 3; ++own) {
        SCOPED_TRACE(later[own].name);
        const Case4& points = later[own].points;
        const double values[3] = {StageBValue(points), StageCValue(points), StageDValue(points)};
        const double result = InCircle(points);
        EXPECT_NE(result, PlainDet(points));
        for (int stage = 0; stage < 3; ++stage)
            if (stage == own)
                EXPECT_EQ(result, values[stage]) << "stage "
                                                 << "BCD"[stage];
            else
                EXPECT_NE(result, values[stage]) << "stage "
                                                 << "BCD"[stage];
    }
    const reference::Evaluation expected = Reference(kStageCInput);
    EXPECT_TRUE(expected.exit == reference::Exit::StageC);
    EXPECT_EQ(InCircle(kStageCInput), expected.value);
    // Tail test: cocircular with exact differences. Stage A finds det = 0
    // against a permanent of 16, stage B's exact sum is 0 and cannot clear
    // its positive bound, and the tail test returns it.
    EXPECT_EQ(InCircle({P2{1, 0}, P2{0, 1}, P2{-1, 0}, P2{0, -1}}), 0.0);
}

// With a = (0, y1), b = (x2, 0), c = (0, -y3) and d = 0 the two non-zero
// terms of det have the same sign, so det = -permanent bit for bit; a stage A
// factor of 1 makes the bound equal |det|, which does not decide there. The
// products round, so stage B's estimate differs from the plain det.
TEST(InCircle, StageABoundIsStrict)
{
    const Case4 points{P2{0, 0x1.ad09e446bf682p+0}, P2{0x1.172248d38a1f5p+0, 0},
                       P2{0, -0x1.18a9e5bdab75p+0}, P2{0, 0}};
    const double plain = PlainDet(points);
    ASSERT_NE(plain, StageBValue(points));
    EXPECT_EQ(InCircle(KernelWith(&QORCldExactKernel::_InCircleErrBoundA, 1.0), points),
              StageBValue(points));
    EXPECT_EQ(
        InCircle(KernelWith(&QORCldExactKernel::_InCircleErrBoundA, 0x1.fffffffffffffp-1), points),
        plain);
}

// Stage C accepts a det whose magnitude equals its bound. Stage B closed,
// _ResultErrBound 0 and a stage C factor of 1 make the stage C bound the
// permanent passed in.
TEST(InCircle, StageCBoundIsInclusive)
{
    QORCldExactKernel kernel = KernelWith(&QORCldExactKernel::_InCircleErrBoundB, INFINITY);
    kernel._ResultErrBound = 0.0;
    kernel._InCircleErrBoundC = 1.0;
    const std::array<double, 8> p = RunTimeCopy(kStageCInput);
    auto adapt = [&](double permanent) {
        return kernel.InCircleAdapt(p.data(), p.data() + 2, p.data() + 4, p.data() + 6, permanent);
    };
    const double stageC = StageCValue(kStageCInput);
    EXPECT_EQ(adapt(std::fabs(stageC)), stageC);
    const double refused = adapt(std::nextafter(std::fabs(stageC), INFINITY));
    EXPECT_NE(refused, stageC);
    EXPECT_EQ(refused, StageDValue(kStageCInput));
}

// Lattice points of the circle moved so that one point has a zero
// coordinate, which is then made tiny: only that difference rounds (the
// other coordinates are integers), stage B sees the exact circle and
// returns nothing, and stage D runs with one tail, or two, non-zero. At an
// axis point the tiny move is tangent to the circle and the sign rests on
// the second-order group of that point; elsewhere on the first-order block
// of that tail. Both signs of the move are tried.
TEST(InCircle, StageDWithOnlySomeTails)
{
    const double r = kRadius, tiny = kRadius * 0x1p-110;
    struct Move {
        int point; // 0, 1, 2 for a, b, c
        int axis;  // 0 for x, 1 for y
    };
    // points[point] gets a zero coordinate on axis, in a tangent or oblique position.
    auto build = [&](std::initializer_list<Move> moves, bool tangent, double sign) {
        Case4 points{P2{-r, 0}, P2{0, -r}, P2{4420, -3315}, P2{-3315, -4420}};
        for (const Move& m : moves) {
            P2 p = tangent ? (m.axis == 0 ? P2{0, r} : P2{r, 0})
                           : (m.axis == 0 ? P2{0, 4420} : P2{3315, 0});
            if (!tangent) { // the oblique point's circle, moved so that p is on it
                for (P2& q : points) q[m.axis] -= (m.axis == 0 ? 3315 : 4420);
            }
            p[m.axis] = sign * tiny;
            points[m.point] = p;
        }
        return points;
    };
    int cases = 0;
    for (double sign : {1.0, -1.0}) {
        for (int point = 0; point < 3; ++point)
            for (int axis = 0; axis < 2; ++axis)
                for (bool tangent : {true, false}) {
                    const Case4 points = build({Move{point, axis}}, tangent, sign);
                    SCOPED_TRACE(Describe(points));
                    EXPECT_EQ(StageBValue(points), 0.0);
                    EXPECT_EQ(InCircle(points), StageDValue(points));
                    EXPECT_EQ(Sign(InCircle(points)), ExactSign(points));
                    EXPECT_NE(ExactSign(points), 0);
                    ++cases;
                }
        // An x tail of one point with a y tail of another: the extra terms
        // of the group.
        for (int point = 0; point < 3; ++point)
            for (int other : {(point + 1) % 3, (point + 2) % 3}) {
                const Case4 points = build({Move{point, 0}, Move{other, 1}}, true, sign);
                SCOPED_TRACE(Describe(points));
                EXPECT_EQ(InCircle(points), StageDValue(points));
                EXPECT_EQ(Sign(InCircle(points)), ExactSign(points));
                ++cases;
            }
    }
    EXPECT_EQ(cases, 36);
}

TEST(InCircle, NonFiniteCoordinatesEndWithoutFault)
{
    // A nearly cocircular set whose differences all round, so that the
    // finite parts reach stage D.
    CallWithOutOfRangeCoordinates(
        Case4{P2{5, 0x1p-80}, P2{0x1p-90, 5}, P2{-5, 0x1p-85}, P2{0x1p-70, -5}},
        [](const Case4& points) { return InCircle(points); });
}

TEST(InCircle, NeverAllocates)
{
    const Case4 inputs[] = {
        {P2{1, 0}, P2{0, 1}, P2{-1, 0}, P2{0, 0}},
        {P2{1, 0}, P2{0, 1}, P2{-1, 0}, P2{0, -1}},
        {P2{5, 0x1p-80}, P2{0x1p-90, 5}, P2{-5, 0x1p-85}, P2{0x1p-70, -5}},
    };
    double sum = 0;
    EXPECT_EQ(allocation::CallsDuring([&] {
                  for (const Case4& points : inputs) sum += InCircle(points);
              }),
              0);
    EXPECT_TRUE(std::isfinite(sum));
}

// ---------------------------------------------------------------------------
// Differential test against the exact oracle.

TEST(InCircleDifferential, SignsAgreeWithExactArithmetic)
{
    Generator g(20261224);
    DifferentialResult result;
    auto predicate = [](const Case4& points) { return InCircle(points); };
    const long rounds = testscale::Cases(40000);
    for (long k = 0; k < rounds; ++k) {
        CheckEveryOrdering(CocircularCase(g), predicate, ExactSign, result);
        CheckEveryOrdering(SparseTailCase(g), predicate, ExactSign, result);
        if (k % 4 == 0) CheckEveryOrdering(RandomCase<2, 4>(g), predicate, ExactSign, result);
        if (k % 4 == 1) {
            Case4 points = CocircularCase(g);
            Duplicate(g, points);
            CheckEveryOrdering(points, predicate, ExactSign, result);
        }
    }
    EXPECT_EQ(result.disagreements, 0);
    EXPECT_GE(result.cases, testscale::Cases(1000000));
    result.Report("InCircle");
}

} // namespace
