// InCircle through the facade against the naive double determinant and
// CGAL's Epick predicate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

// Four points of the unit circle at random angles, each coordinate rounded:
// nearly cocircular, so every call runs the adaptive stages.
std::vector<double> NearlyCocircularCoordinates()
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
std::vector<double> StageDCoordinates()
{
    std::mt19937_64 random(778);
    std::uniform_int_distribution<int> small(1, 1000);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 8);
    const double r = 5525, tiny = r * 0x1p-100;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double points[8] = {r, small(random) * tiny, -small(random) * tiny, r,
                                  -r, small(random) * tiny, 3315, -4420};
        coordinates.insert(coordinates.end(), points, points + 8);
    }
    return coordinates;
}

const auto Naive = [](double* p) { return bench::NaiveInCircle(p, p + 2, p + 4, p + 6); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.InCircle(p, p + 2, p + 4, p + 6);
};

// Four points of the 300 x 300 integer grid on one circle: the corners of a
// square c + (u, v), c + (-v, u), c + (-u, -v), c + (v, -u) in a random
// order. Exactly cocircular.
std::vector<double> CocircularGridCoordinates()
{
    std::mt19937_64 random(301);
    std::uniform_int_distribution<int> grid(10, 289), step(-6, 6);
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const int x = grid(random), y = grid(random), u = step(random), v = step(random);
        int corners[4][2] = {{x + u, y + v}, {x - v, y + u}, {x - u, y - v}, {x + v, y - u}};
        std::shuffle(std::begin(corners), std::end(corners), random);
        for (const auto& corner : corners) coordinates.insert(coordinates.end(), corner, corner + 2);
    }
    return coordinates;
}

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(4, 2); }

const auto Cgal = [](double* p) { return cgal_peer::InCircle(p, p + 2, p + 4, p + 6); };

const bool kRegistered = [] {
    bench::RegisterComparison("InCircle", "Random", RandomCoordinates, 8, Naive, Library);
    bench::RegisterComparison("InCircle", "NearlyCocircular", NearlyCocircularCoordinates, 8, Naive, Library);
    bench::Register("InCircle", "Library", "StageD", StageDCoordinates, 8, Library);
    bench::Register("InCircle", "Library", "CocircularGrid", CocircularGridCoordinates, 8, Library);
    bench::Register("InCircle", "CGAL", "Random", RandomCoordinates, 8, Cgal);
    bench::Register("InCircle", "CGAL", "NearlyCocircular", NearlyCocircularCoordinates, 8, Cgal);
    bench::Register("InCircle", "CGAL", "StageD", StageDCoordinates, 8, Cgal);
    bench::Register("InCircle", "CGAL", "CocircularGrid", CocircularGridCoordinates, 8, Cgal);
    return true;
}();

} // namespace
