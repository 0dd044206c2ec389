// Orient3D through the facade: the naive double determinant, the double-returning
// call, the sign form and CGAL Epick's predicate on each input class of
// inputs::orient3d::Classes() (PredicateInputs.h).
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
        "Orient3D", Classes(), 12,
        [](double* p) { return bench::NaiveOrient3D(p, p + 3, p + 6, p + 9); },
        [](double* p) { return kPredicates.Orient3D(p, p + 3, p + 6, p + 9); },
        [](double* p) { return kPredicates.Orient3DSign(p, p + 3, p + 6, p + 9); },
        [](double* p) { return cgal_peer::Orient3D(p, p + 3, p + 6, p + 9); });
    return true;
}();

} // namespace
