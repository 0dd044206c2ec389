// The sign forms against the exact signs in GMP: every generator of the
// differential tests under every ordering of the points, each case also over
// the whole range of finite doubles (rescaled next to the subnormals or to
// DBL_MAX, where differences overflow, and with mixed magnitudes in one call);
// hand-picked edges; non-finite coordinates; many threads at once; and the
// widest spans on a small stack without heap.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "ExactOracle.h"
#include "FullRangeCases.h"
#include "PredicateTesting.h"
#include "QORCldExactPredicates.h"
#include "SmallStack.h"
#include "TestScale.h"

namespace {

using predicate_testing::Case;
using predicate_testing::Generator;
using predicate_testing::Point;

// One const object serves every sign and double form below, including the calls that eight threads
// make at the same time in ManyThreadsAtOnce, so the predicates must keep no per-call state in it.
const QORCldExactPredicates kPredicates;

// One predicate: its sign form, its double form and its exact sign on a case
// of Count points of Dimension coordinates, and the generators of its
// differential tests.
template <std::size_t Dimension, std::size_t Count>
struct Predicate {
    using Points = Case<Dimension, Count>;
    // make is a plain function pointer, so an entry can be a free function or a lambda without
    // captures. A generator that needs another one, such as the duplicated-point entries, names it
    // inside its lambda.
    struct Source {
        const char* name;
        Points (*make)(Generator&);
    };
    const char* name;
    int (*sign)(const Points&);
    double (*value)(const Points&);
    // Every expected sign comes from here or is checked against it. The source names are only
    // labels for messages, so a generator need not deliver the degenerate case its name suggests
    // for the test to stay right.
    int (*exact)(const Points&);
    // The order matters for reproducing a failure: CheckSources runs one generator through the
    // whole list, so inserting or moving a source changes the cases drawn for those after it.
    std::vector<Source> sources;
};

// The points of a case at run time, so that the compiler folds nothing.
template <std::size_t Dimension, std::size_t Count>
struct Call {
    // The coordinates lie point after point in one flat array, and p[i] is set to the start of
    // point i. With five points of three coordinates, p[4] is copy.data() + 12.
    explicit Call(const Case<Dimension, Count>& points)
        : copy(predicate_testing::RunTimeCopy(points))
    {
        for (std::size_t i = 0; i < Count; ++i) p[i] = copy.data() + i * Dimension;
    }
    std::array<double, Dimension * Count> copy;
    // These point into this object's own copy. The implicit copy constructor would leave them
    // aimed at the source object, so a Call is meant to stay a local of the lambda that makes it.
    const double* p[Count];
};

// Draws a case first and then lets Duplicate change it in place with further draws from the same
// generator, so the result still depends only on the seed and the draws before it.
template <class Points>
Points WithDuplicate(Generator& g, Points (*make)(Generator&))
{
    Points points = make(g);
    predicate_testing::Duplicate(g, points);
    return points;
}

// CosphericalCase may reject a draw by returning false, so this retries until one is accepted. The
// number of draws it takes from g therefore varies, and there is no limit on the attempts.
Case<3, 5> Cospherical(Generator& g)
{
    Case<3, 5> points;
    while (!predicate_testing::CosphericalCase(g, points)) {
    }
    return points;
}

// The demo's grid: 0.5 + i 2^-53, 0.5 + j 2^-53 against (12, 12), (24, 24).
Case<2, 3> DemoGridCase(Generator& g)
{
    // Doubles in [0.5, 1) are 2^-53 apart, so each grid step is one unit in the last place and the
    // sums are exact. The other two points lie on y = x: i = j = 3 is collinear, while i = 2, j =
    // 0 gives 0.5 + 2^-52 against 0.5, which is off the line by the smallest amounts the format
    // can show.
    return {Point<2>{0.5 + g.Integer(0, 127) * 0x1p-53, 0.5 + g.Integer(0, 127) * 0x1p-53},
            Point<2>{12, 12}, Point<2>{24, 24}};
}

// The initialisers follow the member order: name, sign form, double form, exact sign, sources. The
// first two lambdas go through Call, so the predicate sees run-time values; the oracle reads the
// points directly.
const Predicate<2, 3> kOrient2D = {
    "Orient2D",
    [](const Case<2, 3>& points) {
        const Call<2, 3> c(points);
        return kPredicates.Orient2DSign(c.p[0], c.p[1], c.p[2]);
    },
    [](const Case<2, 3>& points) {
        const Call<2, 3> c(points);
        return kPredicates.Orient2D(c.p[0], c.p[1], c.p[2]);
    },
    [](const Case<2, 3>& p) { return oracle::Orient2DSign(p[0].data(), p[1].data(), p[2].data()); },
    {{"collinear", predicate_testing::CollinearCase},
     {"rounded onto a line", predicate_testing::NearLineCase},
     {"second order", predicate_testing::SecondOrderCase},
     {"the demo's grid", DemoGridCase},
     {"duplicated point",
      [](Generator& g) { return WithDuplicate(g, predicate_testing::NearLineCase); }},
     {"random", predicate_testing::RandomCase<2, 3>}},
};

const Predicate<3, 4> kOrient3D = {
    "Orient3D",
    [](const Case<3, 4>& points) {
        const Call<3, 4> c(points);
        return kPredicates.Orient3DSign(c.p[0], c.p[1], c.p[2], c.p[3]);
    },
    [](const Case<3, 4>& points) {
        const Call<3, 4> c(points);
        return kPredicates.Orient3D(c.p[0], c.p[1], c.p[2], c.p[3]);
    },
    [](const Case<3, 4>& p) {
        return oracle::Orient3DSign(p[0].data(), p[1].data(), p[2].data(), p[3].data());
    },
    {{"coplanar", predicate_testing::CoplanarCase},
     {"axis plane", predicate_testing::AxisPlaneCase},
     {"rounded onto a plane", predicate_testing::NearPlaneCase},
     {"duplicated point",
      [](Generator& g) { return WithDuplicate(g, predicate_testing::CoplanarCase); }},
     {"random", predicate_testing::RandomCase<3, 4>}},
};

const Predicate<2, 4> kInCircle = {
    "InCircle",
    [](const Case<2, 4>& points) {
        const Call<2, 4> c(points);
        return kPredicates.InCircleSign(c.p[0], c.p[1], c.p[2], c.p[3]);
    },
    [](const Case<2, 4>& points) {
        const Call<2, 4> c(points);
        return kPredicates.InCircle(c.p[0], c.p[1], c.p[2], c.p[3]);
    },
    [](const Case<2, 4>& p) {
        return oracle::InCircleSign(p[0].data(), p[1].data(), p[2].data(), p[3].data());
    },
    {{"cocircular", predicate_testing::CocircularCase},
     {"sparse tails", predicate_testing::SparseTailCase},
     {"rounded onto a circle", predicate_testing::NearCircleCase},
     {"duplicated point",
      [](Generator& g) { return WithDuplicate(g, predicate_testing::CocircularCase); }},
     {"random", predicate_testing::RandomCase<2, 4>}},
};

const Predicate<3, 5> kInSphere = {
    "InSphere",
    [](const Case<3, 5>& points) {
        const Call<3, 5> c(points);
        return kPredicates.InSphereSign(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]);
    },
    [](const Case<3, 5>& points) {
        const Call<3, 5> c(points);
        return kPredicates.InSphere(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]);
    },
    [](const Case<3, 5>& p) {
        return oracle::InSphereSign(p[0].data(), p[1].data(), p[2].data(), p[3].data(),
                                    p[4].data());
    },
    {{"cospherical", Cospherical},
     {"cospherical, disturbed",
      [](Generator& g) {
          Case<3, 5> points = Cospherical(g);
          // Starts from an accepted cospherical case and alters it in place. Whether the sign is
          // still zero afterwards is not assumed, since Check asks the oracle about the altered
          // points.
          predicate_testing::Disturb(g, points);
          return points;
      }},
     {"rounded onto a sphere", predicate_testing::NearSphereCase},
     {"duplicated point", [](Generator& g) { return WithDuplicate(g, Cospherical); }},
     {"random", predicate_testing::RandomCase<3, 5>}},
};

// The sign form on every ordering of the points against the exact sign; on
// the cases as drawn, where the double form is exact, also against its sign.
template <std::size_t D, std::size_t N>
void Check(const Predicate<D, N>& predicate, const Case<D, N>& points, bool doubleFormExact,
           predicate_testing::DifferentialResult& result)
{
    // The oracle runs once for the case, and ForEveryOrdering hands the lambda each permutation
    // together with the sign expected for it. The tallies add to whatever result already holds, so
    // one result can cover many cases.
    predicate_testing::ForEveryOrdering(
        points, predicate.exact(points), [&](const Case<D, N>& permuted, int expected) {
            const int sign = predicate.sign(permuted);
            ++result.cases;
            // The short-circuit order matters: the counter may grow only when the signs differ.
            // Counting goes on after the fifth disagreement, but only the first five are printed,
            // so a broken predicate does not flood the log and the total stays right.
            if (sign != expected && ++result.disagreements <= 5)
                ADD_FAILURE() << predicate_testing::Describe(permuted) << ": sign " << sign
                              << ", exact " << expected;
            // When doubleFormExact is false the double form is not called at all, as its value can
            // overflow or underflow on rescaled points. This test shares the counter and the limit
            // of five with the one above, so one call can add two disagreements.
            if (doubleFormExact && sign != predicate_testing::Sign(predicate.value(permuted))
                && ++result.disagreements <= 5)
                ADD_FAILURE() << predicate_testing::Describe(permuted) << ": sign " << sign
                              << ", double form " << predicate.value(permuted);
        });
}

// Every source as drawn and over the whole range: rescaled to any exponent or
// with mixed magnitudes (FullRange), scaled exactly to the top or the bottom
// of the range, each point at a magnitude of its own, and any finite doubles.
template <std::size_t D, std::size_t N>
void CheckSources(const Predicate<D, N>& predicate, std::uint64_t seed, long rounds)
{
    // A fixed seed makes a run repeatable. Each test has its own seed and generator, so the tests
    // can run alone or in any order and still draw the same cases.
    Generator g(seed);
    for (const auto& source : predicate.sources) {
        SCOPED_TRACE(source.name);
        // Two tallies, fresh for each source, so that the printed line separates the cases that
        // also checked the double form from those that did not. Each has its own limit of five
        // messages.
        predicate_testing::DifferentialResult asDrawn, fullRange;
        for (long k = 0; k < testscale::Cases(rounds); ++k) {
            const Case<D, N> points = source.make(g);
            Check(predicate, points, true, asDrawn);
            Check(predicate, predicate_testing::FullRange(g, points), false, fullRange);
            for (const bool top : {true, false}) {
                Case<D, N> scaled = points;
                // ScaleToEnd works in place, hence the fresh copy for each end, and a case for
                // which it returns false is skipped. The fullRange count can therefore differ
                // between sources that run the same number of rounds.
                if (full_range::ScaleToEnd(scaled, top)) Check(predicate, scaled, false, fullRange);
            }
            Case<D, N> spread = points;
            // Moving each point to its own magnitude can change the sign, so nothing is carried
            // over from the case as drawn: Check computes the exact sign anew.
            full_range::ScaleEachPoint(g, spread);
            Check(predicate, spread, false, fullRange);
            // These cases do not depend on the source, only on the generator's state, and run in
            // one round of four: k = 0, 4, 8 and so on.
            if (k % 4 == 0) Check(predicate, full_range::AnyFiniteCase<D, N>(g), false, fullRange);
        }
        EXPECT_EQ(asDrawn.disagreements + fullRange.disagreements, 0);
        std::printf("%s, %s: %ld calls as drawn, %ld over the whole range, %ld disagreements\n",
                    predicate.name, source.name, asDrawn.cases, fullRange.cases,
                    asDrawn.disagreements + fullRange.disagreements);
    }
}

// The rounds of the four tests fall as the orderings of the points rise. Before testscale::Cases
// adjusts them, the calls as drawn for each source are 6000 x 3! = 36,000 here, 2000 x 4! = 48,000
// for Orient3D and InCircle, and 250 x 5! = 30,000 for InSphere.
TEST(SignForms, Orient2DAgreesWithGmp)
{
    CheckSources(kOrient2D, 1701, 6000);
}
TEST(SignForms, Orient3DAgreesWithGmp)
{
    CheckSources(kOrient3D, 1702, 2000);
}
TEST(SignForms, InCircleAgreesWithGmp)
{
    CheckSources(kInCircle, 1703, 2000);
}
TEST(SignForms, InSphereAgreesWithGmp)
{
    CheckSources(kInSphere, 1704, 250);
}

// ---------------------------------------------------------------------------
// Edges, each with the sign it must have.

template <std::size_t D, std::size_t N>
struct Edge {
    const char* name;
    Case<D, N> points;
    // The sign for the points in the order written; Check derives the other orderings from the
    // oracle.
    int expected;
};

template <std::size_t D, std::size_t N>
void CheckEdges(const Predicate<D, N>& predicate, const std::vector<Edge<D, N>>& edges)
{
    for (const Edge<D, N>& edge : edges) {
        SCOPED_TRACE(edge.name);
        // Confirms the row itself before testing the predicate with it. A failed ASSERT leaves
        // this function, so a wrong row also hides the rows after it.
        ASSERT_EQ(predicate.exact(edge.points), edge.expected) << "the row's own sign";
        predicate_testing::DifferentialResult result;
        Check(predicate, edge.points, false, result);
        EXPECT_EQ(result.disagreements, 0);
    }
}

// kTiny is 2^-1074, the spacing of the subnormals, so small integer multiples of it such as 5 *
// kTiny are exact.
constexpr double kMax = DBL_MAX, kTiny = DBL_TRUE_MIN;

TEST(SignForms, Orient2DEdges)
{
    using P = Point<2>;
    // The sign is that of (ax - cx)(by - cy) - (ay - cy)(bx - cx). For the demo's point this is
    // (-23.5 + 2^-52)(-12) - (-23.5)(-12) = -12 x 2^-52, so -1. In the row with products below the
    // subnormals it is 2^-1199 - 1.5 x 2^-1199 = -2^-1200, where both products would round to zero
    // in double.
    CheckEdges(kOrient2D,
               std::vector<Edge<2, 3>>{
                   {"every point the origin", {P{0, 0}, P{0, 0}, P{-0.0, 0}}, 0},
                   {"collinear on the integer grid", {P{1, 2}, P{4, 8}, P{-3, -6}}, 0},
                   {"the demo's point off the diagonal",
                    {P{0.5 + 0x1p-52, 0.5}, P{12, 12}, P{24, 24}},
                    -1},
                   {"differences overflow",
                    {P{kMax, kMax}, P{-kMax, 0.5 * kMax}, P{0.25 * kMax, -kMax}},
                    1},
                   {"collinear at DBL_MAX, differences overflow",
                    {P{kMax, -kMax}, P{-kMax, kMax}, P{0, 0}},
                    0},
                   {"subnormal coordinates",
                    {P{3 * kTiny, 5 * kTiny}, P{-7 * kTiny, 2 * kTiny}, P{kTiny, -kTiny}},
                    1},
                   {"products below the subnormals",
                    {P{0x1p-600, 0x1p-600}, P{0x1.8p-599, 0x1p-599}, P{0, 0}},
                    -1},
                   {"magnitudes 2^-1000 and 2^1000 in one call",
                    {P{0x1p-1000, 0x1p1000}, P{0x1p1000, 0x1p-1000}, P{0, 0x1p-1000}},
                    -1},
               });
}

TEST(SignForms, Orient3DEdges)
{
    using P = Point<3>;
    // In the coplanar row all z are zero, but kMax - (-kMax) overflows, and infinity times a zero
    // z difference is NaN in plain arithmetic; the sign must still be 0. The subnormal tetrahedron
    // has the determinant 2^-3222, far below the smallest double.
    CheckEdges(
        kOrient3D,
        std::vector<Edge<3, 4>>{
            // The minor (b - d) x (c - d) in x, y underflows to zero where the
            // z difference of a is 2^600: stage A's plain determinant is +2^-600
            // and its bound proves nothing here, the determinant being -2^-600.
            {"an underflowed minor times a large difference",
             {P{1, 0, -0x1p600}, P{0x1p-600, 0x1p-600, 0}, P{0x1p-600, 0x3p-600, 1}, P{0, 0, 0}},
             -1},
            {"coplanar next to DBL_MAX",
             {P{kMax, 0, 0}, P{0, kMax, 0}, P{0, 0, 0}, P{-kMax, -kMax, 0}},
             0},
            {"a subnormal tetrahedron",
             {P{kTiny, 0, 0}, P{0, kTiny, 0}, P{0, 0, kTiny}, P{0, 0, 0}},
             1},
        });
}

TEST(SignForms, InCircleEdges)
{
    using P = Point<2>;
    // The first three points run counterclockwise, so a fourth point inside gives 1 and outside
    // gives -1. (3, 4) lies on the circle of radius 5, as 9 + 16 = 25. The subnormal row uses (3,
    // 5) instead, and 9 + 25 = 34 puts it outside. At 2^1000 the squares overflow.
    CheckEdges(kInCircle,
               std::vector<Edge<2, 4>>{
                   {"a lattice circle", {P{5, 0}, P{0, 5}, P{-5, 0}, P{3, 4}}, 0},
                   {"the lattice circle at 2^1000",
                    {P{0x5p1000, 0}, P{0, 0x5p1000}, P{-0x5p1000, 0}, P{0x3p1000, 0x4p1000}},
                    0},
                   {"the lattice circle in subnormals",
                    {P{5 * kTiny, 0}, P{0, 5 * kTiny}, P{-5 * kTiny, 0}, P{3 * kTiny, 5 * kTiny}},
                    -1},
               });
}

TEST(SignForms, InSphereEdges)
{
    using P = Point<3>;
    // The first four points are oriented so that a fifth point outside the sphere gives 1 and one
    // inside gives -1. The 3 x 5 x 7 box has its centre at (1.5, 2.5, 3.5) and squared radius
    // 20.75; the corner moved to (3, 5, 8) is at squared distance 28.75, so outside. In the last
    // row 3 x 0.25 = 0.75 of the squared radius is inside.
    CheckEdges(kInSphere,
               std::vector<Edge<3, 5>>{
                   {"corners of an integer box",
                    {P{0, 0, 0}, P{3, 0, 0}, P{0, 5, 0}, P{0, 0, 7}, P{3, 5, 7}},
                    0},
                   {"a corner pushed out",
                    {P{0, 0, 0}, P{3, 0, 0}, P{0, 5, 0}, P{0, 0, 7}, P{3, 5, 8}},
                    1},
                   {"the box at 2^900, differences near overflow",
                    {P{0, 0, 0}, P{0x3p900, 0, 0}, P{0, 0x5p900, 0}, P{0, 0, 0x7p900},
                     P{0x3p900, 0x5p900, 0x8p900}},
                    1},
                   {"the box in subnormals",
                    {P{0, 0, 0}, P{3 * kTiny, 0, 0}, P{0, 5 * kTiny, 0}, P{0, 0, 7 * kTiny},
                     P{3 * kTiny, 5 * kTiny, 8 * kTiny}},
                    1},
                   {"a sphere of radius DBL_MAX",
                    {P{kMax, 0, 0}, P{-kMax, 0, 0}, P{0, kMax, 0}, P{0, 0, -kMax},
                     P{0.5 * kMax, 0.5 * kMax, 0.5 * kMax}},
                    -1},
               });
}

// ---------------------------------------------------------------------------
// A coordinate that is infinite or NaN, in any place: 0, never a crash.

template <std::size_t D, std::size_t N>
void CheckNonFinite(const Predicate<D, N>& predicate, const Case<D, N>& base)
{
    // This calls the sign form directly instead of going through Check, because GMP numbers have
    // no infinity or NaN and so there is no exact sign to compare with.
    for (const double value : {INFINITY, -INFINITY, NAN}) {
        for (std::size_t slot = 0; slot < D * N; ++slot) {
            Case<D, N> points = base;
            // slot runs over all coordinates in turn: with D = 3, slot 7 is coordinate 1 of point
            // 2. The copy of base is taken anew each time, so exactly one coordinate is not
            // finite.
            points[slot / D][slot % D] = value;
            EXPECT_EQ(predicate.sign(points), 0) << predicate_testing::Describe(points);
        }
        // Then every coordinate at once, where differences of equal infinities are themselves NaN.
        Point<D> special;
        special.fill(value);
        Case<D, N> points;
        points.fill(special);
        EXPECT_EQ(predicate.sign(points), 0) << predicate_testing::Describe(points);
    }
}

TEST(SignForms, NonFiniteCoordinatesGiveZero)
{
    // The base cases should not be degenerate, or a 0 would prove nothing. Here the determinant is
    // (-6)(13) - (10)(-11) = 32, so a 0 can only come from the replaced coordinate.
    CheckNonFinite(kOrient2D, Case<2, 3>{{{1, 2}, {-4, 5}, {7, -8}}});
    CheckNonFinite(kOrient3D, Case<3, 4>{{{1, 2, 3}, {-4, 5, 6}, {7, -8, 9}, {1, 1, -1}}});
    CheckNonFinite(kInCircle, Case<2, 4>{{{1, 2}, {-4, 5}, {7, -8}, {0.5, 0.25}}});
    CheckNonFinite(kInSphere,
                   Case<3, 5>{{{1, 2, 3}, {-4, 5, 6}, {7, -8, 9}, {1, 1, -1}, {0.5, 0.25, 2}}});
}

// ---------------------------------------------------------------------------
// Many threads at once, each on cases of every kind, against signs found
// beforehand.

template <std::size_t D, std::size_t N>
struct Expected {
    std::vector<Case<D, N>> cases;
    // Parallel to cases: signs[i] belongs to cases[i], so the two must grow together.
    std::vector<int> signs;
};

template <std::size_t D, std::size_t N>
Expected<D, N> ExpectedSigns(const Predicate<D, N>& predicate, Generator& g, long perSource)
{
    Expected<D, N> expected;
    for (const auto& source : predicate.sources)
        for (long k = 0; k < perSource; ++k) {
            const Case<D, N> points = source.make(g);
            // Each draw gives two entries, as drawn and over the full range. With the six sources
            // of kOrient2D and 300 draws each, that is 3600 cases.
            for (const Case<D, N>& c : {points, predicate_testing::FullRange(g, points)}) {
                expected.cases.push_back(c);
                expected.signs.push_back(predicate.exact(c));
            }
        }
    return expected;
}

// Only reads its arguments and returns a count, adding 1 for each mismatch, so threads can share
// the same expected set and leave the assertions to the thread that started them.
template <std::size_t D, std::size_t N>
long Disagreements(const Predicate<D, N>& predicate, const Expected<D, N>& expected, int rounds)
{
    long disagreements = 0;
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < expected.cases.size(); ++i)
            disagreements += predicate.sign(expected.cases[i]) != expected.signs[i];
    return disagreements;
}

TEST(SignForms, ManyThreadsAtOnce)
{
    // The generator and the oracle are used only here, before any thread starts; afterwards the
    // expected sets are read and never changed.
    Generator g(1705);
    const long perSource = testscale::Cases(300);
    const auto orient2D = ExpectedSigns(kOrient2D, g, perSource);
    const auto orient3D = ExpectedSigns(kOrient3D, g, perSource);
    const auto inCircle = ExpectedSigns(kInCircle, g, perSource);
    const auto inSphere = ExpectedSigns(kInSphere, g, perSource);
    constexpr int kThreads = 8;
    // Sized before the threads start, so it never reallocates under them. Each thread writes only
    // its own element, and the elements are read after the joins, so no lock is needed.
    std::vector<long> disagreements(kThreads, 0);
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it while the threads run; the rest
    // is captured by reference and outlives them, as they are joined below.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            disagreements[t] = Disagreements(kOrient2D, orient2D, 3)
                + Disagreements(kOrient3D, orient3D, 3) + Disagreements(kInCircle, inCircle, 3)
                + Disagreements(kInSphere, inSphere, 3);
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(disagreements[t], 0) << "thread " << t;
}

// ---------------------------------------------------------------------------
// The widest spans, the exact stage's worst case: no heap, and room on a
// thread of 64 KB.

const double kLarge = DBL_MAX, kSmall = DBL_TRUE_MIN;
// DBL_MAX reaches bit 1023 and DBL_TRUE_MIN is bit -1074, so one difference of the two spans 2098
// bit positions. Orient3D uses the first four of these points.
const Case<3, 5> kWidest = {{{kLarge, -kSmall, kLarge},
                             {kSmall, kLarge, -kLarge},
                             {-kLarge, -kLarge, kSmall},
                             {kLarge, kSmall, -kSmall},
                             {-kSmall, kLarge, -kSmall}}};
const Case<2, 4> kWidestPlane = {
    {{kLarge, -kSmall}, {kSmall, kLarge}, {-kLarge, -kLarge}, {kLarge, kSmall}}};

struct WidestRun {
    int signs[4] = {};
    // Starts at -1 so that a run that never reached the counter cannot pass for one without
    // allocations; the zeros in signs could not show that, 0 being a valid sign.
    long long allocations = -1;
};

TEST(SignFormsStack, WidestSpansNeedNoHeapAndRunOnA64KStack)
{
    WidestRun run;
    // The counter sits inside the small stack's function, so whatever RunOnStack itself allocates
    // beforehand is not counted. The Call copies are made inside it, but they are arrays on the
    // stack.
    ASSERT_TRUE(small_stack::RunOnStack(64 * 1024, [&] {
        run.allocations = allocation::CallsDuring([&] {
            run.signs[0] = kOrient2D.sign({kWidestPlane[0], kWidestPlane[1], kWidestPlane[2]});
            run.signs[1] = kOrient3D.sign({kWidest[0], kWidest[1], kWidest[2], kWidest[3]});
            run.signs[2] = kInCircle.sign(kWidestPlane);
            run.signs[3] = kInSphere.sign(kWidest);
        });
    }));
    EXPECT_EQ(run.allocations, 0);
    // The exact signs are computed out here because GMP takes heap memory, which would spoil the
    // count, and because its stack use should not weigh on the 64 KB.
    EXPECT_EQ(run.signs[0], kOrient2D.exact({kWidestPlane[0], kWidestPlane[1], kWidestPlane[2]}));
    EXPECT_EQ(run.signs[1], kOrient3D.exact({kWidest[0], kWidest[1], kWidest[2], kWidest[3]}));
    EXPECT_EQ(run.signs[2], kInCircle.exact(kWidestPlane));
    EXPECT_EQ(run.signs[3], kInSphere.exact(kWidest));
}

} // namespace
