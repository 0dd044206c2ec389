// The sign forms' single call, made from each predicate's description:
// stage A, proved for every input, inline; the certified filter and the
// exact stage out of line, for the calls stage A leaves. Internal to the
// library; never installed.
#ifndef QORCLD_SIGN_FORMS_H
#define QORCLD_SIGN_FORMS_H

#include <cstddef>
#include <cstdint>
#include <utility>

#include "kernel/Predicates.h"
#include "kernel/SignStageA.h"

namespace qorcld {

// The stages after stage A of one predicate: given the points and stage A's
// det, the exact sign of the determinant, -1, 0 or +1: the filter's where it
// decides, else the exact stage's (0 for non-finite coordinates). The points
// come one by one, as many as the predicate has, null after them, so that
// the single call reaches these stages by a jump: with an array of them on
// its stack, every call would set up a frame. The first parameter is not
// read: after it each point sits where a member function of the facade
// receives it, after the object's address, so that the jump moves none.
constexpr int kMostPoints = 5;
using SignAfterStageAFunction = int (*)(const void* unused, const double* p0, const double* p1,
                                        const double* p2, const double* p3, const double* p4,
                                        double det);

// Those of every predicate, in the order of the list (SignForms.cpp).
struct SignStages {
    SignAfterStageAFunction afterStageA[Predicates::kCount];
};
extern const SignStages kSignStages;

// Stage A of P's sign form on its points, inline: the sign it proves, -1 or
// +1, or 0 where it does not decide; and its det, for the later stages.
struct StageASign {
    int sign;
    double det;
};

template <class P, class... Point>
QORCLD_FORCE_INLINE StageASign SignOfStageA(const Point*... p)
{
    static_assert(sizeof...(p) == P::kPoints && P::kPoints <= kMostPoints,
                  "one pointer per point of the predicate");
    const PlainDeterminant<ScalarLane> plain = P::template StageA<ScalarLane>(p...);
    // A decided det is not zero: its sign bit gives -1 or +1.
    if (QORCLD_LIKELY(SignDecided(plain, SignStageA<P>::kBound, kUnderflowAllowance)))
        return {static_cast<int>(static_cast<std::int64_t>(BitsOf(plain.det)) >> 63) | 1,
                plain.det};
    return {0, plain.det};
}

// The sign form of P on its points, each a pointer to its coordinates: -1, 0
// or +1, the exact sign of the determinant of P's double-returning call, for
// every finite input; 0 for a non-finite coordinate. Round-to-nearest in
// force is the caller's obligation, as for the double-returning calls.
template <class P, class... Point>
QORCLD_FORCE_INLINE int EvaluateSign(const Point*... p)
{
    const StageASign stageA = SignOfStageA<P>(p...);
    if (QORCLD_LIKELY(stageA.sign != 0)) return stageA.sign;
    const double* const points[kMostPoints] = {p...};
    return kSignStages.afterStageA[kPosition<P>](nullptr, points[0], points[1], points[2],
                                                 points[3], points[4], stageA.det);
}

template <class P, std::size_t... I>
QORCLD_FORCE_INLINE int EvaluateSignAgainst(const double* const* fixed, const double* last,
                                            std::index_sequence<I...>)
{
    return EvaluateSign<P>(fixed[I]..., last);
}

// Writes signs[i] for i < count: what P's sign form returns with the fixed
// points (all of P's points but the last) and points + i * stride last.
// Preconditions: each point has P's dimension of coordinates (only those are
// read); signs does not overlap the points.
template <class P>
void RunSignBatch(const double* const* fixed, const double* points, std::size_t count,
                  std::size_t stride, signed char* signs)
{
    for (std::size_t i = 0; i < count; ++i)
        signs[i] = static_cast<signed char>(EvaluateSignAgainst<P>(
            fixed, points + i * stride, std::make_index_sequence<P::kPoints - 1>()));
}

} // namespace qorcld

#endif
