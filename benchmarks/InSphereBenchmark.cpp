// InSphere through the facade, the double-returning call beside
// the naive double determinant, the sign form and CGAL's Epick predicate, on
// random points, points rounded onto a sphere, inputs only the exact stage
// decides, and cospherical points of an integer grid.
#include <benchmark/benchmark.h>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "PredicateInputs.h"
#include "QORCldExactPredicates.h"

namespace {

using namespace inputs::insphere;

const QORCldExactPredicates kPredicates;

const bool kRegistered = [] {
    bench::RegisterPredicate(
        "InSphere",
        {{"Random", RandomCoordinates},
         {"NearlyCospherical", NearlyCosphericalCoordinates},
         {"ExactPath", ExactPath},
         {"ExactPathShifted", ExactPathShifted},
         {"CosphericalGrid", CosphericalGridCoordinates}},
        15, [](double* p) { return bench::NaiveInSphere(p, p + 3, p + 6, p + 9, p + 12); },
        [](double* p) { return kPredicates.InSphere(p, p + 3, p + 6, p + 9, p + 12); },
        [](double* p) { return kPredicates.InSphereSign(p, p + 3, p + 6, p + 9, p + 12); },
        [](double* p) { return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12); });
    return true;
}();

} // namespace
