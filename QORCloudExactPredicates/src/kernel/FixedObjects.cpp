// The batch sign forms' work against a fixed plane, circle or sphere that runs once
// per call or once per hard point: the coefficients in pairs, the filter.
#include "kernel/FixedObjects.h"

#include <utility>

#include "kernel/CoordinateDifferences.h"
#include "kernel/SignForms.h"

namespace qorcld {
namespace {

using Products = SplitProducts;

template <class P, std::size_t... I>
CoordinateDifferences<P::kDimension, P::kPoints - 2> DifferencesToFirst(const double* const* fixed,
                                                                        std::index_sequence<I...>)
{
    return DifferencesTo<P::kDimension>({fixed[I + 1]...}, fixed[0]);
}

} // namespace

// The coefficients from the difference pairs of the fixed points to the first
// (exact: every fixed coordinate in range) and, on the rounded differences'
// magnitudes, their permanents.
template <class P>
PreparedObject<P> PrepareObject(const double* const* fixed)
{
    PreparedObject<P> object{};
    bool inRange = true;
    for (int i = 0; i < P::kPoints - 1; ++i)
        for (int k = 0; k < P::kDimension; ++k)
            inRange &= static_cast<bool>(InFilterRange<P, ScalarLane>(fixed[i][k]));
    object.inRange = inRange;
    if (!inRange) return object;
    for (int k = 0; k < P::kDimension; ++k) object.origin[k] = fixed[0][k];

    const auto d = DifferencesToFirst<P>(fixed, std::make_index_sequence<P::kPoints - 2>());
    std::array<Pair<Products>, kFixedLeafCount<P>> pairs;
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
        object.magnitude[i] = permanents[i].value;
    }
    object.allowance = kUnderflowAllowance * FixedObject<P>::UnderflowWeight(object.magnitude);
    return object;
}

// In range, the filter: P^ = 0 with nothing underflowing means every monomial of
// the permanent has a zero difference among its factors, so the determinant
// is zero; else the determinant on pairs against kFilterBound P^.
template <class P>
int FixedObjectSign(const PreparedObject<P>& object, const double* const* fixed,
                    const double* last, double permanent)
{
    bool inRange = true;
    for (int k = 0; k < P::kDimension; ++k)
        inRange &= static_cast<bool>(InFilterRange<P, ScalarLane>(last[k]));
    const auto single = [&] {
        return EvaluateSignAgainst<P>(fixed, last, std::make_index_sequence<P::kPoints - 1>());
    };
    if (!inRange) return single();
    if (permanent == 0.0) return 0;
    constexpr int count = FixedObject<P>::kCoefficients;
    Pair<Products> coefficients[count];
    for (int i = 0; i < count; ++i) coefficients[i] = {object.hi[i], object.lo[i]};
    Pair<Products> x[P::kDimension];
    for (int k = 0; k < P::kDimension; ++k) TwoDiff(last[k], object.origin[k], x[k].hi, x[k].lo);
    const int sign = SignOfRoot(FixedObject<P>::Determinant(coefficients, x),
                                FixedObjectConstants<P>::kFilterBound, permanent);
    return sign != kUndecided ? sign : single();
}

template PreparedObject<Orient3DPredicate> PrepareObject<Orient3DPredicate>(const double* const*);
template int FixedObjectSign<Orient3DPredicate>(const PreparedObject<Orient3DPredicate>&,
                                                const double* const*, const double*, double);
template PreparedObject<InSpherePredicate> PrepareObject<InSpherePredicate>(const double* const*);
template int FixedObjectSign<InSpherePredicate>(const PreparedObject<InSpherePredicate>&,
                                                const double* const*, const double*, double);
template PreparedObject<InCirclePredicate> PrepareObject<InCirclePredicate>(const double* const*);
template int FixedObjectSign<InCirclePredicate>(const PreparedObject<InCirclePredicate>&,
                                                const double* const*, const double*, double);

} // namespace qorcld
