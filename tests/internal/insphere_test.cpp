// The in-sphere test on inputs with known answers: values and signs, the exit
// each stage takes, the comparisons at the bounds, exchanges of points, bad
// coordinates, the stack the exact path needs and its freedom from the heap.
#include <gtest/gtest.h>
#include <cmath>
#include <optional>
#include <vector>

#include "AllocationCounter.h"
#include "BitPatterns.h"
#include "ExactOracle.h"
#include "KernelTesting.h"
#include "PredicateTesting.h"
#include "SmallStack.h"
#include "kernel/QORCldExactKernel.h"
#include "QORCldExactPredicates.h"

namespace {

struct Input {
    double p[5][3];
};

// A copy read through volatile, so that no operand is a compile-time constant.
Input AtRunTime(const Input& input)
{
    Input copy;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) {
            const volatile double value = input.p[i][j];
            copy.p[i][j] = value;
        }
    return copy;
}

double InSphere(const QORCldExactKernel& kernel, Input& in)
{
    return kernel.InSphere(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4]);
}

double Adapt(const QORCldExactKernel& kernel, Input& in, double permanent)
{
    return kernel.InSphereAdapt(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4], permanent);
}

double Exact(const QORCldExactKernel& kernel, Input& in)
{
    return kernel.InSphereExact(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4]);
}

int OracleSign(const Input& in)
{
    return oracle::InSphereSign(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4]);
}

using predicate_testing::Sign;

constexpr double kBig = 0x1p60;

// Four positively oriented points on x^2 + y^2 + z^2 = 2^120 + 1: the
// differences from the e below are inexact, and only the exact stage decides.
Input BigSphere(double ex, double ey, double ez)
{
    return {{{kBig, 1, 0}, {1, kBig, 0}, {0, 1, kBig}, {-kBig, 0, 1}, {ex, ey, ez}}};
}

Input UnitTetrahedron(double ex, double ey, double ez)
{
    return {{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {ex, ey, ez}}};
}

Input Exchanged(Input in, int i, int j)
{
    for (int k = 0; k < 3; ++k) std::swap(in.p[i][k], in.p[j][k]);
    return in;
}

Input WithPoint(Input in, int target, int source)
{
    for (int k = 0; k < 3; ++k) in.p[target][k] = in.p[source][k];
    return in;
}

struct KnownCase {
    const char* name;
    Input input;
    int sign;
    std::optional<double> value;
};

std::vector<KnownCase> KnownCases()
{
    const Input unit = UnitTetrahedron(0.25, 0.25, 0.25);
    const Input same = {{{3, -1, 2}, {3, -1, 2}, {3, -1, 2}, {3, -1, 2}, {3, -1, 2}}};
    return {
        {"e inside the unit tetrahedron's sphere", unit, 1, 0.5625},
        {"e outside it", UnitTetrahedron(10, 10, 10), -1, -270.0},
        {"e inside, a and b exchanged", Exchanged(unit, 0, 1), -1, -0.5625},
        {"e outside, a and b exchanged", Exchanged(UnitTetrahedron(10, 10, 10), 0, 1), 1, 270.0},
        {"e on the sphere", UnitTetrahedron(1, 1, 1), 0, 0.0},
        {"five points of the unit sphere",
         {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}}},
         0,
         0.0},
        {"e equal to a", WithPoint(unit, 4, 0), 0, 0.0},
        {"e equal to b", WithPoint(unit, 4, 1), 0, 0.0},
        {"e equal to c", WithPoint(unit, 4, 2), 0, 0.0},
        {"e equal to d", WithPoint(unit, 4, 3), 0, 0.0},
        {"all five equal", same, 0, 0.0},
        {"2^60 sphere, e on it", BigSphere(1, 0, -kBig), 0, 0.0},
        {"2^60 sphere, e just outside", BigSphere(2, 0, -kBig), -1, std::nullopt},
        {"2^60 sphere, e just inside", BigSphere(0, 0, -kBig), 1, std::nullopt},
        {"2^60 sphere, e at the origin", BigSphere(0, 0, 0), 1, std::nullopt},
    };
}

TEST(InSphereKnownCases, SignValueAndFacade)
{
    QORCldExactPredicates predicates, other;
    for (const KnownCase& row : KnownCases()) {
        SCOPED_TRACE(row.name);
        Input in = AtRunTime(row.input);
        const double result = InSphere(_PredicatesKernel, in);
        EXPECT_EQ(Sign(result), row.sign);
        EXPECT_EQ(Sign(result), OracleSign(in));
        if (row.value) {
            EXPECT_EQ(result, *row.value);
        }
        // The facade hands back the kernel's double, whichever object is used.
        EXPECT_TRUE(
            SameBits(predicates.InSphere(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4]), result));
        EXPECT_TRUE(SameBits(other.InSphere(in.p[0], in.p[1], in.p[2], in.p[3], in.p[4]), result));
    }
}

TEST(InSphereExchanges, EachOfTheTenReversesTheSign)
{
    for (const KnownCase& row : KnownCases()) {
        SCOPED_TRACE(row.name);
        Input in = AtRunTime(row.input);
        const int sign = Sign(InSphere(_PredicatesKernel, in));
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j) {
                SCOPED_TRACE(testing::Message() << "exchange " << i << " and " << j);
                Input exchanged = Exchanged(in, i, j);
                EXPECT_EQ(Sign(InSphere(_PredicatesKernel, exchanged)), -sign);
            }
    }
}

// Which exit returned is seen by closing it: when an exit is taken, the
// kernel with that exit closed returns something else. Equal results prove
// nothing, so every row below is an input on which they differ. The exact
// stage is seen the other way round: forcing stage C to accept changes the
// result only when stage C had refused.
struct ExitCase {
    const char* name;
    Input input;
    double QORCldExactKernel::*bound;
    double value;
};

TEST(InSphereExits, EachStageDecidesTheInputsItCan)
{
    const double nan = std::nan("");
    const ExitCase cases[] = {
        {"stage A",
         {{{-0x1.423316be9cdf7p-1, -0x1.f7db539fe6cf4p-1, -0x1.46e7f65931e87p+0},
           {-0x1.bce18fb3f4274p-2, -0x1.f1253206a2371p+0, -0x1.61151421f49bp-6},
           {-0x1.2852e2e44fcbcp-2, -0x1.74999dca58211p-1, -0x1.2d31d1aedbc86p+0},
           {-0x1.6c48b5c030247p-1, -0x1.ea432426a2178p-1, 0x1.703c350725f3ap-1},
           {-0x1.4804e80136f25p-1, -0x1.f5fd1729b4b6cp-1, -0x1.46e42318d61c2p+0}}},
         &QORCldExactKernel::_InSphereErrBoundA,
         nan},
        {"stage B",
         {{{-0x1.1845b6362914cp-2, -0x1.8b614fb162ddcp-3, 0x1.e3e1dc8f2868p-4},
           {-0x1.8c2741ea77298p-1, -0x1.29b7a9013c77fp-1, -0x1.6f285f2a1f547p-1},
           {0x1.373396c58ffb4p-2, 0x1.082b6a8bb56aep+0, -0x1.3f28d89252eefp-1},
           {-0x1.c3665f04bac4bp-2, 0x1.7e3eb64f1ec11p-2, 0x1.313444053458ep-2},
           {-0x1.17bdd95ab5d4ep-2, -0x1.472536ba9c23p-3, 0x1.1d9c333d48d2cp-3}}},
         &QORCldExactKernel::_InSphereErrBoundB,
         nan},
        {"stage C",
         {{{0x1.fffa18c696dc4p-1, 0x1.0113fabb9cf8fp-1, -0x1.8a6ed93c12d98p+0},
           {0x1.f32d6d9659afp-1, 0x1.1116769834b75p+0, 0x1.a77ba559d60dp-4},
           {0x1.e39cefdb809bap-2, 0x1.d9883f37871cep-1, -0x1.c39ffff5e5fedp+0},
           {0x1.00ca2d8e84147p-1, 0x1.b9fb5913c8f27p-1, 0x1.df984929208ccp-3},
           {0x1.2aa83c99b310cp+0, 0x1.5a57cff29aa54p+0, -0x1.5da95881d5eb8p+0}}},
         &QORCldExactKernel::_InSphereErrBoundC,
         nan},
        {"exact stage, e on the 2^60 sphere", BigSphere(1, 0, -kBig),
         &QORCldExactKernel::_InSphereErrBoundC, -INFINITY},
        {"exact stage, e just outside", BigSphere(2, 0, -kBig),
         &QORCldExactKernel::_InSphereErrBoundC, -INFINITY},
        {"exact stage, e just inside", BigSphere(0, 0, -kBig),
         &QORCldExactKernel::_InSphereErrBoundC, -INFINITY},
    };
    for (const ExitCase& row : cases) {
        SCOPED_TRACE(row.name);
        Input in = AtRunTime(row.input);
        const double result = InSphere(_PredicatesKernel, in);
        EXPECT_EQ(Sign(result), OracleSign(in));
        EXPECT_FALSE(SameBits(result, InSphere(KernelWith(row.bound, row.value), in)));
    }
    // The exact stage returns the top component of the exact determinant.
    Input on = AtRunTime(BigSphere(1, 0, -kBig));
    EXPECT_TRUE(SameBits(InSphere(_PredicatesKernel, on), Exact(_PredicatesKernel, on)));
    EXPECT_TRUE(SameBits(Exact(_PredicatesKernel, on), 0.0));
}

TEST(InSphereExits, TailTestReturnsStageBWhenTheDifferencesAreExact)
{
    // Integer coordinates: every difference is exact. An infinite permanent
    // keeps stages B and C from accepting, a zero one makes stage B accept, so
    // the stage B value coming back, unlike the exact stage's value, can only
    // come from the tail test.
    Input in = AtRunTime({{{-853077, 8165863, 7689683},
                           {-1982827, -3623035, -5030556},
                           {5886039, -4325656, 221770},
                           {-6689789, -6366274, 866626},
                           {-3555760, -7984402, 6552560}}});
    const double stageB = Adapt(_PredicatesKernel, in, 0.0);
    EXPECT_TRUE(SameBits(Adapt(_PredicatesKernel, in, INFINITY), stageB));
    EXPECT_FALSE(SameBits(stageB, Exact(_PredicatesKernel, in)));
    EXPECT_EQ(Sign(stageB), OracleSign(in));
}

// With a stage A bound of exactly 1 the bound is the permanent itself, which
// for these points equals det bit for bit: every product of the permanent
// enters det with the same sign, and every sum but the lifts is exact.
TEST(InSphereBounds, StageARefusesADetEqualToItsBound)
{
    Input in = AtRunTime({{{1, 0, 0},
                           {0, 1, 0},
                           {0, 0, 1},
                           {-0x1.00007f8p+0, -0x1.00000c4p+0, -0x1.00002ecp+0},
                           {0, 0, 0}}});
    const double stageB = Adapt(_PredicatesKernel, in, 0.0);
    const double atBound = InSphere(KernelWith(&QORCldExactKernel::_InSphereErrBoundA, 1.0), in);
    const double belowBound =
        InSphere(KernelWith(&QORCldExactKernel::_InSphereErrBoundA, 0x1.fffffffffffffp-1), in);
    EXPECT_TRUE(SameBits(atBound, stageB));
    EXPECT_FALSE(SameBits(belowBound, stageB));
}

// The stage C input above: its stage B value, stage C value and exact value
// all differ, so each acceptance shows in the result.
Input StageCInput()
{
    return AtRunTime({{{0x1.fffa18c696dc4p-1, 0x1.0113fabb9cf8fp-1, -0x1.8a6ed93c12d98p+0},
                       {0x1.f32d6d9659afp-1, 0x1.1116769834b75p+0, 0x1.a77ba559d60dp-4},
                       {0x1.e39cefdb809bap-2, 0x1.d9883f37871cep-1, -0x1.c39ffff5e5fedp+0},
                       {0x1.00ca2d8e84147p-1, 0x1.b9fb5913c8f27p-1, 0x1.df984929208ccp-3},
                       {0x1.2aa83c99b310cp+0, 0x1.5a57cff29aa54p+0, -0x1.5da95881d5eb8p+0}}});
}

TEST(InSphereBounds, StageBAcceptsADetEqualToItsBound)
{
    Input in = StageCInput();
    const double stageB = Adapt(_PredicatesKernel, in, 0.0);
    // A bound factor of 1 makes the bound the permanent passed in.
    const QORCldExactKernel kernel = KernelWith(&QORCldExactKernel::_InSphereErrBoundB, 1.0);
    EXPECT_TRUE(SameBits(Adapt(kernel, in, std::fabs(stageB)), stageB));
    EXPECT_FALSE(SameBits(Adapt(kernel, in, std::nextafter(std::fabs(stageB), INFINITY)), stageB));
}

TEST(InSphereBounds, StageCAcceptsADetEqualToItsBound)
{
    Input in = StageCInput();
    // Stage B closed; with _ResultErrBound 0 and a stage C factor of 1 the
    // stage C bound is the permanent passed in.
    QORCldExactKernel kernel = KernelWith(&QORCldExactKernel::_InSphereErrBoundB, INFINITY);
    kernel._ResultErrBound = 0.0;
    kernel._InSphereErrBoundC = -INFINITY;
    const double stageC = Adapt(kernel, in, 1.0);
    kernel._InSphereErrBoundC = 1.0;
    EXPECT_TRUE(SameBits(Adapt(kernel, in, std::fabs(stageC)), stageC));
    const double refused = Adapt(kernel, in, std::nextafter(std::fabs(stageC), INFINITY));
    EXPECT_FALSE(SameBits(refused, stageC));
    EXPECT_TRUE(SameBits(refused, Exact(_PredicatesKernel, in)));
}

// A NaN or infinite coordinate fails every acceptance test, so every stage
// runs and the exact stage returns NaN.
TEST(InSphereBadInput, NanOrInfiniteCoordinatesGiveNan)
{
    for (const double bad : {std::nan(""), double(INFINITY), -double(INFINITY)})
        for (int point = 0; point < 5; ++point)
            for (int axis = 0; axis < 3; ++axis) {
                SCOPED_TRACE(testing::Message()
                             << bad << " at point " << point << " axis " << axis);
                Input in = UnitTetrahedron(0.25, 0.25, 0.25);
                in.p[point][axis] = bad;
                in = AtRunTime(in);
                EXPECT_TRUE(std::isnan(InSphere(_PredicatesKernel, in)));
                EXPECT_TRUE(std::isnan(Exact(_PredicatesKernel, in)));
            }
}

TEST(InSphereHeap, NoStageAllocates)
{
    // Inputs decided by each stage, the exact stage included, and a NaN.
    std::vector<Input> inputs;
    for (const KnownCase& row : KnownCases()) inputs.push_back(AtRunTime(row.input));
    inputs.push_back(StageCInput());
    Input nan = UnitTetrahedron(std::nan(""), 0.25, 0.25);
    inputs.push_back(AtRunTime(nan));
    std::vector<double> results(inputs.size());

    EXPECT_EQ(allocation::CallsDuring([&] {
                  for (std::size_t i = 0; i < inputs.size(); ++i)
                      results[i] = InSphere(_PredicatesKernel, inputs[i]);
              }),
              0);
    EXPECT_EQ(results[0], 0.5625);
}

struct StackRun {
    std::vector<Input> inputs;
    std::vector<double> results;
};

// The exact path holds both stages' arrays, about 213 KB; a thread with a
// 512 KB stack runs it.
TEST(InSphereStack, ExactPathRunsOnA512KStack)
{
    StackRun run;
    for (const Input& in : {BigSphere(1, 0, -kBig), BigSphere(2, 0, -kBig), BigSphere(0, 0, -kBig)})
        run.inputs.push_back(AtRunTime(in));
    run.results.reserve(run.inputs.size());

    ASSERT_TRUE(small_stack::RunOnStack(512 * 1024, [&] {
        for (Input& in : run.inputs) run.results.push_back(InSphere(_PredicatesKernel, in));
    }));

    ASSERT_EQ(run.results.size(), run.inputs.size());
    for (std::size_t i = 0; i < run.inputs.size(); ++i) {
        EXPECT_TRUE(SameBits(run.results[i], InSphere(_PredicatesKernel, run.inputs[i])));
        EXPECT_EQ(Sign(run.results[i]), OracleSign(run.inputs[i]));
    }
}

} // namespace
