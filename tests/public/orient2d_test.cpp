// Planar orientation through the exported facade, as a host calls it: the
// small cases, one input per exit of the adaptive stages, non-finite input,
// and the sign against the GMP oracle on inputs on and next to a line.
#include <gtest/gtest.h>

#include <cmath>

#include "ExactOracle.h"
#include "PredicateTesting.h"
#include "QORCldExactPredicates.h"
#include "TestScale.h"

namespace {

using namespace predicate_testing;
using Point = predicate_testing::Point<2>;

double Orient2D(const Triangle& points)
{
    auto p = RunTimeCopy(points);
    QORCldExactPredicates predicates;
    return predicates.Orient2D(p.data(), p.data() + 2, p.data() + 4);
}

double Orient2D(Point a, Point b, Point c)
{
    return Orient2D(Triangle{a, b, c});
}

// The plain formula, as stage A evaluates it.
double NaiveOrient2D(Point a, Point b, Point c)
{
    volatile double left = (a[0] - c[0]) * (b[1] - c[1]);
    volatile double right = (a[1] - c[1]) * (b[0] - c[0]);
    return left - right;
}

TEST(Orient2D, SmallCases)
{
    EXPECT_EQ(Orient2D({0, 0}, {1, 0}, {0, 1}), 1.0);
    EXPECT_EQ(Orient2D({0, 0}, {0, 1}, {1, 0}), -1.0);
    EXPECT_EQ(Orient2D({0, 0}, {1, 1}, {2, 2}), 0.0);
    const Point p{0.1, 0.7}, q{-3.5, 1e-3};
    EXPECT_EQ(Orient2D(p, p, q), 0.0);
    EXPECT_EQ(Orient2D(p, q, p), 0.0);
    EXPECT_EQ(Orient2D(q, p, p), 0.0);
    EXPECT_EQ(Orient2D(p, p, p), 0.0);
}

TEST(Orient2D, SignLostByThePlainFormulaIsExact)
{
    const Point a{0.5 + 0x1p-52, 0.5}, b{12, 12}, c{24, 24};
    EXPECT_EQ(NaiveOrient2D(a, b, c), 0.0);
    EXPECT_LT(Orient2D(a, b, c), 0.0); // exactly -12 * 2^-52
}

TEST(Orient2D, PermutationsKeepOrNegateTheSign)
{
    const Point a{0.5 + 0x1p-52, 0.5}, b{12, 12}, c{24, 24};
    const double s = Orient2D(a, b, c);
    EXPECT_EQ(Sign(Orient2D(b, c, a)), Sign(s));
    EXPECT_EQ(Sign(Orient2D(c, a, b)), Sign(s));
    EXPECT_EQ(Sign(Orient2D(b, a, c)), -Sign(s));
    EXPECT_EQ(Sign(Orient2D(a, c, b)), -Sign(s));
    EXPECT_EQ(Sign(Orient2D(c, b, a)), -Sign(s));
}

TEST(Orient2D, FacadeObjectsAreInterchangeable)
{
    double p[6] = {0.5 + 0x1p-52, 0.5, 12, 12, 24, 24};
    QORCldExactPredicates first, second;
    const double expected = first.Orient2D(p, p + 2, p + 4);
    EXPECT_EQ(second.Orient2D(p, p + 2, p + 4), expected);
    QORCldExactPredicates& assigned = (second = first);
    EXPECT_EQ(&assigned, &second);
    EXPECT_EQ(second.Orient2D(p, p + 2, p + 4), expected);
    EXPECT_EQ(VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates(), 1);
}

// One input per exit. Each returned value is compared with the value that
// exit produces and differs from what a later stage would have returned, so
// each case shows that its exit was taken. Values of inputs with inexact
// differences were worked out separately in exact arithmetic.
TEST(Orient2D, EachExitReturnsItsOwnValue)
{
    // Stage A: products of opposite sign (and one zero product) decide at once.
    EXPECT_EQ(Orient2D({3, 0}, {0, 5}, {0, 0}), 15.0);
    EXPECT_EQ(Orient2D({0, 7}, {2, 9}, {0, 0}), -14.0);

    // Tail test: the differences to c = 0 are exact, the products of 2^60 or
    // so cancel to 1, which the plain formula cannot see.
    const Point fibonacciA{1548008755920.0, 956722026041.0},
        fibonacciB{956722026041.0, 591286729879.0};
    EXPECT_NE(NaiveOrient2D(fibonacciA, fibonacciB, {0, 0}), -1.0);
    EXPECT_EQ(Orient2D(fibonacciA, fibonacciB, {0, 0}), -1.0);

    // Stage B: decided by the determinant of the rounded differences, which
    // is 0x1.746e...p-50 while the exact determinant is 0x1.c3db...p-51.
    const double stageB = Orient2D({0x1.b84cf1e58de22p-1, 0x1.a88e1d0930873p+0},
                                   {0x1.1ce470c4329f6p+1, 0x1.708c3654e191ap+1},
                                   {0x1.b799e0e3ae6fcp+1, 0x1.fad7bfb487d2cp+1});
    EXPECT_NEAR(stageB, 0x1.746e15423267cp-50, 0x1p-100);

    // Stage C: the first-order correction gives -0x1.7afce6d68f000p-62; the
    // exact value, which stage D would return, is -0x1.7afce6d68f400p-62.
    const double stageC = Orient2D({0x1.c86b5329cda5cp+0, 0x1.a4cc6a462c4f7p+0},
                                   {0x1.2b629456ae99fp+1, 0x1.f5058c6068a8cp-1},
                                   {-0x1.5189d99475bb0p-4, 0x1.f00386f2d580ep+1});
    EXPECT_EQ(stageC, -0x1.7afce6d68f000p-62);
    // Another grouping of the correction's four products (or adding the
    // stage B value earlier) rounds to 0x1.3a1037cd84298p-53 or
    // 0x1.3a1037cd842ap-53 here; stage D gives 0x1.3a1037cd84296p-53.
    const double grouped = Orient2D({0x1.0e37ad81067ap-4, -0x1.ea14347587b75p+0},
                                    {0x1.3063f8bf4aa6p+1, -0x1.fdefb1b914a56p+2},
                                    {-0x1.483534953b34bp+0, 0x1.9d6fe5e582ceap+0});
    EXPECT_EQ(grouped, 0x1.3a1037cd8429p-53);

    // Stage D: every difference to c = (2^60, -2^60) rounds, the rounded ones
    // cancel exactly (stages B and C see 0), and only the tails' product
    // leaves the exact determinant 1.
    EXPECT_EQ(Orient2D({1, 0}, {0, 1}, {0x1p60, -0x1p60}), 1.0);
    // The same with by = 1 - 2^-53: stage C gives 128, the exact value is
    // 129 - 2^-53, two components of opposite signs; the top one is 129.
    EXPECT_EQ(Orient2D({1, 0}, {0, 1 - 0x1p-53}, {0x1p60, -0x1p60}), 129.0);
}

TEST(Orient2D, NonFiniteCoordinatesEndWithoutFault)
{
    // Nearly collinear points, so that the other products need the adaptive
    // stages.
    CallWithOutOfRangeCoordinates(Triangle{Point{0.5 + 0x1p-52, 0.5}, Point{12, 12}, Point{24, 24}},
                                  [](const Triangle& points) { return Orient2D(points); });
}

// ---------------------------------------------------------------------------
// Differential test against the exact oracle.

// Two points equal, in one of the three positions.
Triangle DuplicateCase(Generator& g)
{
    Triangle points = NearLineCase(g);
    const int copy = g.Integer(0, 2);
    points[copy] = points[(copy + 1) % 3];
    return points;
}

void Check(const Triangle& points, DifferentialResult& result)
{
    CheckEveryOrdering(
        points, [](const Triangle& p) { return Orient2D(p); },
        [](const Triangle& p) {
            return oracle::Orient2DSign(p[0].data(), p[1].data(), p[2].data());
        },
        result);
}

TEST(Orient2DDifferential, SignsAgreeWithExactArithmetic)
{
    Generator g(20261222);
    DifferentialResult result;
    // The grid of points 0.5 + i 2^-53 against (12, 12) and (24, 24), whose
    // differences round, and the same configuration shifted by 2^20 with the
    // grid spacing of 2^-32, the ulp there.
    const struct {
        double shift, spacing;
    } grids[] = {{0.0, 0x1p-53}, {0x1p20, 0x1p-32}};
    for (const auto& grid : grids)
        for (int i = 0; i < 128; ++i)
            for (int j = 0; j < 128; ++j)
                Check(Triangle{Point{grid.shift + 0.5 + i * grid.spacing,
                                     grid.shift + 0.5 + j * grid.spacing},
                               Point{grid.shift + 12, grid.shift + 12},
                               Point{grid.shift + 24, grid.shift + 24}},
                      result);
    const long rounds = testscale::Cases(160000);
    for (long k = 0; k < rounds; ++k) {
        Check(CollinearCase(g), result);
        if (k % 4 == 0) Check(NearLineCase(g), result);
        if (k % 4 == 1) Check(SecondOrderCase(g), result);
        if (k % 8 == 0) Check(RandomCase<2, 3>(g), result);
        if (k % 16 == 0) Check(DuplicateCase(g), result);
    }
    EXPECT_EQ(result.disagreements, 0);
    EXPECT_GE(result.cases, testscale::Cases(1000000));
    result.Report("Orient2D");
}

} // namespace
