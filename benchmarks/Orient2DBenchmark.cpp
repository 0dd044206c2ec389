// Orient2D through the facade, the double-returning call beside
// the naive double determinant, the sign form and CGAL's Epick predicate, on
// random points, points rounded onto a line, the demo's nearly collinear grid,
// inputs only stage D decides, and collinear points of an integer grid.
#include <benchmark/benchmark.h>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "PredicateInputs.h"
#include "QORCldExactPredicates.h"

namespace {

using namespace inputs::orient2d;

const QORCldExactPredicates kPredicates;

const bool kRegistered = [] {
    bench::RegisterPredicate(
        "Orient2D",
        {{"Random", RandomCoordinates},
         {"RoundedOntoLine", RoundedOntoLineCoordinates},
         {"NearlyCollinear", NearlyCollinearCoordinates},
         {"StageD", StageDCoordinates},
         {"CollinearGrid", CollinearGridCoordinates}},
        6, [](double* p) { return bench::NaiveOrient2D(p, p + 2, p + 4); },
        [](double* p) { return kPredicates.Orient2D(p, p + 2, p + 4); },
        [](double* p) { return kPredicates.Orient2DSign(p, p + 2, p + 4); },
        [](double* p) { return cgal_peer::Orient2D(p, p + 2, p + 4); });
    return true;
}();

} // namespace
