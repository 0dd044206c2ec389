// InCircle through the facade, the double-returning call beside
// the naive double determinant, the sign form and CGAL's Epick predicate, on
// random points, points rounded onto a circle, inputs only stage D decides,
// and cocircular points of an integer grid.
#include <benchmark/benchmark.h>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "PredicateInputs.h"
#include "QORCldExactPredicates.h"

namespace {

using namespace inputs::incircle;

const QORCldExactPredicates kPredicates;

const bool kRegistered = [] {
    bench::RegisterPredicate(
        "InCircle",
        {{"Random", RandomCoordinates},
         {"NearlyCocircular", NearlyCocircularCoordinates},
         {"StageD", StageDCoordinates},
         {"CocircularGrid", CocircularGridCoordinates}},
        8, [](double* p) { return bench::NaiveInCircle(p, p + 2, p + 4, p + 6); },
        [](double* p) { return kPredicates.InCircle(p, p + 2, p + 4, p + 6); },
        [](double* p) { return kPredicates.InCircleSign(p, p + 2, p + 4, p + 6); },
        [](double* p) { return cgal_peer::InCircle(p, p + 2, p + 4, p + 6); });
    return true;
}();

} // namespace
