// The perturbed predicates against the brute-force expansion of the perturbed
// determinant in GMP, on exactly degenerate configurations under every
// permutation of the points with their indices; the consequences the header
// promises; batch forms and threads against the single calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "ExactOracle.h"
#include "FullRangeCases.h"
#include "LatticePoints.h"
#include "PerturbedOracle.h"
#include "PredicateCases.h"
#include "QORCldExactPredicates.h"
#include "SmallStack.h"
#include "TestScale.h"

namespace {

using predicate_testing::Case;
using predicate_testing::Generator;
using predicate_testing::Point;

const QORCldExactPredicates kPredicates;

// Each predicate: its points' dimension and count, whether its matrix has the
// lift column, and the perturbed call on points and indices in order.
struct Orient2DForm {
    static constexpr std::size_t kDimension = 2, kCount = 3;
    static constexpr bool kLifted = false;
    static const char* Name() { return "Orient2D"; }
    static int Call(const double* const* p, const std::size_t* i)
    {
        return kPredicates.Orient2DPerturbed(p[0], p[1], p[2], i[0], i[1], i[2]);
    }
};
struct Orient3DForm {
    static constexpr std::size_t kDimension = 3, kCount = 4;
    static constexpr bool kLifted = false;
    static const char* Name() { return "Orient3D"; }
    static int Call(const double* const* p, const std::size_t* i)
    {
        return kPredicates.Orient3DPerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
    }
};
struct InCircleForm {
    static constexpr std::size_t kDimension = 2, kCount = 4;
    static constexpr bool kLifted = true;
    static const char* Name() { return "InCircle"; }
    static int Call(const double* const* p, const std::size_t* i)
    {
        return kPredicates.InCirclePerturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
    }
};
struct InSphereForm {
    static constexpr std::size_t kDimension = 3, kCount = 5;
    static constexpr bool kLifted = true;
    static const char* Name() { return "InSphere"; }
    static int Call(const double* const* p, const std::size_t* i)
    {
        return kPredicates.InSpherePerturbed(p[0], p[1], p[2], p[3], p[4], i[0], i[1], i[2], i[3],
                                             i[4]);
    }
};

template <class Form>
using FormCase = Case<Form::kDimension, Form::kCount>;
template <class Form>
using Indices = std::array<std::size_t, Form::kCount>;

// ---------------------------------------------------------------------------
// Exactly degenerate configurations of small integers, then scaled or moved
// exactly (which keeps every zero), and distinct indices.

template <std::size_t D>
Point<D> IntegerPoint(Generator& g, int low, int high)
{
    Point<D> p;
    for (double& x : p) x = g.Integer(low, high);
    return p;
}

// Integer points of a sphere (a circle in the plane), or of one of its
// circles z = constant, all on one plane.
template <std::size_t D>
Point<D> LatticeSpherePoint(Generator& g, bool onACircleOfIt)
{
    static const std::vector<lattice::Point3> sphere = lattice::Sphere(5);
    static const std::vector<lattice::Point2> circle = lattice::Circle(25);
    Point<D> p;
    if constexpr (D == 2) {
        const lattice::Point2& q = circle[g.Index(circle.size())];
        p = {double(q[0]), double(q[1])};
    } else {
        lattice::Point3 q = sphere[g.Index(sphere.size())];
        while (onACircleOfIt && q[2] != 0) q = sphere[g.Index(sphere.size())];
        p = {double(q[0]), double(q[1]), double(q[2])};
    }
    return p;
}

template <std::size_t D, std::size_t N>
Case<D, N> DegenerateCase(Generator& g)
{
    Case<D, N> points;
    switch (g.Index(7)) {
    case 0: // the corners of a square or cube: all cocircular or cospherical
        for (Point<D>& p : points) p = IntegerPoint<D>(g, 0, 1);
        break;
    case 1: // a small grid: many collinear, coplanar, cocircular subsets
        for (Point<D>& p : points) p = IntegerPoint<D>(g, -1, 1);
        break;
    case 2: { // a line: base + t u
        const Point<D> base = IntegerPoint<D>(g, -4, 4), u = IntegerPoint<D>(g, -2, 2);
        for (Point<D>& p : points) {
            const int t = g.Integer(-3, 3);
            for (std::size_t k = 0; k < D; ++k) p[k] = base[k] + t * u[k];
        }
        break;
    }
    case 3: { // a plane: base + s u + t v (in the plane: anything)
        const Point<D> base = IntegerPoint<D>(g, -4, 4), u = IntegerPoint<D>(g, -1, 1),
                       v = IntegerPoint<D>(g, -1, 1);
        for (Point<D>& p : points) {
            const int s = g.Integer(-2, 2), t = g.Integer(-2, 2);
            for (std::size_t k = 0; k < D; ++k) p[k] = base[k] + s * u[k] + t * v[k];
        }
        break;
    }
    case 4: // lattice points of one sphere (circle)
        for (Point<D>& p : points) p = LatticeSpherePoint<D>(g, false);
        break;
    case 5: // lattice points of one circle of the sphere: coplanar and cocircular
        for (Point<D>& p : points) p = LatticeSpherePoint<D>(g, true);
        break;
    default: // one point, repeated
        points.fill(IntegerPoint<D>(g, -3, 3));
        break;
    }
    if (g.OneIn(3)) predicate_testing::Duplicate(g, points);
    // Exact moves: a translation by integers, a power-of-two scaling, or a
    // scaling next to either end of the finite doubles.
    if (g.OneIn(3)) {
        const Point<D> shift = IntegerPoint<D>(g, -1000, 1000);
        for (Point<D>& p : points)
            for (std::size_t k = 0; k < D; ++k) p[k] += shift[k];
    }
    switch (g.Index(4)) {
    case 0: {
        const double scale = g.PowerOfTwo(-80, 80);
        for (Point<D>& p : points)
            for (double& x : p) x *= scale;
        break;
    }
    case 1:
        full_range::ScaleToEnd(points, g.OneIn(2));
        break; // exact or unchanged
    default:
        break;
    }
    return points;
}

// Distinct indices: small, next to the largest std::size_t, or any.
template <std::size_t N>
std::array<std::size_t, N> DistinctIndices(Generator& g)
{
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    const int kind = static_cast<int>(g.Index(3));
    std::array<std::size_t, N> indices;
    for (std::size_t i = 0; i < N; ++i) {
        bool distinct = false;
        while (!distinct) {
            indices[i] = kind == 0 ? g.Index(2 * N)
                : kind == 1        ? kMax - g.Index(2 * N)
                                   : static_cast<std::size_t>(g.Bits());
            distinct =
                std::find(indices.begin(), indices.begin() + i, indices[i]) == indices.begin() + i;
        }
    }
    return indices;
}

// ---------------------------------------------------------------------------
// The differential test.

struct Tally {
    long cases = 0;
    long calls = 0;
    long disagreements = 0;
    long byDeterminant = 0;
    long byLiftTerms = 0;       // in-tests: the lift of one point
    long byCoordinateTerms = 0; // a coordinate entry in the term
};

template <class Form>
void CheckEveryPermutation(const FormCase<Form>& points, const Indices<Form>& indices, Tally& tally)
{
    constexpr std::size_t D = Form::kDimension, N = Form::kCount;
    const auto copy = predicate_testing::RunTimeCopy(points);
    std::vector<const double*> rows;
    for (std::size_t r = 0; r < N; ++r) rows.push_back(copy.data() + r * D);
    const perturbed_oracle::Term exact =
        perturbed_oracle::LowestTerm(rows, std::vector<std::size_t>(indices.begin(), indices.end()),
                                     static_cast<int>(D), Form::kLifted);
    ++tally.cases;
    if (exact.exponent == 0)
        ++tally.byDeterminant;
    else if (Form::kLifted && exact.exponent < (1u << N))
        ++tally.byLiftTerms;
    else
        ++tally.byCoordinateTerms;
    if (exact.sign == 0) {
        ADD_FAILURE() << "the oracle found no nonzero term";
        ++tally.disagreements;
        return;
    }

    std::array<int, N> order;
    for (std::size_t i = 0; i < N; ++i) order[i] = static_cast<int>(i);
    do {
        const double* p[N];
        std::size_t k[N];
        int inversions = 0;
        for (std::size_t i = 0; i < N; ++i) {
            p[i] = rows[order[i]];
            k[i] = indices[order[i]];
            for (std::size_t j = i + 1; j < N; ++j) inversions += order[i] > order[j];
        }
        const int expected = inversions % 2 != 0 ? -exact.sign : exact.sign;
        const int actual = Form::Call(p, k);
        ++tally.calls;
        if (actual != expected && ++tally.disagreements <= 5) {
            std::string named;
            for (std::size_t i = 0; i < N; ++i) named += std::to_string(k[i]) + " ";
            ADD_FAILURE() << Form::Name() << " " << predicate_testing::Describe(points)
                          << " indices in call order " << named << ": sign " << actual << ", exact "
                          << expected << " (term 2^" << exact.exponent << ")";
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

template <class Form>
void CheckAgainstBruteForce(std::uint64_t seed, long cases)
{
    SCOPED_TRACE(Form::Name());
    Generator g(seed);
    Tally tally;
    for (long n = 0; n < testscale::Cases(cases); ++n)
        CheckEveryPermutation<Form>(DegenerateCase<Form::kDimension, Form::kCount>(g),
                                    DistinctIndices<Form::kCount>(g), tally);
    std::printf("%s perturbed: %ld cases, %ld calls, decided by the determinant %ld, by a lift "
                "term %ld, by a coordinate term %ld; %ld disagreements\n",
                Form::Name(), tally.cases, tally.calls, tally.byDeterminant, tally.byLiftTerms,
                tally.byCoordinateTerms, tally.disagreements);
    EXPECT_EQ(tally.disagreements, 0);
    // The generators reach every group of terms.
    EXPECT_GT(tally.byCoordinateTerms, 0);
    EXPECT_TRUE(!Form::kLifted || tally.byLiftTerms > 0);
}

TEST(PerturbedPredicates, AgreeWithTheBruteForceExpansion)
{
    RecordProperty("seed", "1990");
    CheckAgainstBruteForce<Orient2DForm>(1990, 6000);
    CheckAgainstBruteForce<Orient3DForm>(1991, 4000);
    CheckAgainstBruteForce<InCircleForm>(1992, 4000);
    CheckAgainstBruteForce<InSphereForm>(1993, 1500);
}

// ---------------------------------------------------------------------------
// What the header promises beyond the signs themselves.

// An in-test whose determinant is 0, on points not all in one plane (line),
// takes the sign of the first nonzero cofactor of the lift column, in
// increasing index of its row: (-1)^(row + d) times the orientation of the
// other points in argument order, exact and unperturbed.
template <class Form, class Orientation>
void CheckDecidedByOrientations(std::uint64_t seed, Orientation orientation)
{
    SCOPED_TRACE(Form::Name());
    constexpr std::size_t D = Form::kDimension, N = Form::kCount;
    Generator g(seed);
    long checked = 0;
    for (long n = 0; n < testscale::Cases(3000); ++n) {
        FormCase<Form> points;
        for (auto& p : points) p = LatticeSpherePoint<D>(g, false);
        if (g.OneIn(4)) predicate_testing::Duplicate(g, points);
        const Indices<Form> indices = DistinctIndices<N>(g);
        const auto copy = predicate_testing::RunTimeCopy(points);
        const double* p[N];
        for (std::size_t r = 0; r < N; ++r) p[r] = copy.data() + r * D;

        int expected = 0;
        std::array<std::size_t, N> byIndex;
        for (std::size_t r = 0; r < N; ++r) byIndex[r] = r;
        std::sort(byIndex.begin(), byIndex.end(),
                  [&](std::size_t x, std::size_t y) { return indices[x] < indices[y]; });
        for (std::size_t r : byIndex) {
            std::vector<const double*> others;
            for (std::size_t q = 0; q < N; ++q)
                if (q != r) others.push_back(p[q]);
            const int minor = orientation(others);
            if (minor == 0) continue;
            expected = (r + D) % 2 != 0 ? -minor : minor;
            break;
        }
        if (expected == 0) continue; // all in one plane (on one line)
        ++checked;
        EXPECT_EQ(Form::Call(p, indices.data()), expected) << predicate_testing::Describe(points);
    }
    EXPECT_GT(checked, testscale::Cases(3000) / 2);
}

TEST(PerturbedPredicates, InTestsOfPointsNotInOnePlaneFollowTheOrientations)
{
    CheckDecidedByOrientations<InCircleForm>(2003, [](const std::vector<const double*>& q) {
        return oracle::Orient2DSign(q[0], q[1], q[2]);
    });
    CheckDecidedByOrientations<InSphereForm>(2004, [](const std::vector<const double*>& q) {
        return oracle::Orient3DSign(q[0], q[1], q[2], q[3]);
    });
}

// The orientations' perturbation moves with the points: translating every
// point by the same vector keeps every perturbed sign.
template <class Form>
void CheckTranslationInvariance(std::uint64_t seed)
{
    SCOPED_TRACE(Form::Name());
    constexpr std::size_t D = Form::kDimension, N = Form::kCount;
    Generator g(seed);
    for (long n = 0; n < testscale::Cases(2000); ++n) {
        const FormCase<Form> points = DegenerateCase<D, N>(g);
        FormCase<Form> moved = points;
        const Point<D> shift = IntegerPoint<D>(g, -(1 << 20), 1 << 20);
        bool exact = true;
        for (std::size_t r = 0; r < N; ++r)
            for (std::size_t k = 0; k < D; ++k) {
                moved[r][k] += shift[k];
                exact &= mpq_class(moved[r][k]) == mpq_class(points[r][k]) + shift[k];
            }
        if (!exact) continue; // a scaled case whose translation rounds
        const Indices<Form> indices = DistinctIndices<N>(g);
        const auto a = predicate_testing::RunTimeCopy(points);
        const auto b = predicate_testing::RunTimeCopy(moved);
        const double *pa[N], *pb[N];
        for (std::size_t r = 0; r < N; ++r) {
            pa[r] = a.data() + r * D;
            pb[r] = b.data() + r * D;
        }
        EXPECT_EQ(Form::Call(pa, indices.data()), Form::Call(pb, indices.data()))
            << predicate_testing::Describe(points);
    }
}

TEST(PerturbedPredicates, OrientationsKeepTheirSignsUnderTranslation)
{
    CheckTranslationInvariance<Orient2DForm>(2005);
    CheckTranslationInvariance<Orient3DForm>(2006);
}

struct HandCase {
    const char* name;
    std::vector<std::vector<double>> points;
    std::vector<std::size_t> indices;
    int expected;
};

template <class Form>
void CheckHandCases(const std::vector<HandCase>& cases)
{
    for (const HandCase& c : cases) {
        SCOPED_TRACE(std::string(Form::Name()) + ": " + c.name);
        std::vector<std::vector<double>> copies;
        for (const std::vector<double>& point : c.points) {
            std::vector<double> copy;
            for (double x : point) {
                volatile double runTime = x;
                copy.push_back(double(runTime));
            }
            copies.push_back(copy);
        }
        const double* p[Form::kCount];
        for (std::size_t r = 0; r < Form::kCount; ++r) p[r] = copies[r].data();
        EXPECT_EQ(Form::Call(p, c.indices.data()), c.expected);
    }
}

// Signs read off by hand from the perturbed points, and the cases that give 0.
TEST(PerturbedPredicates, HandCheckedCases)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CheckHandCases<Orient2DForm>({
        // x0 = eps, y0 = eps^2, x1 = eps^4, y1 = eps^8: eps^9 - eps^6 < 0.
        {"one point three times", {{1, 1}, {1, 1}, {1, 1}}, {0, 1, 2}, -1},
        {"one point three times, two indices exchanged", {{1, 1}, {1, 1}, {1, 1}}, {2, 1, 0}, 1},
        {"one point three times, indices rotated", {{1, 1}, {1, 1}, {1, 1}}, {1, 2, 0}, -1},
        // Point 0 moved by (eps, eps^2): (eps - 2)(-1) - (eps^2 - 2)(-1) < 0.
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, {0, 1, 2}, -1},
        {"collinear, the middle point's index first", {{0, 0}, {1, 1}, {2, 2}}, {1, 0, 2}, 1},
        {"a nonzero determinant is kept", {{0, 0}, {1, 0}, {0, 1}}, {2, 2, 2}, 1},
        {"equal indices on a zero give 0", {{0, 0}, {1, 1}, {2, 2}}, {5, 7, 5}, 0},
        {"a NaN gives 0", {{0, 0}, {nan, 1}, {2, 2}}, {0, 1, 2}, 0},
        {"an infinity gives 0", {{inf, 0}, {1, 1}, {2, 2}}, {0, 1, 2}, 0},
    });
    CheckHandCases<Orient3DForm>({
        {"equal indices on a zero give 0",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
         {3, 1, 3, 2},
         0},
        {"a nonzero determinant is kept",
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
         {0, 0, 0, 0},
         1},
    });
    CheckHandCases<InCircleForm>({
        {"equal indices on a zero give 0", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0, 1, 2, 1}, 0},
        // Point 0's lift first: its cofactor +Orient2D(b, c, d) = +1.
        {"the unit circle", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0, 1, 2, 3}, 1},
        // Point 3's lift first: its cofactor -Orient2D(a, b, c) = -1.
        {"the unit circle, d's index first", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {4, 5, 6, 3}, -1},
    });
    CheckHandCases<InSphereForm>({
        {"equal indices on a zero give 0",
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
         {0, 1, 2, 3, 0},
         0},
        // Point 0's lift first: its cofactor -Orient3D(b, c, d, e) = +1, as
        // det[b - e; c - e; d - e] = det[0 2 0; 0 1 1; -1 1 0] = -2.
        {"the unit sphere",
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
         {0, 1, 2, 3, 4},
         1},
        {"a NaN gives 0",
         {{nan, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
         {0, 1, 2, 3, 4},
         0},
    });
}

// ---------------------------------------------------------------------------
// Batch forms and threads against the single calls.

template <class Form>
int SingleSign(const std::vector<const double*>& fixed,
               const std::vector<std::size_t>& fixedIndices, const double* point, std::size_t index)
{
    const double* p[Form::kCount];
    std::size_t k[Form::kCount];
    for (std::size_t r = 0; r + 1 < Form::kCount; ++r) {
        p[r] = fixed[r];
        k[r] = fixedIndices[r];
    }
    p[Form::kCount - 1] = point;
    k[Form::kCount - 1] = index;
    return Form::Call(p, k);
}

// The batch calls, with the fixed points and indices of a vector.
void Batch(Orient2DForm, const std::vector<const double*>& f, const std::vector<std::size_t>& i,
           const double* points, const std::size_t* indices, std::size_t first, std::size_t count,
           std::size_t stride, signed char* signs)
{
    if (indices)
        kPredicates.Orient2DPerturbed(f[0], f[1], i[0], i[1], points, indices, count, stride,
                                      signs);
    else
        kPredicates.Orient2DPerturbedFromIndex(f[0], f[1], i[0], i[1], points, first, count, stride,
                                               signs);
}
void Batch(Orient3DForm, const std::vector<const double*>& f, const std::vector<std::size_t>& i,
           const double* points, const std::size_t* indices, std::size_t first, std::size_t count,
           std::size_t stride, signed char* signs)
{
    if (indices)
        kPredicates.Orient3DPerturbed(f[0], f[1], f[2], i[0], i[1], i[2], points, indices, count,
                                      stride, signs);
    else
        kPredicates.Orient3DPerturbedFromIndex(f[0], f[1], f[2], i[0], i[1], i[2], points, first,
                                               count, stride, signs);
}
void Batch(InCircleForm, const std::vector<const double*>& f, const std::vector<std::size_t>& i,
           const double* points, const std::size_t* indices, std::size_t first, std::size_t count,
           std::size_t stride, signed char* signs)
{
    if (indices)
        kPredicates.InCirclePerturbed(f[0], f[1], f[2], i[0], i[1], i[2], points, indices, count,
                                      stride, signs);
    else
        kPredicates.InCirclePerturbedFromIndex(f[0], f[1], f[2], i[0], i[1], i[2], points, first,
                                               count, stride, signs);
}
void Batch(InSphereForm, const std::vector<const double*>& f, const std::vector<std::size_t>& i,
           const double* points, const std::size_t* indices, std::size_t first, std::size_t count,
           std::size_t stride, signed char* signs)
{
    if (indices)
        kPredicates.InSpherePerturbed(f[0], f[1], f[2], f[3], i[0], i[1], i[2], i[3], points,
                                      indices, count, stride, signs);
    else
        kPredicates.InSpherePerturbedFromIndex(f[0], f[1], f[2], f[3], i[0], i[1], i[2], i[3],
                                               points, first, count, stride, signs);
}

// A fixed object and many points from one degenerate family; some points
// share an index with a fixed point (those zeros stay 0). NaN fills the
// doubles between points, which no form may read.
template <class Form>
void CheckBatchAgainstSingle(std::uint64_t seed)
{
    SCOPED_TRACE(Form::Name());
    constexpr std::size_t D = Form::kDimension, N = Form::kCount;
    Generator g(seed);
    for (int round = 0; round < 40; ++round) {
        const std::size_t count = g.Index(40), stride = D + g.Index(2);
        const FormCase<Form> family = DegenerateCase<D, N>(g);
        std::vector<double> fixedCoordinates;
        for (std::size_t r = 0; r + 1 < N; ++r)
            fixedCoordinates.insert(fixedCoordinates.end(), family[r].begin(), family[r].end());
        std::vector<const double*> fixed;
        std::vector<std::size_t> fixedIndices;
        for (std::size_t r = 0; r + 1 < N; ++r) {
            fixed.push_back(fixedCoordinates.data() + r * D);
            fixedIndices.push_back(100 + 2 * r);
        }
        std::vector<double> points(count * stride + 1, std::numeric_limits<double>::quiet_NaN());
        std::vector<std::size_t> indices(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Point<D>& p = family[g.Index(N)];
            std::copy(p.begin(), p.end(), points.begin() + i * stride);
            indices[i] = g.OneIn(8) ? fixedIndices[g.Index(N - 1)] : g.Index(1000);
        }
        const std::size_t first = g.OneIn(2) ? 95 : g.Index(1000);
        std::vector<signed char> byArray(count + 1, 7), byFirst(count + 1, 7);
        Batch(Form(), fixed, fixedIndices, points.data(), indices.data(), 0, count, stride,
              byArray.data());
        Batch(Form(), fixed, fixedIndices, points.data(), nullptr, first, count, stride,
              byFirst.data());
        for (std::size_t i = 0; i < count; ++i) {
            const double* point = points.data() + i * stride;
            EXPECT_EQ(byArray[i], SingleSign<Form>(fixed, fixedIndices, point, indices[i])) << i;
            EXPECT_EQ(byFirst[i], SingleSign<Form>(fixed, fixedIndices, point, first + i)) << i;
        }
        EXPECT_EQ(byArray[count], 7) << "written past count";
        EXPECT_EQ(byFirst[count], 7) << "written past count";
    }
}

TEST(PerturbedPredicates, BatchFormsEqualTheSingleCalls)
{
    CheckBatchAgainstSingle<Orient2DForm>(2010);
    CheckBatchAgainstSingle<Orient3DForm>(2011);
    CheckBatchAgainstSingle<InCircleForm>(2012);
    CheckBatchAgainstSingle<InSphereForm>(2013);
}

// Degenerate in-sphere and orientation cases, each thread computing all of
// them many times, against the results of one thread.
TEST(PerturbedPredicates, ManyThreadsAtOnce)
{
    Generator g(2020);
    struct Sphere {
        std::array<double, 15> p;
        Indices<InSphereForm> indices;
        int sign;
    };
    struct Plane {
        std::array<double, 12> p;
        Indices<Orient3DForm> indices;
        int sign;
    };
    const auto pointers = [](const double* first, std::size_t n, std::size_t d) {
        std::vector<const double*> p;
        for (std::size_t r = 0; r < n; ++r) p.push_back(first + r * d);
        return p;
    };
    std::vector<Sphere> spheres;
    std::vector<Plane> planes;
    for (int n = 0; n < 64; ++n) {
        Sphere s{predicate_testing::RunTimeCopy(DegenerateCase<3, 5>(g)), DistinctIndices<5>(g), 0};
        s.sign = InSphereForm::Call(pointers(s.p.data(), 5, 3).data(), s.indices.data());
        spheres.push_back(s);
        Plane q{predicate_testing::RunTimeCopy(DegenerateCase<3, 4>(g)), DistinctIndices<4>(g), 0};
        q.sign = Orient3DForm::Call(pointers(q.p.data(), 4, 3).data(), q.indices.data());
        planes.push_back(q);
    }
    std::vector<long> wrong(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int repeat = 0; repeat < testscale::Cases(200); ++repeat) {
                for (const Sphere& s : spheres)
                    wrong[t] +=
                        InSphereForm::Call(pointers(s.p.data(), 5, 3).data(), s.indices.data())
                        != s.sign;
                for (const Plane& q : planes)
                    wrong[t] +=
                        Orient3DForm::Call(pointers(q.p.data(), 4, 3).data(), q.indices.data())
                        != q.sign;
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

// The perturbation's deepest case at the widest spans: one point five times,
// its coordinates DBL_MAX and the least subnormal, so that every term but the
// last is zero and each minor's integers span the whole range. No heap, and
// room on a thread of 64 KB (28 KB sufficed in a GCC -O2 build, 20 KB did
// not); the signs are those of the caller's thread.
TEST(PerturbedPredicatesStack, WidestZerosNeedNoHeapAndRunOnA64KStack)
{
    volatile double large = DBL_MAX, small = DBL_TRUE_MIN;
    const double p[3] = {large, -small, small};
    const auto signs = [&p] {
        return std::array<int, 4>{kPredicates.Orient2DPerturbed(p, p, p, 4, 0, 2),
                                  kPredicates.Orient3DPerturbed(p, p, p, p, 4, 0, 2, 1),
                                  kPredicates.InCirclePerturbed(p, p, p, p, 4, 0, 2, 1),
                                  kPredicates.InSpherePerturbed(p, p, p, p, p, 4, 0, 2, 1, 3)};
    };
    std::array<int, 4> onSmallStack{};
    long long allocations = -1;
    ASSERT_TRUE(small_stack::RunOnStack(64 * 1024, [&] {
        allocations = allocation::CallsDuring([&] { onSmallStack = signs(); });
    }));
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(onSmallStack, signs());
    for (const int sign : onSmallStack) EXPECT_NE(sign, 0);
}

} // namespace
