// Orient2D through the facade against the naive double determinant and
// CGAL's Epick predicate.
#include <benchmark/benchmark.h>

#include <random>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

// Points 0.5 + i 2^-53 against (12, 12) and (24, 24): nearly collinear, so
// every call runs the adaptive stages.
std::vector<double> NearlyCollinearCoordinates()
{
    std::vector<double> coordinates;
    coordinates.reserve(bench::kPointSets * 6);
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        // k walks the grid row by row, the integer division coming before the cast so that j stays
        // whole. k = 33 gives i = j = 1, a point exactly on the line y = x; k = 1 gives a point
        // one step below it. Doubles in [0.5, 1) are 2^-53 apart, so each step is represented
        // exactly.
        const double i = static_cast<double>(k % 32), j = static_cast<double>(k / 32);
        const double point[6] = {0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53, 12.0, 12.0, 24.0, 24.0};
        coordinates.insert(coordinates.end(), point, point + 6);
    }
    return coordinates;
}

// Three points of one line through a point of the 300 x 300 integer grid:
// exactly collinear.
std::vector<double> CollinearGridCoordinates()
{
    std::mt19937_64 random(300);
    std::uniform_int_distribution<int> grid(0, 299), step(-3, 3), along(-20, 20);
    std::vector<double> coordinates;
    for (std::size_t k = 0; k < bench::kPointSets; ++k) {
        const int x = grid(random), y = grid(random), u = step(random), v = step(random);
        for (int i = 0; i < 3; ++i) {
            // The three points share (x, y) and (u, v) and differ only in t: from (10, 20) with
            // step (1, 2), t = 3 gives (13, 26). A zero step or a repeated t makes points
            // coincide, and the determinant is still exactly zero.
            const int t = along(random);
            coordinates.push_back(x + t * u);
            coordinates.push_back(y + t * v);
        }
    }
    return coordinates;
}

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(3, 2); }

const auto Naive = [](double* p) { return bench::NaiveOrient2D(p, p + 2, p + 4); };

const auto Library = [](double* p) {
    // The facade object is built anew in each call, so its construction is part of what is
    // measured.
    QORCldExactPredicates predicates;
    return predicates.Orient2D(p, p + 2, p + 4);
};

const auto Cgal = [](double* p) { return cgal_peer::Orient2D(p, p + 2, p + 4); };

// The variable exists for its initializer, which registers the benchmarks during static
// initialization. The 6 is the number of doubles in a set and must agree with the generators and
// with the offsets p + 2 and p + 4.
const bool kRegistered = [] {
    bench::RegisterComparison("Orient2D", "Random", RandomCoordinates, 6, Naive, Library);
    bench::RegisterComparison("Orient2D", "NearlyCollinear", NearlyCollinearCoordinates, 6, Naive,
                              Library);
    bench::Register("Orient2D", "Library", "CollinearGrid", CollinearGridCoordinates, 6, Library);
    bench::Register("Orient2D", "CGAL", "Random", RandomCoordinates, 6, Cgal);
    bench::Register("Orient2D", "CGAL", "NearlyCollinear", NearlyCollinearCoordinates, 6, Cgal);
    bench::Register("Orient2D", "CGAL", "CollinearGrid", CollinearGridCoordinates, 6, Cgal);
    return true;
}();

} // namespace
