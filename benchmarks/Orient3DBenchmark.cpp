// Orient3D through the facade, the double-returning call beside
// the naive double determinant, the sign form and CGAL's Epick predicate, on
// random points, points rounded onto a plane, nearly coplanar points, inputs
// only stage D decides, and coplanar points of an integer grid.
#include <benchmark/benchmark.h>

#include "BenchmarkInputs.h"
#include "CgalPredicates.h"
#include "PredicateInputs.h"
#include "QORCldExactPredicates.h"

namespace {

using namespace inputs::orient3d;

const QORCldExactPredicates kPredicates;

const bool kRegistered = [] {
    bench::RegisterPredicate(
        "Orient3D",
        {{"Random", RandomCoordinates},
         {"RoundedOntoPlane", RoundedOntoPlaneCoordinates},
         {"NearlyCoplanar", NearlyCoplanarCoordinates},
         {"StageD", StageDCoordinates},
         {"CoplanarGrid", CoplanarGridCoordinates}},
        12, [](double* p) { return bench::NaiveOrient3D(p, p + 3, p + 6, p + 9); },
        [](double* p) { return kPredicates.Orient3D(p, p + 3, p + 6, p + 9); },
        [](double* p) { return kPredicates.Orient3DSign(p, p + 3, p + 6, p + 9); },
        [](double* p) { return cgal_peer::Orient3D(p, p + 3, p + 6, p + 9); });
    return true;
}();

} // namespace
