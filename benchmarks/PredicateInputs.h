// The inputs of each predicate's benchmarks, shared by the facade's and the
// sign forms' stages': point sets built outside the timed loops, and each
// predicate's list of them (Classes).
#ifndef QORCLD_BENCHMARK_PREDICATE_INPUTS_H
#define QORCLD_BENCHMARK_PREDICATE_INPUTS_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchmarkInputs.h"

namespace inputs {

// The coordinates times 2^exponent.
inline std::vector<double> Scaled(std::vector<double> coordinates, int exponent)
{
    for (double& x : coordinates) x = std::ldexp(x, exponent);
    return coordinates;
}

// Each point times 2^e, e uniform in [-spread, spread] per point.
inline std::vector<double> EachPointScaled(std::vector<double> coordinates, int dimension,
                                           int spread)
{
    std::mt19937_64 random(99);
    std::uniform_int_distribution<int> exponent(-spread, spread);
    for (std::size_t i = 0; i < coordinates.size(); i += dimension) {
        const int e = exponent(random);
        for (int k = 0; k < dimension; ++k) coordinates[i + k] = std::ldexp(coordinates[i + k], e);
    }
    return coordinates;
}

// An integer grid's exact zeros beyond the range where the double-returning
// calls are exact, each an exact scaling of the grid's configurations: next
// to DBL_MAX, where their differences overflow (grid coordinates lie below
// 300 < 2^9, times 2^1014 below 2^1023), among the subnormals, and with each
// point at a magnitude of its own, within 2^+-100 and 2^+-1000.
template <std::vector<double> (*Grid)(), int Dimension>
std::vector<bench::InputClass> GridOverTheRange()
{
    return {{"GridAtTop", [] { return Scaled(Grid(), 1014); }, false},
            {"GridAtBottom", [] { return Scaled(Grid(), -1074); }, false},
            {"WideSpan", [] { return EachPointScaled(Grid(), Dimension, 100); }, false},
            {"FullSpan", [] { return EachPointScaled(Grid(), Dimension, 1000); }, false}};
}

// The classes, then the grid's over the whole range.
inline std::vector<bench::InputClass> WithGridOverTheRange(
    std::vector<bench::InputClass> classes, const std::vector<bench::InputClass>& overTheRange)
{
    classes.insert(classes.end(), overTheRange.begin(), overTheRange.end());
    return classes;
}

namespace orient2d {

// Points 0.5 + i 2^-53 against (12, 12) and (24, 24): nearly collinear, so
// every call runs the adaptive stages.
inline std::vector<double> NearlyCollinearCoordinates()
{
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 6);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double i = static_cast<double>(k % 32), j = static_cast<double>(k / 32);
        const double point[6] = {0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53, 12.0, 12.0, 24.0, 24.0};
        coordinates.insert(coordinates.end(), point, point + 6);
    }
    return coordinates;
}

// Three points of one line through a point of the 300 x 300 integer grid:
// exactly collinear.
inline std::vector<double> CollinearGridCoordinates()
{
    std::mt19937_64 random(300);
    std::uniform_int_distribution<int> grid(0, 299), step(-3, 3), along(-20, 20);
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const int x = grid(random), y = grid(random), u = step(random), v = step(random);
        for (int i = 0; i < 3; ++i) {
            const int t = along(random);
            coordinates.push_back(x + t * u);
            coordinates.push_back(y + t * v);
        }
    }
    return coordinates;
}

// The line x + y = r through (r, 0), (0, r) and an integer point c, with the
// zero coordinates of the first two replaced by multiples of about 2^-100 r
// in the ratio that cancels the first-order correction: the differences of
// those coordinates round, the rounded points are exactly collinear, and only
// the product of the two tails decides, so every call reaches stage D.
inline std::vector<double> StageDCoordinates()
{
    std::mt19937_64 random(776);
    std::uniform_int_distribution<int> along(1, 1000), small(1, 7);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 6);
    const double r = 5000, tiny = r * 0x1p-100;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double p = along(random), m = small(random);
        const double points[6] = {r, (p - r) * m * tiny, -p * m * tiny, r, p, r - p};
        coordinates.insert(coordinates.end(), points, points + 6);
    }
    return coordinates;
}

inline std::vector<double> RandomCoordinates()
{
    return bench::RandomCoordinates(3, 2);
}

// Three points of a line through two random points of [-1, 1)^2, at random
// places along it, each coordinate rounded: a few ulps off the line.
inline std::vector<double> RoundedOntoLineCoordinates()
{
    std::mt19937_64 random(2002);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 6);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double ax = uniform(random), ay = uniform(random);
        const double ux = uniform(random), uy = uniform(random);
        for (int i = 0; i < 3; ++i) {
            const double t = 2 * uniform(random);
            coordinates.push_back(ax + t * ux);
            coordinates.push_back(ay + t * uy);
        }
    }
    return coordinates;
}

// Every input class of Orient2D's benchmarks.
inline std::vector<bench::InputClass> Classes()
{
    return WithGridOverTheRange({{"Random", RandomCoordinates},
                                 {"RoundedOntoLine", RoundedOntoLineCoordinates},
                                 {"NearlyCollinear", NearlyCollinearCoordinates},
                                 {"StageD", StageDCoordinates},
                                 {"CollinearGrid", CollinearGridCoordinates}},
                                GridOverTheRange<CollinearGridCoordinates, 2>());
}

} // namespace orient2d

namespace orient3d {

// Points 0.5 + i 2^-52 in the plane z = 0 against (12, 12, 0), (24, 24, 0)
// and d = (0.1, 0.3, 1): nearly coplanar, so every call runs the adaptive
// stages (stage C decides most).
inline std::vector<double> NearlyCoplanarCoordinates()
{
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 12);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double i = static_cast<double>(k % 32), j = static_cast<double>(k / 32);
        const double points[12] = {
            0.5 + i * 0x1p-52, 0.5 + j * 0x1p-52, 0, 12, 12, 0, 24, 24, 0, 0.1, 0.3, 1};
        coordinates.insert(coordinates.end(), points, points + 12);
    }
    return coordinates;
}

// The plane x + y + z = r through (r, 0, 0), (0, r, 0), (0, 0, r) and an
// integer point d, with the zero coordinates of the first three replaced by
// values about 2^-100 r: the differences of those coordinates round, the
// rounded points are exactly coplanar and the first-order correction
// cannot decide, so every call reaches stage D.
inline std::vector<double> StageDCoordinates()
{
    std::mt19937_64 random(777);
    std::uniform_int_distribution<int> small(1, 1000);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 12);
    const double r = 5000, tiny = r * 0x1p-100;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double p = small(random), q = small(random);
        const double points[12] = {r, small(random) * tiny,
                                   0, -small(random) * tiny,
                                   r, 0,
                                   0, small(random) * tiny,
                                   r, p,
                                   q, r - p - q};
        coordinates.insert(coordinates.end(), points, points + 12);
    }
    return coordinates;
}

// Four points of one plane through a point of the 30 x 30 x 30 integer grid,
// spanned by two short grid vectors: exactly coplanar.
inline std::vector<double> CoplanarGridCoordinates()
{
    std::mt19937_64 random(30);
    std::uniform_int_distribution<int> grid(0, 29), step(-2, 2), along(-5, 5);
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        int o[3], u[3], v[3];
        for (int axis = 0; axis < 3; ++axis) {
            o[axis] = grid(random);
            u[axis] = step(random);
            v[axis] = step(random);
        }
        for (int i = 0; i < 4; ++i) {
            const int s = along(random), t = along(random);
            for (int axis = 0; axis < 3; ++axis)
                coordinates.push_back(o[axis] + s * u[axis] + t * v[axis]);
        }
    }
    return coordinates;
}

inline std::vector<double> RandomCoordinates()
{
    return bench::RandomCoordinates(4, 3);
}

// Four points of a plane through three random points of [-1, 1)^3, at random
// places on it, each coordinate rounded: a few ulps off the plane.
inline std::vector<double> RoundedOntoPlaneCoordinates()
{
    std::mt19937_64 random(3003);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 12);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        double base[3], u[3], v[3];
        for (int axis = 0; axis < 3; ++axis) {
            base[axis] = uniform(random);
            u[axis] = uniform(random);
            v[axis] = uniform(random);
        }
        for (int i = 0; i < 4; ++i) {
            const double s = 2 * uniform(random), t = 2 * uniform(random);
            for (int axis = 0; axis < 3; ++axis)
                coordinates.push_back(base[axis] + s * u[axis] + t * v[axis]);
        }
    }
    return coordinates;
}

// Every input class of Orient3D's benchmarks.
inline std::vector<bench::InputClass> Classes()
{
    return WithGridOverTheRange({{"Random", RandomCoordinates},
                                 {"RoundedOntoPlane", RoundedOntoPlaneCoordinates},
                                 {"NearlyCoplanar", NearlyCoplanarCoordinates},
                                 {"StageD", StageDCoordinates},
                                 {"CoplanarGrid", CoplanarGridCoordinates}},
                                GridOverTheRange<CoplanarGridCoordinates, 3>());
}

} // namespace orient3d

namespace incircle {

// Four points of the unit circle at random angles, each coordinate rounded:
// nearly cocircular, so every call runs the adaptive stages.
inline std::vector<double> NearlyCocircularCoordinates()
{
    std::mt19937_64 random(4242);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 8);
    for (std::size_t k = 0; k < bench::kPointSets * 4; ++k) {
        const double t = angle(random);
        coordinates.push_back(std::cos(t));
        coordinates.push_back(std::sin(t));
    }
    return coordinates;
}

// Three axis points of the circle of radius 5525 and the lattice point
// (3315, -4420), with the zero coordinates of the axis points replaced by
// values about 2^-100 times the radius: the move is tangent to the circle,
// the rounded differences are exactly cocircular and the first-order
// correction is about zero, so every call reaches stage D.
inline std::vector<double> StageDCoordinates()
{
    std::mt19937_64 random(778);
    std::uniform_int_distribution<int> small(1, 1000);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 8);
    const double r = 5525, tiny = r * 0x1p-100;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double points[8] = {
            r,    small(random) * tiny, -small(random) * tiny, r, -r, small(random) * tiny, 3315,
            -4420};
        coordinates.insert(coordinates.end(), points, points + 8);
    }
    return coordinates;
}

// Four points of the 300 x 300 integer grid on one circle: the corners of a
// square c + (u, v), c + (-v, u), c + (-u, -v), c + (v, -u) in a random
// order. Exactly cocircular.
inline std::vector<double> CocircularGridCoordinates()
{
    std::mt19937_64 random(301);
    std::uniform_int_distribution<int> grid(10, 289), step(-6, 6);
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const int x = grid(random), y = grid(random), u = step(random), v = step(random);
        int corners[4][2] = {{x + u, y + v}, {x - v, y + u}, {x - u, y - v}, {x + v, y - u}};
        std::shuffle(std::begin(corners), std::end(corners), random);
        for (const auto& corner : corners)
            coordinates.insert(coordinates.end(), corner, corner + 2);
    }
    return coordinates;
}

inline std::vector<double> RandomCoordinates()
{
    return bench::RandomCoordinates(4, 2);
}

// Every input class of InCircle's benchmarks.
inline std::vector<bench::InputClass> Classes()
{
    return WithGridOverTheRange({{"Random", RandomCoordinates},
                                 {"NearlyCocircular", NearlyCocircularCoordinates},
                                 {"StageD", StageDCoordinates},
                                 {"CocircularGrid", CocircularGridCoordinates}},
                                GridOverTheRange<CocircularGridCoordinates, 2>());
}

} // namespace incircle

namespace insphere {

// Five points of the unit sphere around a random centre, their coordinates
// rounded: the determinant is a few roundoffs from zero, so stage A cannot
// decide and most calls end in stage C.
inline std::vector<double> NearlyCosphericalCoordinates()
{
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 15);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double centre[3] = {uniform(random), uniform(random), uniform(random)};
        for (int i = 0; i < 5; ++i) {
            const double longitude = 3.14159 * uniform(random);
            const double latitude = 1.5707 * uniform(random);
            coordinates.push_back(centre[0] + std::cos(longitude) * std::cos(latitude));
            coordinates.push_back(centre[1] + std::sin(longitude) * std::cos(latitude));
            coordinates.push_back(centre[2] + std::sin(latitude));
        }
    }
    return coordinates;
}

// Four axis points (r, 0, 0), (0, r, 0), (0, 0, r), (-r, 0, 0) of the sphere
// of radius 5400 and the lattice point (600, 2400, 4800) on it, with the zero
// coordinates of the axis points replaced by values about 2^-100 times the
// radius: the moves are tangent to the sphere, the rounded differences are
// exactly cospherical and the first-order correction is about zero, so only
// the exact stages decide (the sign forms' filter decides none of them).
inline std::vector<double> StageDCoordinates()
{
    std::mt19937_64 random(779);
    std::uniform_int_distribution<int> small(1, 1000);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 15);
    const double r = 5400, tiny = r * 0x1p-100;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double points[15] = {r,
                                   small(random) * tiny,
                                   -small(random) * tiny,
                                   -small(random) * tiny,
                                   r,
                                   small(random) * tiny,
                                   small(random) * tiny,
                                   -small(random) * tiny,
                                   r,
                                   -r,
                                   small(random) * tiny,
                                   small(random) * tiny,
                                   600,
                                   2400,
                                   4800};
        coordinates.insert(coordinates.end(), points, points + 15);
    }
    return coordinates;
}

// Four points of x^2 + y^2 + z^2 = 2^120 + 1 and a fifth on the same sphere:
// the differences are inexact and the determinant is zero, so every call runs
// the exact stage. Shifted, each set moves by its own multiple of 2^8 (the
// ulp of 2^60) below 2^52, which keeps every coordinate exact and fills the
// significands, so that the exact stage's expansions are long.
inline std::vector<double> ExactPathCoordinates(bool shifted)
{
    std::mt19937_64 random(77);
    const std::int64_t range = std::int64_t{1} << 43;
    std::uniform_int_distribution<std::int64_t> multiple(-range, range);
    const double big = 0x1p60;
    const double four[12] = {big, 1, 0, 1, big, 0, 0, 1, big, -big, 0, 1};
    // One coordinate +-2^60, the others a unit and a zero, in every arrangement.
    std::vector<std::array<double, 3>> sphere;
    for (int axis = 0; axis < 3; ++axis)
        for (const double bigSign : {1.0, -1.0})
            for (int unitAxis = 1; unitAxis <= 2; ++unitAxis)
                for (const double unitSign : {1.0, -1.0}) {
                    std::array<double, 3> p{0, 0, 0};
                    p[axis] = bigSign * big;
                    p[(axis + unitAxis) % 3] = unitSign;
                    sphere.push_back(p);
                }
    std::vector<std::array<double, 3>> fifth;
    for (const std::array<double, 3>& p : sphere) {
        bool isOneOfTheFour = false;
        for (int i = 0; i < 4; ++i)
            isOneOfTheFour |=
                p[0] == four[3 * i] && p[1] == four[3 * i + 1] && p[2] == four[3 * i + 2];
        if (!isOneOfTheFour) fifth.push_back(p);
    }
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 15);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const std::size_t first = coordinates.size();
        coordinates.insert(coordinates.end(), four, four + 12);
        const std::array<double, 3>& e = fifth[k % fifth.size()];
        coordinates.insert(coordinates.end(), e.begin(), e.end());
        if (!shifted) continue;
        const double shift[3] = {std::ldexp(multiple(random), 8), std::ldexp(multiple(random), 8),
                                 std::ldexp(multiple(random), 8)};
        for (std::size_t i = first; i < coordinates.size(); ++i)
            coordinates[i] += shift[(i - first) % 3];
    }
    return coordinates;
}

inline std::vector<double> ExactPath()
{
    return ExactPathCoordinates(false);
}

inline std::vector<double> ExactPathShifted()
{
    return ExactPathCoordinates(true);
}

// Five of the eight corners of a box in the 30 x 30 x 30 integer grid, in a
// random order: exactly cospherical.
inline std::vector<double> CosphericalGridCoordinates()
{
    std::mt19937_64 random(31);
    std::uniform_int_distribution<int> grid(0, 24), side(1, 5);
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const int o[3] = {grid(random), grid(random), grid(random)};
        const int size[3] = {side(random), side(random), side(random)};
        int corners[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        std::shuffle(std::begin(corners), std::end(corners), random);
        for (int i = 0; i < 5; ++i)
            for (int axis = 0; axis < 3; ++axis)
                coordinates.push_back(o[axis] + ((corners[i] >> axis) & 1) * size[axis]);
    }
    return coordinates;
}

inline std::vector<double> RandomCoordinates()
{
    return bench::RandomCoordinates(5, 3);
}

// Every input class of InSphere's benchmarks.
inline std::vector<bench::InputClass> Classes()
{
    return WithGridOverTheRange({{"Random", RandomCoordinates},
                                 {"NearlyCospherical", NearlyCosphericalCoordinates},
                                 {"StageD", StageDCoordinates},
                                 {"ExactPath", ExactPath},
                                 {"ExactPathShifted", ExactPathShifted},
                                 {"CosphericalGrid", CosphericalGridCoordinates}},
                                GridOverTheRange<CosphericalGridCoordinates, 3>());
}

} // namespace insphere

} // namespace inputs

#endif
