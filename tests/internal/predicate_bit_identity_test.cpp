// Every predicate of the kernel, and the expansion primitives they spend their
// time in, against the step-by-step reference evaluation
// (tests/support/ReferencePredicates.h), bit for bit: the same double from
// the same exit, the sign of a zero included, on inputs on and next to
// degenerate configurations: exact zeros on integer and dyadic grids, points
// rounded onto lines, planes, circles and spheres, duplicates, signed zeros,
// large offsets, overflow and underflow, and non-finite values in any slot.
//
// NaNs compare as equal whatever their bits: when both operands of an
// operation are NaNs, which one the hardware returns follows the operand
// order the compiler picked, so no two builds of the same code agree on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "LatticePoints.h"
#include "PredicateTesting.h"
#include "ReferencePredicates.h"
#include "TestScale.h"
#include "kernel/ExpansionPrimitives.h"
#include "kernel/QORCldExactKernel.h"

namespace {

using predicate_testing::Case;
using predicate_testing::Describe;
using predicate_testing::Generator;
using predicate_testing::Point;

bool SameDouble(double a, double b)
{
    if (std::isnan(a) && std::isnan(b)) return true;
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Integer points (x, y[, z]) at distance r from the origin.
template <std::size_t Dimension>
std::vector<Point<Dimension>> LatticeSphere(long long r)
{
    std::vector<Point<Dimension>> points;
    if constexpr (Dimension == 2) {
        for (const lattice::Point2& q : lattice::Circle(r * r))
            points.push_back({static_cast<double>(q[0]), static_cast<double>(q[1])});
    } else {
        for (const lattice::Point3& q : lattice::Sphere(r))
            points.push_back(
                {static_cast<double>(q[0]), static_cast<double>(q[1]), static_cast<double>(q[2])});
    }
    return points;
}

// Inputs of Count points in Dimension dimensions: a configuration, then
// random transformations of it.
template <std::size_t Dimension, std::size_t Count>
class Inputs
{
public:
    explicit Inputs(unsigned seed) : _G(seed)
    {
        const std::vector<long long> radii = Dimension == 2
            ? std::vector<long long>{5, 25, 65, 325, 1105}
            : std::vector<long long>{3, 9, 15, 25, 45};
        for (const long long r : radii) _Spheres.push_back(LatticeSphere<Dimension>(r));
    }

    Case<Dimension, Count> Next()
    {
        Case<Dimension, Count> points;
        if (_G.OneIn(8)) {
            points = LargeIntegerDegenerate();
            std::shuffle(points.begin(), points.end(), _G.Engine());
        } else if (_G.OneIn(16)) {
            points = Underflowing();
        } else {
            points = Configuration();
            Transform(points);
        }
        return points;
    }

private:
    using P = Point<Dimension>;

    P RandomInteger(int range)
    {
        P p;
        for (double& x : p) x = _G.Integer(-range, range);
        return p;
    }

    P RandomReal(double range)
    {
        P p;
        for (double& x : p) x = _G.Uniform(-range, range);
        return p;
    }

    P UnitVector()
    {
        for (;;) {
            const P v = RandomReal(1.0);
            double length = 0;
            for (double x : v) length += x * x;
            if (length < 0.01 || length > 1) continue;
            P u;
            for (std::size_t k = 0; k < Dimension; ++k) u[k] = v[k] / std::sqrt(length);
            return u;
        }
    }

    // A bound for integer configurations: mostly small, sometimes up to 2^15,
    // where plain evaluations of the predicates stop being exact.
    int IntegerRange() { return _G.OneIn(2) ? 5 : 1 << _G.Integer(3, 15); }

    // One coordinate of one point moved by 1: integer input next to the
    // degenerate configuration.
    void MaybeMoveByOne(Case<Dimension, Count>& points)
    {
        if (_G.OneIn(3)) points[_G.Integer(0, Count - 1)][_G.Integer(0, Dimension - 1)] += 1;
    }

    // o + s u (+ t v) for each point: a line, or a plane in space.
    Case<Dimension, Count> OnFlat(bool integer)
    {
        const int range = IntegerRange();
        const P o = integer ? RandomInteger(20) : RandomReal(10);
        const P u = integer ? RandomInteger(range) : RandomReal(1);
        const P v = integer ? RandomInteger(range) : RandomReal(1);
        const bool plane = Dimension == 3 && !_G.OneIn(4);
        Case<Dimension, Count> points;
        for (P& p : points) {
            const double s = integer ? _G.Integer(-6, 6) : _G.Uniform(-3, 3);
            const double t = plane ? (integer ? _G.Integer(-6, 6) : _G.Uniform(-3, 3)) : 0.0;
            for (std::size_t k = 0; k < Dimension; ++k) p[k] = o[k] + s * u[k] + t * v[k];
        }
        if (integer) MaybeMoveByOne(points);
        return points;
    }

    // Lattice points of one circle or sphere around an integer centre, or
    // the corners of a box (cocircular and cospherical too).
    Case<Dimension, Count> OnIntegerSphere()
    {
        const P centre = RandomInteger(50);
        Case<Dimension, Count> points;
        if (_G.OneIn(3)) {
            const P size = RandomInteger(IntegerRange());
            for (P& p : points)
                for (std::size_t k = 0; k < Dimension; ++k)
                    p[k] = centre[k] + (_G.OneIn(2) ? size[k] : 0.0);
            MaybeMoveByOne(points);
            return points;
        }
        const auto& sphere = _Spheres[_G.Integer(0, static_cast<int>(_Spheres.size()) - 1)];
        for (P& p : points) {
            p = sphere[_G.Integer(0, static_cast<int>(sphere.size()) - 1)];
            for (std::size_t k = 0; k < Dimension; ++k) p[k] += centre[k];
        }
        return points;
    }

    // Points of a circle or sphere at random directions, rounded.
    Case<Dimension, Count> OnRoundedSphere()
    {
        const P centre = RandomReal(2);
        const double radius = _G.Uniform(0.1, 10);
        Case<Dimension, Count> points;
        for (P& p : points) {
            const P u = UnitVector();
            for (std::size_t k = 0; k < Dimension; ++k) p[k] = centre[k] + radius * u[k];
        }
        return points;
    }

    // Integer points of a line or plane, or corners of a box, spanning about
    // 2^8 to 2^19, some moved by 1: where plain evaluations stop being exact,
    // near the largest integer inputs on which they still are.
    Case<Dimension, Count> LargeIntegerDegenerate()
    {
        const int span = 1 << _G.Integer(6, 16);
        Case<Dimension, Count> points;
        if (_G.OneIn(2)) {
            const P o = RandomInteger(span), u = RandomInteger(span), v = RandomInteger(span);
            const bool plane = Dimension == 3 && !_G.OneIn(4);
            for (P& p : points) {
                const int s = _G.Integer(-4, 4), t = plane ? _G.Integer(-4, 4) : 0;
                for (std::size_t k = 0; k < Dimension; ++k) p[k] = o[k] + s * u[k] + t * v[k];
            }
        } else {
            const P o = RandomInteger(span), size = RandomInteger(4 * span);
            for (P& p : points)
                for (std::size_t k = 0; k < Dimension; ++k)
                    p[k] = o[k] + (_G.OneIn(2) ? size[k] : 0.0);
        }
        MaybeMoveByOne(points);
        return points;
    }

    // Points of a random configuration scaled to between 2^-400 and 2^-150:
    // products of a few differences underflow, and zeros of either sign come
    // out of the determinants and the bounds.
    Case<Dimension, Count> Underflowing()
    {
        Case<Dimension, Count> points = Configuration();
        const int exponent = _G.Integer(-400, -150);
        for (P& p : points)
            for (double& x : p) x = std::ldexp(x, exponent);
        return points;
    }

    // Coordinates +-0, +-1 or +-2, from half to nearly all of them zeros of
    // either sign: many zero differences, products and minors, whose signs
    // decide the sign of a zero result.
    Case<Dimension, Count> Sparse()
    {
        const int nonzeroOneIn = _G.OneIn(2) ? 2 : 12;
        Case<Dimension, Count> points;
        for (P& p : points)
            for (double& x : p)
                x = _G.OneIn(nonzeroOneIn) ? _G.Integer(-2, 2) : (_G.OneIn(2) ? 0.0 : -0.0);
        return points;
    }

    Case<Dimension, Count> Configuration()
    {
        switch (_G.Integer(0, 7)) {
        case 0:
            return OnFlat(true);
        case 1:
            return OnFlat(false);
        case 2:
        case 3:
            return OnIntegerSphere();
        case 4:
            return OnRoundedSphere();
        case 5: {
            const int range = IntegerRange();
            Case<Dimension, Count> points;
            for (P& p : points) p = RandomInteger(range);
            return points;
        }
        case 6:
            return Sparse();
        default: {
            Case<Dimension, Count> points;
            for (P& p : points) p = RandomReal(1);
            return points;
        }
        }
    }

    void Transform(Case<Dimension, Count>& points)
    {
        if (_G.OneIn(2)) { // a common power of two: dyadic grids; rarely overflow or underflow
            const int exponent = _G.OneIn(10) ? _G.Integer(-1100, 1000) : _G.Integer(-80, 80);
            for (P& p : points)
                for (double& x : p) x = std::ldexp(x, exponent);
        }
        if (_G.OneIn(3)) { // an offset, exact or rounding
            const P offset = _G.OneIn(2) ? RandomInteger(1 << 20) : P{};
            const double big = _G.Offset();
            for (P& p : points)
                for (std::size_t k = 0; k < Dimension; ++k) p[k] += offset[k] + big;
        }
        if (_G.OneIn(4)) predicate_testing::NudgeAll(_G, points, _G.OneIn(2) ? 1 : 3);
        if (_G.OneIn(6)) { // a duplicate
            const int from = _G.Integer(0, Count - 1), to = _G.Integer(0, Count - 1);
            points[to] = points[from];
        }
        if (_G.OneIn(3)) // signed zeros
            for (P& p : points)
                for (double& x : p)
                    if (x == 0.0 && _G.OneIn(2)) x = -x;
        if (_G.OneIn(20)) { // non-finite values in one or more slots
            const double values[] = {
                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max()};
            for (int n = _G.Integer(1, 3); n > 0; --n)
                points[_G.Integer(0, Count - 1)][_G.Integer(0, Dimension - 1)] =
                    values[_G.Integer(0, 3)];
        }
        std::shuffle(points.begin(), points.end(), _G.Engine());
    }

    Generator _G;
    std::vector<std::vector<P>> _Spheres;
};

constexpr int kExits = 5;
const char* const kExitNames[kExits] = {"stage A", "stage B", "exact differences", "stage C",
                                        "exact stage"};

// Runs `cases` generated inputs through the library and the reference and
// checks every result bit for bit; also checks that the inputs reached every
// exit of the reference and gave zeros of both signs (-0 only when
// expectNegativeZeros).
template <std::size_t Dimension, std::size_t Count, typename Library, typename Reference>
void CheckBitIdentity(const char* name, unsigned seed, long cases, Library library,
                      Reference reference, bool expectNegativeZeros = true)
{
    Inputs<Dimension, Count> inputs(seed);
    long exits[kExits] = {};
    long positiveZeros = 0, negativeZeros = 0, mismatches = 0;
    for (long n = 0; n < cases; ++n) {
        const Case<Dimension, Count> points = inputs.Next();
        const auto coordinates = predicate_testing::RunTimeCopy(points);
        const reference::Evaluation expected = reference(coordinates.data());
        const double actual = library(coordinates.data());
        ++exits[static_cast<int>(expected.exit)];
        if (expected.value == 0.0) ++(std::signbit(expected.value) ? negativeZeros : positiveZeros);
        if (!SameDouble(actual, expected.value) && ++mismatches <= 10)
            ADD_FAILURE() << Describe(points) << std::hexfloat << ": library " << actual
                          << ", reference " << expected.value << " from the "
                          << kExitNames[static_cast<int>(expected.exit)];
    }
    std::printf("%s: %ld cases, %ld differ; zeros +%ld -%ld; exits:", name, cases, mismatches,
                positiveZeros, negativeZeros);
    for (int e = 0; e < kExits; ++e) std::printf(" %s %ld,", kExitNames[e], exits[e]);
    std::printf("\n");
    EXPECT_EQ(mismatches, 0);
    for (int e = 0; e < kExits; ++e) EXPECT_GT(exits[e], 0) << kExitNames[e] << " never reached";
    EXPECT_GT(positiveZeros, 0);
    if (expectNegativeZeros) {
        EXPECT_GT(negativeZeros, 0);
    }
}

// Arrays of up to 12 doubles of one of a few magnitudes and either sign,
// zeros of both signs and, rarely, infinities and NaNs: ties in magnitude
// between the two inputs of a sum, components out of order and non-finite
// values, on which the primitives must still compute what the reference does.
class ComponentArrays
{
public:
    explicit ComponentArrays(unsigned seed) : _G(seed) {}

    int Next(double (&x)[12])
    {
        const int length = _G.Integer(1, 12);
        const int base = _G.Integer(-60, 60);
        for (int i = 0; i < length; ++i) {
            const int kind = _G.Integer(0, 39);
            if (kind == 0)
                x[i] = std::numeric_limits<double>::infinity();
            else if (kind == 1)
                x[i] = std::numeric_limits<double>::quiet_NaN();
            else if (kind < 8)
                x[i] = 0.0;
            else
                x[i] = std::ldexp(_G.OneIn(2) ? 1.0 : _G.Uniform(1, 2),
                                  base + _G.Integer(0, 3) + 2 * i);
            if (_G.OneIn(2)) x[i] = -x[i];
        }
        return length;
    }

    double Factor() { return std::ldexp(_G.Uniform(-2, 2), _G.Integer(-30, 30)); }

private:
    Generator _G;
};

template <int N>
void ExpectSameExpansion(const char* name, int count, const double (&h)[N], int expectedCount,
                         const double (&expected)[N], long& mismatches)
{
    bool same = count == expectedCount;
    for (int i = 0; same && i < count; ++i) same = SameDouble(h[i], expected[i]);
    if (!same && ++mismatches <= 10) ADD_FAILURE() << name << ": the outputs differ";
}

TEST(PredicateBitIdentity, Primitives)
{
    ComponentArrays arrays(61);
    long mismatches = 0;
    for (long n = 0; n < testscale::Cases(200000); ++n) {
        double e[12], f[12];
        const int elen = arrays.Next(e), flen = arrays.Next(f);
        double h[24], expected[24];
        const int sumCount =
            reference::detail::FastExpansionSumZeroElim(elen, e, flen, f, expected);
        ExpectSameExpansion("FastExpansionSumZeroElim by branch",
                            _PredicatesKernel.FastExpansionSumZeroElim(elen, e, flen, f, h), h,
                            sumCount, expected, mismatches);
        ExpectSameExpansion(
            "FastExpansionSumZeroElim by index",
            qorcld::FastExpansionSumZeroElim<qorcld::Skip::ByIndex>(elen, e, flen, f, h), h,
            sumCount, expected, mismatches);
        const double b[3] = {arrays.Factor(), arrays.Factor(), n % 7 == 0 ? 0.0 : arrays.Factor()};
        const int scaleCount = reference::detail::ScaleExpansionZeroElim(elen, e, b[0], expected);
        ExpectSameExpansion("ScaleExpansionZeroElim by branch",
                            _PredicatesKernel.ScaleExpansionZeroElim(elen, e, b[0], h), h,
                            scaleCount, expected, mismatches);
        ExpectSameExpansion("ScaleExpansionZeroElim by index",
                            qorcld::ScaleExpansionZeroElim<qorcld::Skip::ByIndex>(
                                reference::kSplitter, elen, e, b[0], h),
                            h, scaleCount, expected, mismatches);
        // Side by side, over inputs of different lengths, and one expansion by
        // three factors, each component split once.
        double g[12];
        const int glen = arrays.Next(g);
        double together[3][24], byEach[3][24];
        int counts[3], byEachCounts[3];
        qorcld::ScaleExpansionsZeroElim<qorcld::Skip::ByIndex>(
            reference::kSplitter, {elen, flen, glen}, {e, f, g}, b,
            {together[0], together[1], together[2]}, counts);
        qorcld::ScaleExpansionZeroElimByEach<qorcld::Skip::ByIndex>(
            reference::kSplitter, elen, e, b, {byEach[0], byEach[1], byEach[2]}, byEachCounts);
        const double* inputs[3] = {e, f, g};
        const int lengths[3] = {elen, flen, glen};
        for (int k = 0; k < 3; ++k) {
            int expectedCount =
                reference::detail::ScaleExpansionZeroElim(lengths[k], inputs[k], b[k], expected);
            ExpectSameExpansion("ScaleExpansionsZeroElim", counts[k], together[k], expectedCount,
                                expected, mismatches);
            expectedCount = reference::detail::ScaleExpansionZeroElim(elen, e, b[k], expected);
            ExpectSameExpansion("ScaleExpansionZeroElimByEach", byEachCounts[k], byEach[k],
                                expectedCount, expected, mismatches);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// ScaleMinors leaves zero components out; on every four-component array and
// factor, zeros of either sign among huge, tiny and non-finite values, it must
// write what scaling all four components does.
TEST(PredicateBitIdentity, ScaledMinors)
{
    Generator g(71);
    long mismatches = 0;
    const double specials[] = {0.0,
                               0x1p500,
                               0x1.0000000000001p500,
                               0x1p-600,
                               0x1p-1000,
                               0x1p1000,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    const auto pick = [&] {
        const int kind = g.Integer(0, 9);
        double x = kind < 4 ? 0.0
            : kind < 6      ? specials[g.Integer(0, 7)]
                            : std::ldexp(g.Uniform(1, 2), g.Integer(-80, 80));
        return g.OneIn(2) ? -x : x;
    };
    for (long n = 0; n < testscale::Cases(200000); ++n) {
        double minors[2][4];
        for (auto& minor : minors)
            for (double& x : minor) x = pick();
        const double b[2] = {pick(), std::ldexp(g.Uniform(-2, 2), g.Integer(-30, 30))};
        double h[2][8], byBranch[2][8], expected[8];
        int counts[2], byBranchCounts[2];
        qorcld::ScaleMinors<qorcld::Skip::ByIndex>(reference::kSplitter, {minors[0], minors[1]}, b,
                                                   {h[0], h[1]}, counts);
        qorcld::ScaleMinors<qorcld::Skip::ByBranch>(reference::kSplitter, {minors[0], minors[1]}, b,
                                                    {byBranch[0], byBranch[1]}, byBranchCounts);
        for (int k = 0; k < 2; ++k) {
            const int expectedCount =
                reference::detail::ScaleExpansionZeroElim(4, minors[k], b[k], expected);
            ExpectSameExpansion("ScaleMinors by index", counts[k], h[k], expectedCount, expected,
                                mismatches);
            ExpectSameExpansion("ScaleMinors by branch", byBranchCounts[k], byBranch[k],
                                expectedCount, expected, mismatches);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(PredicateBitIdentity, Orient2D)
{
    CheckBitIdentity<2, 3>(
        "Orient2D", 21, testscale::Cases(400000),
        [](const double* p) { return _PredicatesKernel.Orient2D(p, p + 2, p + 4); },
        [](const double* p) { return reference::Orient2D(p, p + 2, p + 4); });
}

TEST(PredicateBitIdentity, Orient3D)
{
    CheckBitIdentity<3, 4>(
        "Orient3D", 31, testscale::Cases(400000),
        [](const double* p) { return _PredicatesKernel.Orient3D(p, p + 3, p + 6, p + 9); },
        [](const double* p) { return reference::Orient3D(p, p + 3, p + 6, p + 9); });
}

TEST(PredicateBitIdentity, InCircle)
{
    CheckBitIdentity<2, 4>(
        "InCircle", 41, testscale::Cases(400000),
        [](const double* p) { return _PredicatesKernel.InCircle(p, p + 2, p + 4, p + 6); },
        [](const double* p) { return reference::InCircle(p, p + 2, p + 4, p + 6); });
}

TEST(PredicateBitIdentity, InSphere)
{
    CheckBitIdentity<3, 5>(
        "InSphere", 51, testscale::Cases(200000),
        [](const double* p) { return _PredicatesKernel.InSphere(p, p + 3, p + 6, p + 9, p + 12); },
        [](const double* p) { return reference::InSphere(p, p + 3, p + 6, p + 9, p + 12); },
        // A -0 needs all twelve double products of stage B to be -0, which
        // underflow gives about once in ten thousand cases here: too rarely
        // for the tenth of the cases that sanitizer builds run.
        testscale::Divisor() == 1);
}

} // namespace
