// Orient2D through the facade against the naive double determinant and
// CGAL's Epick predicate.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(3, 2); }

const auto Naive = [](double* p) { return bench::NaiveOrient2D(p, p + 2, p + 4); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.Orient2D(p, p + 2, p + 4);
};

const auto Cgal = [](double* p) { return cgal_peer::Orient2D(p, p + 2, p + 4); };

const bool kRegistered = [] {
    bench::RegisterComparison("Orient2D", "Random", RandomCoordinates, 6, Naive, Library);
    bench::RegisterComparison("Orient2D", "NearlyCollinear", bench::NearlyCollinearCoordinates, 6, Naive,
                              Library);
    bench::Register("Orient2D", "Library", "CollinearGrid", bench::CollinearGridCoordinates, 6, Library);
    bench::Register("Orient2D", "CGAL", "Random", RandomCoordinates, 6, Cgal);
    bench::Register("Orient2D", "CGAL", "NearlyCollinear", bench::NearlyCollinearCoordinates, 6, Cgal);
    bench::Register("Orient2D", "CGAL", "CollinearGrid", bench::CollinearGridCoordinates, 6, Cgal);
    return true;
}();

} // namespace
