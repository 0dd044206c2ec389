// The sign forms' stages after stage A, each predicate's made from its
// description: the certified filter, then the exact stage.
#include "kernel/SignForms.h"

#include "kernel/ExactSign.h"
#include "kernel/SignFilter.h"

namespace qorcld {
namespace {

template <class P>
int SignAfterStageA(const void*, const double* p0, const double* p1, const double* p2,
                    const double* p3, const double* p4, double det)
{
    const double* const points[kMostPoints] = {p0, p1, p2, p3, p4};
    const int sign = FilterSign<P>(points, det);
    return sign != kUndecided ? sign : ExactSign<P>(points);
}

template <class... P>
constexpr SignStages MakeSignStages(PredicateList<P...>)
{
    static_assert(((P::kPoints <= kMostPoints) && ...), "kMostPoints holds every predicate");
    return {{&SignAfterStageA<P>...}};
}

} // namespace

const SignStages kSignStages = MakeSignStages(Predicates{});

} // namespace qorcld
