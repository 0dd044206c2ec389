// Orient2D through the facade: the naive double determinant, the double-returning
// call, the sign form and CGAL Epick's predicate on each input class of
// inputs::orient2d::Classes() (PredicateInputs.h).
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
        "Orient2D", Classes(), 6, [](double* p) { return bench::NaiveOrient2D(p, p + 2, p + 4); },
        [](double* p) { return kPredicates.Orient2D(p, p + 2, p + 4); },
        [](double* p) { return kPredicates.Orient2DSign(p, p + 2, p + 4); },
        [](double* p) { return cgal_peer::Orient2D(p, p + 2, p + 4); });
    return true;
}();

} // namespace
