// Inputs and plain-double baselines shared by the predicate benchmarks.
// Inputs are built outside the timed loops.
#ifndef QORCLD_BENCHMARK_INPUTS_H
#define QORCLD_BENCHMARK_INPUTS_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace bench {

// Point sets cycled through by a benchmark loop; a power of two in size so
// that the index wraps with a mask.
constexpr std::size_t kPointSets = 1024;

// kPointSets * pointsPerCall * dimension coordinates uniform in [-1, 1).
inline std::vector<double> RandomCoordinates(int pointsPerCall, int dimension,
                                             unsigned seed = 12345)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> coordinates(kPointSets * pointsPerCall * dimension);
    for (double& c : coordinates) c = uniform(random);
    return coordinates;
}

// The naive determinants, evaluated in plain doubles as the predicates'
// stage A forms them; the floor for the predicates' cost.
inline double NaiveOrient2D(const double* a, const double* b, const double* c)
{
    return (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]);
}

inline double NaiveOrient3D(const double* a, const double* b, const double* c, const double* d)
{
    const double adx = a[0] - d[0], bdx = b[0] - d[0], cdx = c[0] - d[0];
    const double ady = a[1] - d[1], bdy = b[1] - d[1], cdy = c[1] - d[1];
    const double adz = a[2] - d[2], bdz = b[2] - d[2], cdz = c[2] - d[2];
    return adx * (bdy * cdz - bdz * cdy) + bdx * (cdy * adz - cdz * ady)
           + cdx * (ady * bdz - adz * bdy);
}

inline double NaiveInCircle(const double* a, const double* b, const double* c, const double* d)
{
    const double adx = a[0] - d[0], ady = a[1] - d[1];
    const double bdx = b[0] - d[0], bdy = b[1] - d[1];
    const double cdx = c[0] - d[0], cdy = c[1] - d[1];
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    return alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy)
           + clift * (adx * bdy - bdx * ady);
}

inline double NaiveInSphere(const double* a, const double* b, const double* c, const double* d,
                            const double* e)
{
    const double aex = a[0] - e[0], bex = b[0] - e[0], cex = c[0] - e[0], dex = d[0] - e[0];
    const double aey = a[1] - e[1], bey = b[1] - e[1], cey = c[1] - e[1], dey = d[1] - e[1];
    const double aez = a[2] - e[2], bez = b[2] - e[2], cez = c[2] - e[2], dez = d[2] - e[2];
    const double ab = aex * bey - bex * aey, bc = bex * cey - cex * bey;
    const double cd = cex * dey - dex * cey, da = dex * aey - aex * dey;
    const double ac = aex * cey - cex * aey, bd = bex * dey - dex * bey;
    const double abc = aez * bc - bez * ac + cez * ab;
    const double bcd = bez * cd - cez * bd + dez * bc;
    const double cda = cez * da + dez * ac + aez * cd;
    const double dab = dez * ab + aez * bd + bez * da;
    const double alift = aex * aex + aey * aey + aez * aez;
    const double blift = bex * bex + bey * bey + bez * bez;
    const double clift = cex * cex + cey * cey + cez * cez;
    const double dlift = dex * dex + dey * dey + dez * dez;
    return (dlift * abc - clift * dab) + (blift * cda - alift * bcd);
}

// Times predicate(p) over the point sets of coordinates in turn, p pointing at
// the first of a set's coordinatesPerCall values.
template <typename Predicate>
void Run(benchmark::State& state, std::vector<double> coordinates, std::size_t coordinatesPerCall,
         Predicate predicate)
{
    std::size_t k = 0;
    for (auto _ : state) {
        double* p = coordinates.data() + coordinatesPerCall * (k++ & (kPointSets - 1));
        benchmark::DoNotOptimize(predicate(p));
    }
    state.SetItemsProcessed(state.iterations());
}

// ---------------------------------------------------------------------------
// The predicates' input classes.

// Points 0.5 + i 2^-53 against (12, 12) and (24, 24): nearly collinear, so
// every call runs the adaptive stages.
inline std::vector<double> NearlyCollinearCoordinates()
{
    std::vector<double> coordinates;
    coordinates.reserve(kPointSets * 6);
    for (std::size_t k = 0; k < kPointSets; ++k) {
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
    for (std::size_t k = 0; k < kPointSets; ++k) {
        const int x = grid(random), y = grid(random), u = step(random), v = step(random);
        for (int i = 0; i < 3; ++i) {
            const int t = along(random);
            coordinates.push_back(x + t * u);
            coordinates.push_back(y + t * v);
        }
    }
    return coordinates;
}

// Points 0.5 + i 2^-52 in the plane z = 0 against (12, 12, 0), (24, 24, 0)
// and d = (0.1, 0.3, 1): nearly coplanar, so every call runs the adaptive
// stages (stage C decides most).
inline std::vector<double> NearlyCoplanarCoordinates()
{
    std::vector<double> coordinates;
    coordinates.reserve(kPointSets * 12);
    for (std::size_t k = 0; k < kPointSets; ++k) {
        const double i = static_cast<double>(k % 32), j = static_cast<double>(k / 32);
        const double points[12] = {0.5 + i * 0x1p-52, 0.5 + j * 0x1p-52, 0, 12, 12, 0,
                                   24, 24, 0, 0.1, 0.3, 1};
        coordinates.insert(coordinates.end(), points, points + 12);
    }
    return coordinates;
}

// The plane x + y + z = r through (r, 0, 0), (0, r, 0), (0, 0, r) and an
// integer point d, with the zero coordinates of the first three replaced by
// values about 2^-100 r: the differences of those coordinates round, the
// rounded points are exactly coplanar and the first-order correction
// cannot decide, so every call reaches stage D.
inline std::vector<double> Orient3DStageDCoordinates()
{
    std::mt19937_64 random(777);
    std::uniform_int_distribution<int> small(1, 1000);
    std::vector<double> coordinates;
    coordinates.reserve(kPointSets * 12);
    const double r = 5000, tiny = r * 0x1p-100;
    for (std::size_t k = 0; k < kPointSets; ++k) {
        const double p = small(random), q = small(random);
        const double points[12] = {r, small(random) * tiny, 0, -small(random) * tiny, r, 0,
                                   0, small(random) * tiny, r, p, q, r - p - q};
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
    for (std::size_t k = 0; k < kPointSets; ++k) {
        int o[3], u[3], v[3];
        for (int axis = 0; axis < 3; ++axis) {
            o[axis] = grid(random);
            u[axis] = step(random);
            v[axis] = step(random);
        }
        for (int i = 0; i < 4; ++i) {
            const int s = along(random), t = along(random);
            for (int axis = 0; axis < 3; ++axis) coordinates.push_back(o[axis] + s * u[axis] + t * v[axis]);
        }
    }
    return coordinates;
}

// Four points of the unit circle at random angles, each coordinate rounded:
// nearly cocircular, so every call runs the adaptive stages.
inline std::vector<double> NearlyCocircularCoordinates()
{
    std::mt19937_64 random(4242);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::vector<double> coordinates;
    coordinates.reserve(kPointSets * 8);
    for (std::size_t k = 0; k < kPointSets * 4; ++k) {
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
inline std::vector<double> InCircleStageDCoordinates()
{
    std::mt19937_64 random(778);
    std::uniform_int_distribution<int> small(1, 1000);
    std::vector<double> coordinates;
    coordinates.reserve(kPointSets * 8);
    const double r = 5525, tiny = r * 0x1p-100;
    for (std::size_t k = 0; k < kPointSets; ++k) {
        const double points[8] = {r, small(random) * tiny, -small(random) * tiny, r,
                                  -r, small(random) * tiny, 3315, -4420};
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
    for (std::size_t k = 0; k < kPointSets; ++k) {
        const int x = grid(random), y = grid(random), u = step(random), v = step(random);
        int corners[4][2] = {{x + u, y + v}, {x - v, y + u}, {x - u, y - v}, {x + v, y - u}};
        std::shuffle(std::begin(corners), std::end(corners), random);
        for (const auto& corner : corners) coordinates.insert(coordinates.end(), corner, corner + 2);
    }
    return coordinates;
}

// Five points of the unit sphere around a random centre, their coordinates
// rounded: the determinant is a few roundoffs from zero, so stage A cannot
// decide and most calls end in stage C.
inline std::vector<double> NearlyCosphericalCoordinates()
{
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> coordinates;
    coordinates.reserve(kPointSets * 15);
    for (std::size_t k = 0; k < kPointSets; ++k) {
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

// Four points of x^2 + y^2 + z^2 = 2^120 + 1 and a fifth on the same sphere:
// the differences are inexact and the determinant is zero, so every call runs
// the exact stage. Shifted, each set moves by its own multiple of 2^8 (the
// ulp of 2^60) below 2^52, which keeps every coordinate exact and fills the
// significands, so that the exact stage's expansions are long.
inline std::vector<double> InSphereExactPathCoordinates(bool shifted)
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
    coordinates.reserve(kPointSets * 15);
    for (std::size_t k = 0; k < kPointSets; ++k) {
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

inline std::vector<double> InSphereExactPath() { return InSphereExactPathCoordinates(false); }
inline std::vector<double> InSphereExactPathShifted() { return InSphereExactPathCoordinates(true); }

// Five of the eight corners of a box in the 30 x 30 x 30 integer grid, in a
// random order: exactly cospherical.
inline std::vector<double> CosphericalGridCoordinates()
{
    std::mt19937_64 random(31);
    std::uniform_int_distribution<int> grid(0, 24), side(1, 5);
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < kPointSets; ++k) {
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

// ---------------------------------------------------------------------------

using Inputs = std::vector<double> (*)();

// The fastest repetition: on a machine shared with other work, the figure
// least disturbed by it.
inline double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Registers BM_<predicate>_<variant>_<input>, timing function over the point
// sets that inputs() builds before the timed loop. Pass a lambda, whose own
// type lets the loop inline it; a function pointer would cost an indirect
// call per iteration, unfairly so for the naive floor.
template <typename Function>
void Register(const std::string& predicate, const std::string& variant, const std::string& input,
              Inputs inputs, std::size_t coordinatesPerCall, Function function)
{
    benchmark::RegisterBenchmark(("BM_" + predicate + "_" + variant + "_" + input).c_str(),
                                 [=](benchmark::State& state) {
                                     Run(state, inputs(), coordinatesPerCall, function);
                                 })
        ->ComputeStatistics("min", Minimum);
}

// The naive determinant and the library on the same inputs, side by side.
template <typename Naive, typename Library>
void RegisterComparison(const std::string& predicate, const std::string& input, Inputs inputs,
                        std::size_t coordinatesPerCall, Naive naive, Library library)
{
    Register(predicate, "Naive", input, inputs, coordinatesPerCall, naive);
    Register(predicate, "Library", input, inputs, coordinatesPerCall, library);
}

} // namespace bench

#endif
