// The exact stage of the sign predicates against GMP: every generator of the
// differential tests under every ordering of the points, the same across the
// whole range of finite doubles, the boundary between the fixed and the
// variable width, translations, and non-finite input. The variable width is
// checked on the same cases through its own entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "ExactOracle.h"
#include "FullRangeCases.h"
#include "KernelTesting.h"
#include "PredicateTesting.h"
#include "SmallStack.h"
#include "TestScale.h"
#include "kernel/ErrorFreeTransformations.h"
#include "kernel/ExactSign.h"
#include "kernel/LiftedMinor.h"

namespace {

using predicate_testing::Case;
using predicate_testing::Generator;

// A predicate is known by its dimension and point count: (2, 3) Orient2D,
// (3, 4) Orient3D, (2, 4) InCircle, (3, 5) InSphere.
template <std::size_t D, std::size_t N>
struct Points {
    explicit Points(const Case<D, N>& points) : copy(predicate_testing::RunTimeCopy(points))
    {
        for (std::size_t i = 0; i < N; ++i) p[i] = copy.data() + i * D;
    }
    std::array<double, D * N> copy;
    const double* p[N];
};

template <std::size_t D, std::size_t N>
int LibrarySign(const Case<D, N>& points)
{
    const Points<D, N> in(points);
    return qorcld::ExactSign<DescriptionOf<D, N>>(in.p);
}

template <std::size_t D, std::size_t N>
int VariableWidthSign(const Case<D, N>& points)
{
    const Points<D, N> in(points);
    return qorcld::VariableWidthExactSign<DescriptionOf<D, N>>(in.p);
}

template <std::size_t D, std::size_t N>
int OracleSign(const Case<D, N>& points)
{
    const auto* p = points.data();
    if constexpr (D == 2 && N == 3)
        return oracle::Orient2DSign(p[0].data(), p[1].data(), p[2].data());
    else if constexpr (D == 3 && N == 4)
        return oracle::Orient3DSign(p[0].data(), p[1].data(), p[2].data(), p[3].data());
    else if constexpr (D == 2 && N == 4)
        return oracle::InCircleSign(p[0].data(), p[1].data(), p[2].data(), p[3].data());
    else
        return oracle::InSphereSign(p[0].data(), p[1].data(), p[2].data(), p[3].data(),
                                    p[4].data());
}

struct Results {
    predicate_testing::DifferentialResult library, variableWidth;
    long zeros = 0;

    void Expect(const char* name)
    {
        EXPECT_EQ(library.disagreements, 0);
        EXPECT_EQ(variableWidth.disagreements, 0);
        std::printf("%s: %ld calls, %ld calls of the variable width alone, %ld exact zeros among "
                    "the cases, %ld + %ld disagreements\n",
                    name, library.cases, variableWidth.cases, zeros, library.disagreements,
                    variableWidth.disagreements);
    }
};

// Both entries against the oracle, on every ordering of the points or, for
// the wide spans that cost the variable width most, on the given one.
template <std::size_t D, std::size_t N>
void Check(const Case<D, N>& points, Results& results, bool everyOrdering = true)
{
    const int exact = OracleSign(points);
    results.zeros += exact == 0;
    const auto sign = [exact](const Case<D, N>&) { return exact; };
    if (everyOrdering) {
        predicate_testing::CheckEveryOrdering(points, LibrarySign<D, N>, sign, results.library);
        predicate_testing::CheckEveryOrdering(points, VariableWidthSign<D, N>, sign,
                                              results.variableWidth);
        return;
    }
    const struct {
        int (*function)(const Case<D, N>&);
        predicate_testing::DifferentialResult& result;
    } entries[] = {{LibrarySign<D, N>, results.library},
                   {VariableWidthSign<D, N>, results.variableWidth}};
    for (const auto& entry : entries) {
        const int actual = entry.function(points);
        ++entry.result.cases;
        if (actual != exact && ++entry.result.disagreements <= 5)
            ADD_FAILURE() << predicate_testing::Describe(points) << ": sign " << actual
                          << ", exact " << exact;
    }
}

// ---------------------------------------------------------------------------
// The generators of the differential tests.

// Each generator's case every round, the first one's with a point
// duplicated, and a random case every fourth round.
template <std::size_t D, std::size_t N, typename First, typename... Others>
void CheckGenerators(std::uint64_t seed, long rounds, const char* name, First first,
                     Others... others)
{
    Generator g(seed);
    Results results;
    for (long k = 0; k < testscale::Cases(rounds); ++k) {
        Check<D, N>(first(g), results);
        (Check<D, N>(others(g), results), ...);
        Case<D, N> points = first(g);
        predicate_testing::Duplicate(g, points);
        Check(points, results);
        if (k % 4 == 0) Check(predicate_testing::RandomCase<D, N>(g), results);
    }
    results.Expect(name);
}

// Five points of a sphere, moved, duplicated and permuted three times in four.
Case<3, 5> MovedCosphericalCase(Generator& g)
{
    Case<3, 5> points;
    while (!predicate_testing::CosphericalCase(g, points)) {
    }
    if (!g.OneIn(4)) predicate_testing::Disturb(g, points);
    return points;
}

TEST(ExactSign, Orient2DOnAndNearLines)
{
    CheckGenerators<2, 3>(170201, 40000, "Orient2D", predicate_testing::NearLineCase,
                          predicate_testing::CollinearCase, predicate_testing::SecondOrderCase);
}

TEST(ExactSign, Orient3DOnAndNearPlanes)
{
    CheckGenerators<3, 4>(170202, 10000, "Orient3D", predicate_testing::CoplanarCase,
                          predicate_testing::AxisPlaneCase);
}

TEST(ExactSign, InCircleOnAndNearCircles)
{
    CheckGenerators<2, 4>(170203, 10000, "InCircle", predicate_testing::CocircularCase,
                          predicate_testing::SparseTailCase);
}

TEST(ExactSign, InSphereOnAndNearSpheres)
{
    CheckGenerators<3, 5>(170204, 3000, "InSphere", MovedCosphericalCase);
}

// ---------------------------------------------------------------------------
// The whole range: any finite coordinates, degenerate configurations scaled
// next to either end of the range (their differences overflow at the top),
// points of very different magnitudes in one call.

template <std::size_t D, std::size_t N, typename Generate>
void CheckAcrossTheRange(Generator& g, Generate generate, long rounds, Results& results)
{
    for (long k = 0; k < rounds; ++k) {
        Check(full_range::AnyFiniteCase<D, N>(g), results, false);
        Case<D, N> points = generate(g);
        if (full_range::ScaleToEnd(points, true)) Check(points, results, k % 8 == 0);
        points = generate(g);
        if (full_range::ScaleToEnd(points, false)) Check(points, results, k % 8 == 0);
        points = generate(g);
        full_range::ScaleEachPoint(g, points);
        Check(points, results, false);
    }
}

TEST(ExactSign, AcrossTheRange)
{
    Generator g(170205);
    const long rounds = testscale::Cases(6000);
    Results orient2D, orient3D, inCircle, inSphere;
    CheckAcrossTheRange<2, 3>(g, predicate_testing::CollinearCase, rounds, orient2D);
    CheckAcrossTheRange<3, 4>(g, predicate_testing::CoplanarCase, rounds, orient3D);
    CheckAcrossTheRange<2, 4>(g, predicate_testing::CocircularCase, rounds, inCircle);
    CheckAcrossTheRange<3, 5>(g, MovedCosphericalCase, rounds / 2, inSphere);
    orient2D.Expect("Orient2D across the range");
    orient3D.Expect("Orient3D across the range");
    inCircle.Expect("InCircle across the range");
    inSphere.Expect("InSphere across the range");
}

// ---------------------------------------------------------------------------
// The widths' boundaries: coordinates spanning 61 bits take one limb a
// difference, 125 two, more the variable width. Exactly degenerate
// configurations whose largest coordinate is 2^(span - 1) and whose lowest
// bit is 2^0, exactly zero, then with a unit coordinate moved to -1 or 3
// (the span unchanged), and random coordinates of up to that span, of
// either sign, whose determinants are as large as the width allows.

struct Boundary {
    Generator& g;
    int span;

    double Big() const { return std::ldexp(1.0, span - 1); }
    double Unit() const { return g.OneIn(3) ? (g.OneIn(2) ? -1.0 : 3.0) : 1.0; }
    // A coordinate below 2^span with all 53 bits, a small odd one, or zero.
    double Any() const
    {
        switch (g.Index(3)) {
        case 0: {
            const double top = std::ldexp(
                static_cast<double>(g.Integer64(1ull << 52, (1ull << 53) - 1)), span - 53);
            return g.OneIn(2) ? top : -top;
        }
        case 1:
            return static_cast<double>(2 * g.Integer(-3, 3) + 1);
        default:
            return 0.0;
        }
    }
};

template <std::size_t D, std::size_t N>
Case<D, N> AnyOfSpan(const Boundary& b)
{
    Case<D, N> points;
    for (auto& p : points)
        for (double& x : p) x = b.Any();
    points[0][0] = b.Big(); // the span's top and its unit
    points[1][D - 1] = 1;
    return points;
}

TEST(ExactSign, WidthBoundaries)
{
    Generator g(170206);
    Results orient2D, orient3D, inCircle, inSphere;
    for (const int span : {60, 61, 62, 63, 64, 124, 125, 126, 127, 128}) {
        SCOPED_TRACE(span);
        const Boundary b{g, span};
        const double B = b.Big();
        for (int k = 0; k < testscale::Cases(40); ++k) {
            // On the line y = x, the plane z = 1, the circle and the sphere
            // through (B, 1[, 1]).
            Check(Case<2, 3>{{{B, B}, {-B, -B}, {b.Unit(), 1}}}, orient2D);
            Check(Case<3, 4>{{{B, 1, 1}, {-B, B, 1}, {1, -B, b.Unit()}, {B, 3, 1}}}, orient3D);
            Check(Case<2, 4>{{{B, 1}, {-1, B}, {-B, -1}, {b.Unit(), -B}}}, inCircle);
            Check(
                Case<3, 5>{{{B, 1, 1}, {-1, B, 1}, {1, -1, -B}, {-B, 1, -1}, {1, 1, b.Unit() * B}}},
                inSphere);
            Check(AnyOfSpan<2, 3>(b), orient2D);
            Check(AnyOfSpan<3, 4>(b), orient3D);
            Check(AnyOfSpan<2, 4>(b), inCircle);
            Check(AnyOfSpan<3, 5>(b), inSphere);
        }
    }
    orient2D.Expect("Orient2D at the widths' boundaries");
    orient3D.Expect("Orient3D at the widths' boundaries");
    inCircle.Expect("InCircle at the widths' boundaries");
    inSphere.Expect("InSphere at the widths' boundaries");
}

// ---------------------------------------------------------------------------
// Translations by offsets under which every coordinate stays exact leave the
// differences, so the sign, unchanged; a change would show a coordinate read
// wrongly at some magnitude.

// An offset per axis, often a small multiple of the coarsest lowest bit
// among that axis's coordinates (such sums are exact unless a carry passes
// the top of a significand), else any; false unless every sum is exact.
template <std::size_t D, std::size_t N>
bool TranslateExactly(Generator& g, Case<D, N>& points)
{
    for (std::size_t axis = 0; axis < D; ++axis) {
        int coarsest = -1074;
        for (const auto& p : points)
            if (p[axis] != 0.0) coarsest = std::max(coarsest, full_range::LowestBit(p[axis]));
        const double step =
            g.OneIn(4) ? g.PowerOfTwo(-80, 80) : std::ldexp(1.0, coarsest + g.Integer(0, 8));
        const double offset = (g.OneIn(2) ? 1 : -1) * g.Integer(1, 1000) * step;
        for (auto& p : points) {
            double sum, roundoff;
            qorcld::TwoSum(p[axis], offset, sum, roundoff);
            if (roundoff != 0.0 || !std::isfinite(sum)) return false;
            p[axis] = sum;
        }
    }
    return true;
}

template <std::size_t D, std::size_t N, typename Generate>
void CheckTranslations(Generator& g, Generate generate, const char* name)
{
    long translated = 0, disagreements = 0;
    for (long k = 0; k < testscale::Cases(20000); ++k) {
        const Case<D, N> points = generate(g);
        Case<D, N> moved = points;
        if (!TranslateExactly(g, moved)) continue;
        ++translated;
        const int before = LibrarySign(points), after = LibrarySign(moved);
        if (before != after && ++disagreements <= 5)
            ADD_FAILURE() << name << " " << predicate_testing::Describe(points) << " sign "
                          << before << ", translated " << predicate_testing::Describe(moved)
                          << " sign " << after;
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(translated, testscale::Cases(20000) / 20);
    std::printf("%s: %ld exact translations\n", name, translated);
}

TEST(ExactSign, TranslationsKeepTheSign)
{
    Generator g(170207);
    CheckTranslations<2, 3>(g, predicate_testing::CollinearCase, "Orient2D");
    CheckTranslations<3, 4>(g, predicate_testing::CoplanarCase, "Orient3D");
    CheckTranslations<2, 4>(g, predicate_testing::CocircularCase, "InCircle");
    CheckTranslations<3, 5>(g, MovedCosphericalCase, "InSphere");
}

// ---------------------------------------------------------------------------
// Integer arithmetic only: the same signs under every rounding direction.

TEST(ExactSign, NoRoundingDirectionMatters)
{
    Generator g(170208);
    std::vector<Case<3, 5>> spheres;
    std::vector<Case<2, 4>> circles;
    for (int k = 0; k < 200; ++k) {
        spheres.push_back(MovedCosphericalCase(g));
        spheres.push_back(full_range::AnyFiniteCase<3, 5>(g));
        circles.push_back(predicate_testing::CocircularCase(g));
        circles.push_back(full_range::AnyFiniteCase<2, 4>(g));
    }
    std::vector<int> nearest;
    for (const auto& points : spheres) nearest.push_back(LibrarySign(points));
    for (const auto& points : circles) nearest.push_back(LibrarySign(points));
    for (const int direction : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(direction);
        std::vector<int> signs;
        ASSERT_EQ(std::fesetround(direction), 0);
        for (const auto& points : spheres) signs.push_back(LibrarySign(points));
        for (const auto& points : circles) signs.push_back(LibrarySign(points));
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(signs, nearest);
    }
}

// ---------------------------------------------------------------------------
// Cases read off by hand, across the range.

struct HandCase {
    const char* name;
    Case<2, 3> points;
    int expected;
};

TEST(ExactSign, HandCheckedOrient2D)
{
    const double max = DBL_MAX, tiny = 0x1p-1074;
    const HandCase cases[] = {
        // (a-c)x (b-c)y - (a-c)y (b-c)x = M (-M) - (-M)(-M): every difference overflows.
        {"differences that overflow", {{{max, 0}, {-max, 0}, {0, max}}}, -1},
        {"collinear through the corners of the range", {{{max, max}, {-max, -max}, {0, 0}}}, 0},
        {"the smallest subnormals, counterclockwise", {{{tiny, 0}, {0, tiny}, {0, 0}}}, 1},
        {"the smallest subnormals, clockwise", {{{0, tiny}, {tiny, 0}, {0, 0}}}, -1},
        // (M - t)(t) - (t)(-t) > 0 with t = 2^-1074 beside M = DBL_MAX.
        {"the largest beside the smallest", {{{max, tiny}, {0, tiny}, {tiny, 0}}}, 1},
        {"a point repeated", {{{1.5, -2}, {1.5, -2}, {max, tiny}}}, 0},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OracleSign(c.points), c.expected) << "the oracle";
        EXPECT_EQ(LibrarySign(c.points), c.expected);
        EXPECT_EQ(VariableWidthSign(c.points), c.expected);
    }
}

// Non-finite coordinates are outside the contract; the calls read nothing
// beyond the points and give 0.
template <std::size_t D, std::size_t N>
void CheckNonFinite(const Case<D, N>& base)
{
    for (const double special : {INFINITY, -INFINITY, NAN})
        for (std::size_t slot = 0; slot < D * N; ++slot) {
            Case<D, N> points = base;
            points[slot / D][slot % D] = special;
            EXPECT_EQ(LibrarySign(points), 0) << predicate_testing::Describe(points);
            EXPECT_EQ(VariableWidthSign(points), 0) << predicate_testing::Describe(points);
        }
}

TEST(ExactSign, NonFiniteCoordinatesGiveZero)
{
    CheckNonFinite(Case<2, 3>{{{1, 2}, {-4, 5}, {7, -8}}});
    CheckNonFinite(Case<3, 4>{{{1, 2, 3}, {-4, 5, 6}, {7, -8, 9}, {1, 1, -1}}});
    CheckNonFinite(Case<2, 4>{{{1, 2}, {-4, 5}, {7, -8}, {0.5, 0.25}}});
    CheckNonFinite(Case<3, 5>{{{1, 2, 3}, {-4, 5, 6}, {7, -8, 9}, {1, 1, -1}, {0.5, 0.25, 2}}});
}

// ---------------------------------------------------------------------------
// The widest spans, the variable width's worst case: no heap, and room on a
// thread of 64 KB (InSphere needs about 21 KB, the 5 x 5 lifted minor 25).

const double kLarge = 0x1.fffffffffffffp1023, kSmall = 0x1p-1074;
const Case<3, 5> kWidest = {{{kLarge, -kSmall, kLarge},
                             {kSmall, kLarge, -kLarge},
                             {-kLarge, -kLarge, kSmall},
                             {kLarge, kSmall, -kSmall},
                             {-kSmall, kLarge, -kSmall}}};
const Case<2, 4> kWidestPlane = {
    {{kLarge, -kSmall}, {kSmall, kLarge}, {-kLarge, -kLarge}, {kLarge, kSmall}}};
const Case<2, 3> kWidestTriangle = {{kWidestPlane[0], kWidestPlane[1], kWidestPlane[2]}};
const Case<3, 4> kWidestTetrahedron = {{kWidest[0], kWidest[1], kWidest[2], kWidest[3]}};

struct WidestRun {
    int signs[5] = {};
    long long allocations = -1;
};

TEST(ExactSignStack, WidestSpansNeedNoHeapAndRunOnA64KStack)
{
    WidestRun run;
    ASSERT_TRUE(small_stack::RunOnStack(64 * 1024, [&] {
        run.allocations = allocation::CallsDuring([&] {
            run.signs[0] = LibrarySign(kWidestTriangle);
            run.signs[1] = LibrarySign(kWidestTetrahedron);
            run.signs[2] = LibrarySign(kWidestPlane);
            run.signs[3] = LibrarySign(kWidest);
            const double* const rows[] = {kWidest[0].data(), kWidest[1].data(), kWidest[2].data(),
                                          kWidest[3].data(), kWidest[4].data()};
            using C = qorcld::LiftedColumn;
            const C columns[] = {C::Lift, C::X, C::Y, C::Z, C::One};
            run.signs[4] = qorcld::LiftedMinorSign(5, rows, columns, 3);
        });
    }));
    EXPECT_EQ(run.allocations, 0);
    EXPECT_EQ(run.signs[0], OracleSign(kWidestTriangle));
    EXPECT_EQ(run.signs[1], OracleSign(kWidestTetrahedron));
    EXPECT_EQ(run.signs[2], OracleSign(kWidestPlane));
    EXPECT_EQ(run.signs[3], OracleSign(kWidest));
    const std::vector<const double*> rows = {kWidest[0].data(), kWidest[1].data(),
                                             kWidest[2].data(), kWidest[3].data(),
                                             kWidest[4].data()};
    EXPECT_EQ(run.signs[4], oracle::LiftedMinorSign(rows, {3, 0, 1, 2, 4}, 3));
}

} // namespace
