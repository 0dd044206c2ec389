// The batch sign forms' work against a fixed line, plane, circle or sphere
// outside the vector paths: the coefficients in pairs once per call, the
// choice of the filter's products, the single call for what the filter leaves.
#include "kernel/FixedObjects.h"

#include <utility>

#include "kernel/CoordinateDifferences.h"
#include "kernel/CpuFeatures.h"
#include "kernel/SignForms.h"

namespace qorcld {
namespace {

template <class P, std::size_t... I>
CoordinateDifferences<P::kDimension, P::kPoints - 2> DifferencesToFirst(const double* const* fixed,
                                                                        std::index_sequence<I...>)
{
    return DifferencesTo<P::kDimension>({fixed[I + 1]...}, fixed[0]);
}

constexpr FixedObjectFilters kSplitFixedObjectFilters =
    MakeFixedObjectFilters<SplitProducts>(Predicates{});

// Fused multiply-adds where the build holds them and the processor runs them;
// chosen once.
const FixedObjectFilters& ChosenFixedObjectFilters()
{
#if defined(QORCLD_SIGN_FILTER_FMA)
    static const FixedObjectFilters& chosen =
        FusedMultiplyAddRuns() ? kFusedFixedObjectFilters : kSplitFixedObjectFilters;
    return chosen;
#else
    return kSplitFixedObjectFilters;
#endif
}

} // namespace

// The coefficients from the difference pairs of the fixed points to the first
// (exact: every fixed coordinate in range) and, on the rounded differences'
// magnitudes, their permanents, raised to the high parts' magnitudes where
// those are larger (FixedObjectConstants: overflow).
template <class P>
PreparedObject<P> PrepareObject(const double* const* fixed)
{
    PreparedObject<P> object{};
    bool inRange = true;
    for (int i = 0; i < P::kPoints - 1; ++i)
        for (int k = 0; k < P::kDimension; ++k) inRange &= InFilterRange<P>(fixed[i][k]);
    object.inRange = inRange;
    if (!inRange) return object;
    for (int k = 0; k < P::kDimension; ++k) object.origin[k] = fixed[0][k];

    const auto d = DifferencesToFirst<P>(fixed, std::make_index_sequence<P::kPoints - 2>());
    std::array<Pair<SplitProducts>, kFixedLeafCount<P>> pairs;
    std::array<PermanentTerm<ScalarLane>, kFixedLeafCount<P>> magnitudes;
    for (int i = 0; i < kFixedLeafCount<P>; ++i) {
        pairs[i] = {d.rounded[i], d.tail[i]};
        magnitudes[i] = {Absolute(d.rounded[i])};
    }
    const auto coefficients = FixedObject<P>::Coefficients(pairs);
    const auto permanents = FixedObject<P>::Coefficients(magnitudes);
    for (int i = 0; i < FixedObject<P>::kCoefficients; ++i) {
        object.hi[i] = coefficients[i].hi;
        object.lo[i] = coefficients[i].lo;
        const double high = Absolute(coefficients[i].hi);
        object.magnitude[i] = permanents[i].value > high ? permanents[i].value : high;
    }
    object.allowance = kUnderflowAllowance * FixedObject<P>::UnderflowWeight(object.magnitude);
    object.filter = ChosenFixedObjectFilters().filter[kPosition<P>];
    return object;
}

template <class P>
int SingleSignAgainst(const double* const* fixed, const double* last)
{
    return EvaluateSignAgainst<P>(fixed, last, std::make_index_sequence<P::kPoints - 1>());
}

template PreparedObject<Orient2DPredicate> PrepareObject<Orient2DPredicate>(const double* const*);
template int SingleSignAgainst<Orient2DPredicate>(const double* const*, const double*);
template PreparedObject<Orient3DPredicate> PrepareObject<Orient3DPredicate>(const double* const*);
template int SingleSignAgainst<Orient3DPredicate>(const double* const*, const double*);
template PreparedObject<InSpherePredicate> PrepareObject<InSpherePredicate>(const double* const*);
template int SingleSignAgainst<InSpherePredicate>(const double* const*, const double*);
template PreparedObject<InCirclePredicate> PrepareObject<InCirclePredicate>(const double* const*);
template int SingleSignAgainst<InCirclePredicate>(const double* const*, const double*);

} // namespace qorcld
