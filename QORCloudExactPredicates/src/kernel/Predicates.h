// The library's predicates, listed once: the batch forms' vector paths hold a
// stage A for each predicate of this list, in its order. Internal to the
// library; never installed.
#ifndef QORCLD_PREDICATES_H
#define QORCLD_PREDICATES_H

#include <type_traits>

#include "kernel/InCircle.h"
#include "kernel/InSphere.h"
#include "kernel/Orient2D.h"
#include "kernel/Orient3D.h"

namespace qorcld {

template <class... P>
struct PredicateList {
    static constexpr int kCount = sizeof...(P);
};

using Predicates =
    PredicateList<Orient2DPredicate, Orient3DPredicate, InCirclePredicate, InSpherePredicate>;

// The position of P in the list of predicates.
template <class P, class... Q>
constexpr int PositionIn(PredicateList<Q...>)
{
    const bool same[] = {std::is_same<P, Q>::value...};
    for (int i = 0; i < static_cast<int>(sizeof...(Q)); ++i)
        if (same[i]) return i;
    return -1;
}

template <class P>
constexpr int kPosition = PositionIn<P>(Predicates{});

} // namespace qorcld

#endif
