// InSphere through the facade: the naive double determinant, the double-returning
// call, the sign form and CGAL Epick's predicate on each input class of
// inputs::insphere::Classes() (PredicateInputs.h).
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
        "InSphere", Classes(), 15,
        [](double* p) { return bench::NaiveInSphere(p, p + 3, p + 6, p + 9, p + 12); },
        [](double* p) { return kPredicates.InSphere(p, p + 3, p + 6, p + 9, p + 12); },
        [](double* p) { return kPredicates.InSphereSign(p, p + 3, p + 6, p + 9, p + 12); },
        [](double* p) { return cgal_peer::InSphere(p, p + 3, p + 6, p + 9, p + 12); });
    return true;
}();

} // namespace
