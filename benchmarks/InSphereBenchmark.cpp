// InSphere through the facade against the naive double determinant and CGAL's
// Epick predicate, on random points, on points nearly on a sphere, on inputs
// only the exact stage decides, and on cospherical points of an integer grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

// Five points of the unit sphere around a random centre, their coordinates
// rounded: the determinant is a few roundoffs from zero, so stage A cannot
// decide and most calls end in stage C.
std::vector<double> NearlyCosphericalCoordinates()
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

// Four points of x^2 + y^2 + z^2 = 2^120 + 1 and a fifth on the same sphere:
// the differences are inexact and the determinant is zero, so every call runs
// the exact stage. Shifted, each set moves by its own multiple of 2^8 (the
// ulp of 2^60) below 2^52, which keeps every coordinate exact and fills the
// significands, so that the exact stage's expansions are long.
std::vector<double> ExactPathCoordinates(bool shifted)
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

std::vector<double> ExactPath() { return ExactPathCoordinates(false); }
std::vector<double> ExactPathShifted() { return ExactPathCoordinates(true); }

const auto Naive = [](double* p) { return bench::NaiveInSphere(p, p + 3, p + 6, p + 9, p + 12); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.InSphere(p, p + 3, p + 6, p + 9, p + 12);
};

// Five of the eight corners of a box in the 30 x 30 x 30 integer grid, in a
// random order: exactly cospherical.
std::vector<double> CosphericalGridCoordinates()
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

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(5, 3); }

const auto Cgal = [](double* p) {
    return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12);
};

const bool kRegistered = [] {
    bench::RegisterComparison("InSphere", "Random", RandomCoordinates, 15, Naive, Library);
    bench::RegisterComparison("InSphere", "NearlyCospherical", NearlyCosphericalCoordinates, 15,
                              Naive, Library);
    bench::Register("InSphere", "Library", "ExactPath", ExactPath, 15, Library);
    bench::Register("InSphere", "Library", "ExactPathShifted", ExactPathShifted, 15, Library);
    bench::Register("InSphere", "Library", "CosphericalGrid", CosphericalGridCoordinates, 15, Library);
    bench::Register("InSphere", "CGAL", "Random", RandomCoordinates, 15, Cgal);
    bench::Register("InSphere", "CGAL", "NearlyCospherical", NearlyCosphericalCoordinates, 15, Cgal);
    bench::Register("InSphere", "CGAL", "ExactPath", ExactPath, 15, Cgal);
    bench::Register("InSphere", "CGAL", "ExactPathShifted", ExactPathShifted, 15, Cgal);
    bench::Register("InSphere", "CGAL", "CosphericalGrid", CosphericalGridCoordinates, 15, Cgal);
    return true;
}();

} // namespace
