// The sign forms' single call, made from each predicate's description:
// stage A, proved for every input, inline; the certified filter and the
// exact stage out of line, for the calls stage A leaves. Internal to the
// library; never installed.
#ifndef QORCLD_SIGN_FORMS_H
#define QORCLD_SIGN_FORMS_H

#include "kernel/Predicates.h"
#include "kernel/SignStageA.h"

namespace qorcld {

// The stages after stage A of one predicate: given the points and stage A's
// det and permanent on them, the exact sign of the determinant, -1, 0 or +1:
// the filter's where it decides, else the exact stage's (0 for non-finite
// coordinates).
using SignAfterStageAFunction = int (*)(const double* const* points, double det,
                                        double permanent);

// Those of every predicate, in the order of the list (SignForms.cpp).
struct SignStages {
    SignAfterStageAFunction afterStageA[Predicates::kCount];
};
extern const SignStages kSignStages;

// The sign form of P on its points, each a pointer to its coordinates: -1, 0
// or +1, the exact sign of the determinant of P's double-returning call, for
// every finite input; 0 for a non-finite coordinate. Round-to-nearest in
// force is the caller's obligation, as for the double-returning calls.
template <class P, class... Point>
QORCLD_FORCE_INLINE int EvaluateSign(const Point*... p)
{
    static_assert(sizeof...(p) == P::kPoints, "one pointer per point of the predicate");
    const PlainDeterminant<ScalarLane> plain = P::template StageA<ScalarLane>(p...);
    if (SignDecided(plain, SignStageA<P>::kBound, kUnderflowAllowance))
        return plain.det > 0.0 ? 1 : -1;
    const double* const points[] = {p...};
    return kSignStages.afterStageA[kPosition<P>](points, plain.det, plain.scale);
}

} // namespace qorcld

#endif
