// The sign forms' stages after stage A, each predicate's made from its
// description: the certified filter, then the exact stage.
#include "kernel/SignForms.h"

#include "kernel/ExactSign.h"
#include "kernel/SignFilter.h"

namespace qorcld {
namespace {

template <class P>
int SignAfterStageA(const double* const* points, double det, double permanent)
{
    const int sign = FilterSign<P>(points, det, permanent);
    return sign != kUndecided ? sign : ExactSign<P>(points);
}

template <class... P>
constexpr SignStages MakeSignStages(PredicateList<P...>)
{
    return {{&SignAfterStageA<P>...}};
}

} // namespace

const SignStages kSignStages = MakeSignStages(Predicates{});

} // namespace qorcld
