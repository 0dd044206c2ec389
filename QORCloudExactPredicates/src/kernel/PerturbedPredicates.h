// The predicates under a symbolic perturbation keyed on the caller's point
// indices, made from each predicate's description: ties broken the same way
// in every call, never a 0 sign for distinct indices. The scheme and its
// proofs are in PerturbedPredicates.cpp. Internal to the library.
#ifndef QORCLD_PERTURBED_PREDICATES_H
#define QORCLD_PERTURBED_PREDICATES_H

#include <cstddef>
#include <tuple>
#include <utility>

#include "kernel/Predicates.h"
#include "kernel/SignForms.h"

namespace qorcld {

// The indices of a batch's points: an array, or first, first + 1, ... for
// points stored in index order.
class BatchIndices
{
public:
    explicit BatchIndices(const std::size_t* indices) : _Indices(indices), _First(0) {}
    explicit BatchIndices(std::size_t first) : _Indices(nullptr), _First(first) {}
    std::size_t operator[](std::size_t i) const { return _Indices ? _Indices[i] : _First + i; }

private:
    const std::size_t* _Indices;
    std::size_t _First;
};

// T for every index of a pack: a parameter per point of a predicate.
template <std::size_t, class T>
struct Repeated {
    using Type = T;
};

// P's perturbed single call: points and indices, one of each per point of P,
// in argument order.
template <class P, class = std::make_index_sequence<P::kPoints>>
struct PerturbedForm;

template <class P, std::size_t... I>
struct PerturbedForm<P, std::index_sequence<I...>> {
    using Point = const double*;
    using Index = std::size_t;

    // The sign: that of the exact determinant where it is not 0, else the
    // perturbed determinant's, +1 or -1 for distinct indices, 0 when two are
    // equal or a coordinate is not finite. Round-to-nearest in force is the
    // caller's obligation. Stage A of the sign form inline: a call it decides
    // costs what the sign form's costs.
    static int Evaluate(typename Repeated<I, Point>::Type... p,
                        typename Repeated<I, Index>::Type... index);

    // What follows an undecided stage A (PerturbedPredicates.cpp): the sign
    // form's later stages, then, on an exact 0, the perturbation. The first
    // parameter is not read: after it, points and indices sit where a member
    // function of the facade receives them, so that the call is a jump.
    static int AfterStageA(const void* unused, typename Repeated<I, Point>::Type... p,
                           typename Repeated<I, Index>::Type... index, double det);
};

// The perturbed sign of points whose exact determinant is 0, for each of a
// batch's zeros: signs[i] = 0 becomes the sign with the fixed points first
// (fixedIndices their indices) and points + i * stride, index indices[i],
// last; other signs are left as they are.
using PerturbZerosFunction = void (*)(const double* const* fixed, const std::size_t* fixedIndices,
                                      const double* points, BatchIndices indices, std::size_t count,
                                      std::size_t stride, signed char* signs);

// The out-of-line stages of every predicate's perturbed forms, in the order
// of the list (PerturbedPredicates.cpp).
template <class List>
struct PerturbedStagesOf;

template <class... P>
struct PerturbedStagesOf<PredicateList<P...>> {
    using AfterStageAFunctions = std::tuple<decltype(&PerturbedForm<P>::AfterStageA)...>;
    AfterStageAFunctions afterStageA;
    PerturbZerosFunction perturbZeros[sizeof...(P)];
};

using PerturbedStages = PerturbedStagesOf<Predicates>;
extern const PerturbedStages kPerturbedStages;

template <class P, std::size_t... I>
QORCLD_FORCE_INLINE int PerturbedForm<P, std::index_sequence<I...>>::Evaluate(
    typename Repeated<I, Point>::Type... p, typename Repeated<I, Index>::Type... index)
{
    const StageASign stageA = SignOfStageA<P>(p...);
    if (QORCLD_LIKELY(stageA.sign != 0)) return stageA.sign;
    return std::get<kPosition<P>>(kPerturbedStages.afterStageA)(nullptr, p..., index...,
                                                                stageA.det);
}

// Writes signs[i] for i < count: P's perturbed sign with the fixed points
// (all of P's points but the last, with their indices) and points + i *
// stride, index indices[i], last. The sign forms' batch for the signs, the
// perturbation for the zeros only. Preconditions as for RunSignBatch.
template <class P>
void RunPerturbedBatch(const double* const* fixed, const std::size_t* fixedIndices,
                       const double* points, BatchIndices indices, std::size_t count,
                       std::size_t stride, signed char* signs)
{
    RunSignBatch<P>(fixed, points, count, stride, signs);
    kPerturbedStages.perturbZeros[kPosition<P>](fixed, fixedIndices, points, indices, count, stride,
                                                signs);
}

} // namespace qorcld

#endif
