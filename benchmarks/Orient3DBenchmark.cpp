// Orient3D through the facade against the naive double determinant and
// CGAL's Epick predicate.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

// Points 0.5 + i 2^-52 in the plane z = 0 against (12, 12, 0), (24, 24, 0)
// and d = (0.1, 0.3, 1): nearly coplanar, so every call runs the adaptive
// stages (stage C decides most).
std::vector<double> NearlyCoplanarCoordinates()
{
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 12);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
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
std::vector<double> StageDCoordinates()
{
    std::mt19937_64 random(777);
    std::uniform_int_distribution<int> small(1, 1000);
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 12);
    const double r = 5000, tiny = r * 0x1p-100;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const double p = small(random), q = small(random);
        const double points[12] = {r, small(random) * tiny, 0, -small(random) * tiny, r, 0,
                                   0, small(random) * tiny, r, p, q, r - p - q};
        coordinates.insert(coordinates.end(), points, points + 12);
    }
    return coordinates;
}

const auto Naive = [](double* p) { return bench::NaiveOrient3D(p, p + 3, p + 6, p + 9); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.Orient3D(p, p + 3, p + 6, p + 9);
};

// Four points of one plane through a point of the 30 x 30 x 30 integer grid,
// spanned by two short grid vectors: exactly coplanar.
std::vector<double> CoplanarGridCoordinates()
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
            for (int axis = 0; axis < 3; ++axis) coordinates.push_back(o[axis] + s * u[axis] + t * v[axis]);
        }
    }
    return coordinates;
}

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(4, 3); }

const auto Cgal = [](double* p) { return cgal_peer::Orient3D(p, p + 3, p + 6, p + 9); };

const bool kRegistered = [] {
    bench::RegisterComparison("Orient3D", "Random", RandomCoordinates, 12, Naive, Library);
    bench::RegisterComparison("Orient3D", "NearlyCoplanar", NearlyCoplanarCoordinates, 12, Naive, Library);
    bench::Register("Orient3D", "Library", "StageD", StageDCoordinates, 12, Library);
    bench::Register("Orient3D", "Library", "CoplanarGrid", CoplanarGridCoordinates, 12, Library);
    bench::Register("Orient3D", "CGAL", "Random", RandomCoordinates, 12, Cgal);
    bench::Register("Orient3D", "CGAL", "NearlyCoplanar", NearlyCoplanarCoordinates, 12, Cgal);
    bench::Register("Orient3D", "CGAL", "StageD", StageDCoordinates, 12, Cgal);
    bench::Register("Orient3D", "CGAL", "CoplanarGrid", CoplanarGridCoordinates, 12, Cgal);
    return true;
}();

} // namespace
