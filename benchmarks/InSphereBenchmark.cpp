// InSphere through the facade against the naive double determinant and CGAL's
// Epick predicate, on random points, on points nearly on a sphere, on inputs
// only the exact stage decides, and on cospherical points of an integer grid.
#include <benchmark/benchmark.h>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "PredicateInputs.h"
#include "QORCldExactPredicates.h"

namespace {

using namespace inputs::insphere;

const auto Naive = [](double* p) { return bench::NaiveInSphere(p, p + 3, p + 6, p + 9, p + 12); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.InSphere(p, p + 3, p + 6, p + 9, p + 12);
};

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
