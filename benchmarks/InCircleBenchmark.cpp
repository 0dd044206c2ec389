// InCircle through the facade against the naive double determinant and
// CGAL's Epick predicate.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

const auto Naive = [](double* p) { return bench::NaiveInCircle(p, p + 2, p + 4, p + 6); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.InCircle(p, p + 2, p + 4, p + 6);
};

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(4, 2); }

const auto Cgal = [](double* p) { return cgal_peer::InCircle(p, p + 2, p + 4, p + 6); };

const bool kRegistered = [] {
    bench::RegisterComparison("InCircle", "Random", RandomCoordinates, 8, Naive, Library);
    bench::RegisterComparison("InCircle", "NearlyCocircular", bench::NearlyCocircularCoordinates, 8, Naive, Library);
    bench::Register("InCircle", "Library", "StageD", bench::InCircleStageDCoordinates, 8, Library);
    bench::Register("InCircle", "Library", "CocircularGrid", bench::CocircularGridCoordinates, 8, Library);
    bench::Register("InCircle", "CGAL", "Random", RandomCoordinates, 8, Cgal);
    bench::Register("InCircle", "CGAL", "NearlyCocircular", bench::NearlyCocircularCoordinates, 8, Cgal);
    bench::Register("InCircle", "CGAL", "StageD", bench::InCircleStageDCoordinates, 8, Cgal);
    bench::Register("InCircle", "CGAL", "CocircularGrid", bench::CocircularGridCoordinates, 8, Cgal);
    return true;
}();

} // namespace
