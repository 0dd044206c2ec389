// InSphere through the facade against the naive double determinant and CGAL's
// Epick predicate, on random points, on points nearly on a sphere, on inputs
// only the exact stage decides, and on cospherical points of an integer grid.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "QORCldExactPredicates.h"

namespace {

const auto Naive = [](double* p) { return bench::NaiveInSphere(p, p + 3, p + 6, p + 9, p + 12); };

const auto Library = [](double* p) {
    QORCldExactPredicates predicates;
    return predicates.InSphere(p, p + 3, p + 6, p + 9, p + 12);
};

std::vector<double> RandomCoordinates() { return bench::RandomCoordinates(5, 3); }

const auto Cgal = [](double* p) {
    return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12);
};

const bool kRegistered = [] {
    bench::RegisterComparison("InSphere", "Random", RandomCoordinates, 15, Naive, Library);
    bench::RegisterComparison("InSphere", "NearlyCospherical", bench::NearlyCosphericalCoordinates, 15,
                              Naive, Library);
    bench::Register("InSphere", "Library", "ExactPath", bench::InSphereExactPath, 15, Library);
    bench::Register("InSphere", "Library", "ExactPathShifted", bench::InSphereExactPathShifted, 15, Library);
    bench::Register("InSphere", "Library", "CosphericalGrid", bench::CosphericalGridCoordinates, 15, Library);
    bench::Register("InSphere", "CGAL", "Random", RandomCoordinates, 15, Cgal);
    bench::Register("InSphere", "CGAL", "NearlyCospherical", bench::NearlyCosphericalCoordinates, 15, Cgal);
    bench::Register("InSphere", "CGAL", "ExactPath", bench::InSphereExactPath, 15, Cgal);
    bench::Register("InSphere", "CGAL", "ExactPathShifted", bench::InSphereExactPathShifted, 15, Cgal);
    bench::Register("InSphere", "CGAL", "CosphericalGrid", bench::CosphericalGridCoordinates, 15, Cgal);
    return true;
}();

} // namespace
