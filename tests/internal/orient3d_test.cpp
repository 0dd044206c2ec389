// The spatial orientation: the small cases, one input per exit of the
// adaptive stages, the grouping of stage C, the strict stage A and inclusive
// stage C bounds, non-finite input, no heap, and the sign against the GMP
// oracle on inputs on and next to a plane.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
using P3 = Point<3>;
using Case4 = Case<3, 4>;

const QORCldExactKernel& kKernel = _PredicatesKernel;

double Orient3D(const Case4& points)
{
    std::array<double, 12> p = RunTimeCopy(points);
    QORCldExactPredicates predicates;
    return predicates.Orient3D(p.data(), p.data() + 3, p.data() + 6, p.data() + 9);
}

double Orient3D(const P3& a, const P3& b, const P3& c, const P3& d)
{
    return Orient3D({a, b, c, d});
}

int ExactSign(const Case4& points)
{
    return oracle::Orient3DSign(points[0].data(), points[1].data(), points[2].data(),
                                points[3].data());
}

// The plain determinant and its permanent, from the step-by-step reference's
// stage A.
reference::PlainDeterminant Plain(const Case4& points)
{
    const std::array<double, 12> p = RunTimeCopy(points);
    return reference::Orient3DStageA(p.data(), p.data() + 3, p.data() + 6, p.data() + 9);
}

// The value and exit of the step-by-step reference.
reference::Evaluation Reference(const Case4& points)
{
    const std::array<double, 12> p = RunTimeCopy(points);
    return reference::Orient3D(p.data(), p.data() + 3, p.data() + 6, p.data() + 9);
}

// Orient3DAdapt with a chosen permanent: 0 makes stage B accept its estimate,
// infinity makes every bound fail so that stage D (or, for exact
// differences, the tail test) answers, and a permanent just too large for
// stage B lets stage C answer.
double Adapt(const Case4& points, double permanent)
{
    const std::array<double, 12> p = RunTimeCopy(points);
    return kKernel.Orient3DAdapt(p.data(), p.data() + 3, p.data() + 6, p.data() + 9, permanent);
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
    return Adapt(points, 2 * std::fabs(StageBValue(points)) / kKernel._Orient3DErrBoundB);
}

// Stage B refuses, stage C accepts: the three later values differ, and so
// would stage C's value summed in another order than the reference's.
const Case4 kStageCInput{P3{0x1.9d4a5fb426062p-1, 0x1.66a44d756beccp-1, 0x1.22a1d50359d4cp-1},
                         P3{0x1.b386536db370cp-1, -0x1.fa0da4caa8ac2p-2, -0x1.74da58ae7ac47p-1},
                         P3{-0x1.1a1203a2b6643p-1, -0x1.99f543342c578p-1, -0x1.e961d4f312d14p-1},
                         P3{0x1.9e87d8d45229dp-2, -0x1.a64398b846c4ap-3, -0x1.88b49bb1dd857p-2}};

TEST(Orient3D, SmallCases)
{
    const P3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    EXPECT_EQ(Orient3D(o, x, y, {0, 0, -1}), 1.0);
    EXPECT_EQ(Orient3D(o, x, y, {0, 0, 1}), -1.0);
    // On the plane z = x + 2y.
    EXPECT_EQ(Orient3D({0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}), 0.0);
    EXPECT_EQ(Orient3D({0.5, -3, -5.5}, {0.125, 7, 14.125}, {-2, 2, 2}, {1, 1, 3}), 0.0);
    const P3 p{0.1, 0.7, -0.3}, q{-3.5, 1e-3, 2.25}, r{1e10, -7, 0.5};
    for (const Case4& repeated : {Case4{p, p, q, r}, Case4{p, q, p, r}, Case4{p, q, r, p},
                                  Case4{q, p, p, r}, Case4{q, p, r, p}, Case4{q, r, p, p}}) {
        SCOPED_TRACE(Describe(repeated));
        EXPECT_EQ(Orient3D(repeated), 0.0);
    }
}

// Points whose plain determinant has the wrong sign.
TEST(Orient3D, SignLostByThePlainFormulaIsExact)
{
    const Case4 flat{P3{0.5 + 0x1p-52, 0.5, 0}, P3{12, 12, 0}, P3{24, 24, 0}, P3{0.1, 0.3, 1}};
    EXPECT_EQ(Plain(flat).det, -3.064215547965432e-14);
    EXPECT_GT(Orient3D(flat), 0.0); // exactly 12 * 2^-52
    const Case4 decimal{P3{0.7, 1.1, 1.8}, P3{0.3, 0.1, 0.4}, P3{3.7, 2.9, 6.6},
                        P3{0.1, 1.1, 1.2000000000000002}};
    EXPECT_EQ(Plain(decimal).det, -4.440892098500626e-16);
    EXPECT_GT(Orient3D(decimal), 0.0); // about 4.66e-17
    for (const Case4& points : {flat, decimal}) EXPECT_EQ(ExactSign(points), 1);
}

TEST(Orient3D, ExchangingTwoPointsNegatesTheSign)
{
    const Case4 points{P3{0.5 + 0x1p-52, 0.5, 0}, P3{12, 12, 0}, P3{24, 24, 0}, P3{0.1, 0.3, 1}};
    const int sign = Sign(Orient3D(points));
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            Case4 exchanged = points;
            std::swap(exchanged[i], exchanged[j]);
            EXPECT_EQ(Sign(Orient3D(exchanged)), -sign) << i << " <-> " << j;
        }
}

// One input per exit. The kernel's Orient3DAdapt, called with a chosen
// permanent, gives the value each later stage would return (StageBValue,
// StageCValue, StageDValue); each case returns the value of its own exit,
// which differs from the values of the other stages.
TEST(Orient3D, EachExitReturnsItsOwnValue)
{
    struct Exit {
        const char* name;
        Case4 points;
    };
    const Exit stageA{"stage A",
                      {P3{0x1.a07c400000001p+10, -0x1.8aaf0bb59a1e4p+35, -0x1.541a1851fb8ddp+33},
                       P3{0x1.e1a4c00000003p+10, -0x1.8aaf0bd3669e4p+35, -0x1.541a1872348ep+33},
                       P3{0x1.e237bfffffffdp+10, -0x1.8aaf0bcf92de8p+35, -0x1.541a184ac90ddp+33},
                       P3{0x1.d090cp+10, -0x1.8aaf0bc48e5e6p+35, -0x1.541a1825780dfp+33}}};
    const Exit stageB{"stage B",
                      {P3{0x1.3ff34p+1, -0x1.dfecep-50, 0},
                       P3{-0x1.dfecep-50, 0x1.3ff34p+1, -0x1.17f4d8p-49}, P3{0, 0, 0x1.3ff34p+1},
                       P3{0x1.ef05p-1, 0x1.f78aep+1, -0x1.3358ep+1}}};
    const Exit stageC{"stage C", kStageCInput};
    // d's coordinates of 2^60 and more make every difference round; the
    // exact determinant rests on their tails alone.
    const Exit stageD{"stage D",
                      {P3{2, 3, -3}, P3{3, -3, -3}, P3{2, 3, -2}, P3{0x1p61, 0x1p60, -0x1p60}}};
    {
        SCOPED_TRACE(stageA.name);
        const double result = Orient3D(stageA.points);
        EXPECT_EQ(result, Plain(stageA.points).det);
        EXPECT_NE(result, StageBValue(stageA.points));
        EXPECT_NE(result, StageDValue(stageA.points));
    }
    for (const Exit* exit : {&stageB, &stageC, &stageD}) {
        SCOPED_TRACE(exit->name);
        const double values[3] = {StageBValue(exit->points), StageCValue(exit->points),
                                  StageDValue(exit->points)};
        const double result = Orient3D(exit->points);
        EXPECT_NE(result, Plain(exit->points).det);
        const int own = exit == &stageB ? 0 : exit == &stageC ? 1 : 2;
        // The step-by-step evaluation names the exit itself: a later stage's
        // value may coincide with an earlier one's (StageCValue gives stage
        // B's value when that is zero), which the comparisons cannot see.
        const reference::Exit exits[3] = {reference::Exit::StageB, reference::Exit::StageC,
                                          reference::Exit::Exact};
        EXPECT_TRUE(Reference(exit->points).exit == exits[own]);
        for (int stage = 0; stage < 3; ++stage)
            if (stage == own)
                EXPECT_EQ(result, values[stage]) << "stage "
                                                 << "BCD"[stage];
            else
                EXPECT_NE(result, values[stage]) << "stage "
                                                 << "BCD"[stage];
    }
    {
        SCOPED_TRACE("stage C, value");
        const reference::Evaluation expected = Reference(kStageCInput);
        EXPECT_TRUE(expected.exit == reference::Exit::StageC);
        EXPECT_EQ(Orient3D(kStageCInput), expected.value);
    }
    {
        // Tail test: the differences to d = 0 are exact, and the products of
        // 2^80 or so cancel to -1 (consecutive Fibonacci numbers), far below
        // the stage B bound; the exact estimate of stage B is returned.
        SCOPED_TRACE("tail test");
        const Case4 points{P3{1548008755920.0, 956722026041.0, 0},
                           P3{956722026041.0, 591286729879.0, 0}, P3{0, 0, 1}, P3{0, 0, 0}};
        const reference::PlainDeterminant plain = Plain(points);
        EXPECT_NE(plain.det, -1.0);
        EXPECT_LT(1.0, kKernel._Orient3DErrBoundB * plain.permanent);
        EXPECT_EQ(Orient3D(points), -1.0);
    }
}

// |det| equal to the stage A bound does not decide there. With d = 0 and
// a = (0, 0, 1), det is the difference 7 of the rounded products
// bx cy = 2^52 - 1/2 and cx by = 2^52 - 15/2, the permanent is their sum
// 2^53 - 8, and the bound rounds to 7 exactly; stage B returns the estimate
// of the exact determinant instead, which is not 7.
TEST(Orient3D, StageABoundIsStrict)
{
    const Case4 points{P3{0, 0, 1}, P3{140895, 0x1.dc4dd87d0cd73p+34, 0},
                       P3{140895, 0x1.dc4dd87d0cd80p+34, 0}, P3{0, 0, 0}};
    const reference::PlainDeterminant plain = Plain(points);
    ASSERT_EQ(plain.det, 7.0);
    ASSERT_EQ(plain.permanent, 0x1p53 - 8);
    ASSERT_EQ(kKernel._Orient3DErrBoundA * plain.permanent, 7.0);
    const double result = Orient3D(points);
    EXPECT_NE(result, 7.0);
    EXPECT_EQ(result, StageBValue(points));
    EXPECT_EQ(Sign(result), ExactSign(points));
}

// Stage C accepts a det whose magnitude equals its bound. Stage B closed,
// _ResultErrBound 0 and a stage C factor of 1 make the stage C bound the
// permanent passed in.
TEST(Orient3D, StageCBoundIsInclusive)
{
    QORCldExactKernel kernel = KernelWith(&QORCldExactKernel::_Orient3DErrBoundB, INFINITY);
    kernel._ResultErrBound = 0.0;
    kernel._Orient3DErrBoundC = 1.0;
    const std::array<double, 12> p = RunTimeCopy(kStageCInput);
    auto adapt = [&](double permanent) {
        return kernel.Orient3DAdapt(p.data(), p.data() + 3, p.data() + 6, p.data() + 9, permanent);
    };
    const double stageC = StageCValue(kStageCInput);
    EXPECT_EQ(adapt(std::fabs(stageC)), stageC);
    const double refused = adapt(std::nextafter(std::fabs(stageC), INFINITY));
    EXPECT_NE(refused, stageC);
    EXPECT_EQ(refused, StageDValue(kStageCInput));
}

TEST(Orient3D, NonFiniteCoordinatesEndWithoutFault)
{
    // A nearly coplanar set whose differences all round, so that the finite
    // parts reach stage D.
    CallWithOutOfRangeCoordinates(Case4{P3{1, 0x1p-80, 3}, P3{0x1p-90, 2, 5}, P3{7, 5, 0x1p-85},
                                        P3{0x1p-70, 0x1p-75, 0x1p-72}},
                                  [](const Case4& points) { return Orient3D(points); });
}

TEST(Orient3D, NeverAllocates)
{
    const Case4 inputs[] = {
        {P3{0, 0, 0}, P3{1, 0, 0}, P3{0, 1, 0}, P3{0, 0, -1}},
        {P3{0.5 + 0x1p-52, 0.5, 0}, P3{12, 12, 0}, P3{24, 24, 0}, P3{0.1, 0.3, 1}},
        {P3{1, 0x1p-80, 3}, P3{0x1p-90, 2, 5}, P3{7, 5, 0x1p-85}, P3{0x1p-70, 0x1p-75, 0x1p-72}},
    };
    double sum = 0;
    EXPECT_EQ(allocation::CallsDuring([&] {
                  for (const Case4& points : inputs) sum += Orient3D(points);
              }),
              0);
    EXPECT_TRUE(std::isfinite(sum));
}

// ---------------------------------------------------------------------------
// Differential test against the exact oracle.

TEST(Orient3DDifferential, SignsAgreeWithExactArithmetic)
{
    Generator g(20261223);
    DifferentialResult result;
    auto predicate = [](const Case4& points) { return Orient3D(points); };
    const long rounds = testscale::Cases(40000);
    for (long k = 0; k < rounds; ++k) {
        CheckEveryOrdering(CoplanarCase(g), predicate, ExactSign, result);
        CheckEveryOrdering(AxisPlaneCase(g), predicate, ExactSign, result);
        if (k % 4 == 0) CheckEveryOrdering(RandomCase<3, 4>(g), predicate, ExactSign, result);
        if (k % 4 == 1) {
            Case4 points = CoplanarCase(g);
            Duplicate(g, points);
            CheckEveryOrdering(points, predicate, ExactSign, result);
        }
    }
    EXPECT_EQ(result.disagreements, 0);
    EXPECT_GE(result.cases, testscale::Cases(1000000));
    result.Report("Orient3D");
}

} // namespace
