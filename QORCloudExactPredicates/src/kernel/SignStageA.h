// Stage A of the sign forms: when the plain determinant of a predicate's
// description proves its own sign, for every input and without a range
// check. Internal to the library; never installed.
#ifndef QORCLD_SIGN_STAGE_A_H
#define QORCLD_SIGN_STAGE_A_H

#include "kernel/PredicateStages.h"
#include "kernel/RoundedBounds.h"
#include "kernel/SignFilter.h"

namespace qorcld {

// The test |det| > C P^ + 2^-1000 W on stage A's det, permanent P^ and
// underflow weight W, which proves det nonzero with the determinant's sign:
//  - Rounding. C is P's determinant evaluated on rounded differences
//    (RoundedBounds.h): where no product underflows and nothing overflows,
//    |det - x| <= u |det| + Unrounded u P, and C P^ >= Unrounded u P / (1 - u).
//  - Underflow. A product whose exact value lies below 2^-1022 errs by up to
//    2^-1075 absolutely; sums and differences that land there are exact. Each
//    description derives the sum of those errors, as they meet later factors,
//    in det and likewise in P^: at most 2^-1069 W. So 2^-1000 W covers them
//    with room for the roundings of the test itself (fl(C P^) may underflow by
//    2^-1075; 2^-1000 W >= 2^-1000 is normal, rounded relatively).
//  - Overflow. Rounding is monotone, so each product of det is at most in
//    magnitude the matching product formed for P^; an infinite one makes P^
//    infinite, or NaN where it meets a zero. Where P^ is finite, only a sum of
//    det can overflow: to a NaN, which no test passes, or to an infinity
//    whose sign is that of its exact operands' sum z, and |z| > DBL_MAX far
//    exceeds Unrounded u P (<= 2^-40 P^), so z has the sign of x. An infinite
//    or NaN right-hand side fails the test (> is then false).
// Non-finite coordinates make P^ infinite or NaN: never decided here.
// Round-to-nearest is a precondition, as for every stage.
template <class P>
struct SignStageA {
    static constexpr RoundedBound kRoot = OnUniformLeaves<P>(RoundedDifferenceBound());
    static constexpr int kDegree = FilterConstants<P, SplitProducts>::kDegree;
    static_assert(SafetyCovers(kRoot.roundings, kDegree),
                  "the safety factor covers the roundings of the bound");
    static constexpr double kBound = SignTestConstant(kRoot);
};

// The allowance for underflow, per unit of a description's weight.
constexpr double kUnderflowAllowance = 0x1p-1000;

// Whether stage A's plain determinant decides the sign form, lane by lane;
// bound and allowance are SignStageA<P>::kBound and kUnderflowAllowance in
// every lane.
template <class Lanes>
QORCLD_FORCE_INLINE auto SignDecided(const PlainDeterminant<Lanes>& plain,
                                     typename Lanes::Vector bound,
                                     typename Lanes::Vector allowance)
{
    return Lanes::Exceeds(Lanes::Absolute(plain.det),
                          bound * plain.scale + allowance * plain.underflowWeight);
}

} // namespace qorcld

#endif
