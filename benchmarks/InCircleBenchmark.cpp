// InCircle through the facade: the naive double determinant, the double-returning
// call, the sign form and CGAL Epick's predicate on each input class of
// inputs::incircle::Classes() (PredicateInputs.h).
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
        "InCircle", Classes(), 8,
        [](double* p) { return bench::NaiveInCircle(p, p + 2, p + 4, p + 6); },
        [](double* p) { return kPredicates.InCircle(p, p + 2, p + 4, p + 6); },
        [](double* p) { return kPredicates.InCircleSign(p, p + 2, p + 4, p + 6); },
        [](double* p) { return cgal_peer::InCircle(p, p + 2, p + 4, p + 6); });
    return true;
}();

} // namespace
