// Orient3D through the facade against the naive double determinant and
// CGAL's Epick predicate.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

const auto Naive = [](double* p) { return bench::NaiveOrient3D(p, p + 3, p + 6, p + 9); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.Orient3D(p, p + 3, p + 6, p + 9);
};

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(4, 3); }

const auto Cgal = [](double* p) { return cgal_peer::Orient3D(p, p + 3, p + 6, p + 9); };

const bool kRegistered = [] {
    bench::RegisterComparison("Orient3D", "Random", RandomCoordinates, 12, Naive, Library);
    bench::RegisterComparison("Orient3D", "NearlyCoplanar", bench::NearlyCoplanarCoordinates, 12, Naive, Library);
    bench::Register("Orient3D", "Library", "StageD", bench::Orient3DStageDCoordinates, 12, Library);
    bench::Register("Orient3D", "Library", "CoplanarGrid", bench::CoplanarGridCoordinates, 12, Library);
    bench::Register("Orient3D", "CGAL", "Random", RandomCoordinates, 12, Cgal);
    bench::Register("Orient3D", "CGAL", "NearlyCoplanar", bench::NearlyCoplanarCoordinates, 12, Cgal);
    bench::Register("Orient3D", "CGAL", "StageD", bench::Orient3DStageDCoordinates, 12, Cgal);
    bench::Register("Orient3D", "CGAL", "CoplanarGrid", bench::CoplanarGridCoordinates, 12, Cgal);
    return true;
}();

} // namespace
