// Stage A of the sign forms: when the plain determinant of a predicate's
// description proves its own sign, for every input and without a range
// check. Internal to the library; never installed.
#ifndef QORCLD_SIGN_STAGE_A_H
#define QORCLD_SIGN_STAGE_A_H

#include "kernel/PredicateStages.h"
#include "kernel/Predicates.h"
#include "kernel/RoundedBounds.h"
#include "kernel/SignFilter.h"

namespace qorcld {

// The test |det| - 2^-1000 W > C P^ on stage A's det, permanent P^ and
// underflow weight W, which proves det nonzero with the determinant's sign.
// (fl(y) > X implies y > X for a double X, rounding being monotone, so the
// test implies |det| > fl(C P^) + fl(2^-1000 W). The allowance sits on det's
// side, whose operations end earlier than P^'s: it costs no latency.)
//  - Rounding. C is P's determinant evaluated on rounded differences
//    (RoundedBounds.h): where no product underflows and nothing overflows,
//    |det - x| <= u |det| + Unrounded u P, and fl(C P^) >= Unrounded u P /
//    (1 - u).
//  - Underflow. A product whose exact value lies below 2^-1022 errs by up to
//    2^-1075 absolutely; sums and differences that land there are exact. Each
//    description derives the weight W >= 1 such that those errors, as they
//    meet later factors, add up to at most 2^-1069 W in det and in P^: far
//    below 2^-1000 W, which also covers what they take from fl(C P^) and the
//    rounding of C P^ itself (at most 2^-1075 where it underflows).
//  - Overflow. Rounding is monotone, so each product of det is at most in
//    magnitude the matching product formed for P^; an infinite one makes P^
//    infinite, or NaN where it meets a zero. Where P^ is finite, only a sum of
//    det can overflow: to a NaN, which no test passes, or to an infinity
//    whose sign is that of its exact operands' sum z, and |z| > DBL_MAX far
//    exceeds Unrounded u P (<= 2^-40 P^), so z has the sign of x. An infinite
//    or NaN right-hand side, or an infinite W, fails the test.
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

// The allowance for underflow per unit of weight: normal, so that the
// allowance of a weight of 1 or more is formed without subnormal operands.
constexpr double kUnderflowAllowance = 0x1p-1000;

// Whether stage A's plain determinant decides the sign form, lane by lane;
// bound and allowance are SignStageA<P>::kBound and kUnderflowAllowance in
// every lane.
template <class Lanes>
QORCLD_FORCE_INLINE auto SignDecided(const PlainDeterminant<Lanes>& plain,
                                     typename Lanes::Vector bound, typename Lanes::Vector allowance)
{
    return Lanes::Exceeds(Lanes::Absolute(plain.det) - allowance * plain.underflowWeight,
                          bound * plain.scale);
}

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

} // namespace qorcld

#endif
