// Error bounds of plain binary64 evaluations, derived at compile time from the
// evaluated expression itself: the domain on which a determinant written once
// (Orient2DPredicate::Determinant and its siblings) yields the constant that
// certifies the sign of its rounded value. Internal; never installed.
#ifndef QORCLD_ROUNDED_BOUNDS_H
#define QORCLD_ROUNDED_BOUNDS_H

#include "kernel/PairArithmetic.h"

namespace qorcld {

// Every node v of an expression has an exact value x (the expression on the
// exact inputs), a permanent P (the same expression on the inputs'
// magnitudes, + for both + and -, so |x| <= P) and a computed double h, each
// operation rounded to nearest. A RoundedBound {E, H} of v asserts
//     |h - x| <= E u P,   |h| <= H P,
// and Unrounded is what E is before v's own rounding: the error of the exact
// result of v's operation on its computed operands. The rules hold where no
// operation overflows and none has a nonzero exact result below 2^-1022 in
// magnitude (then |fl(z) - z| <= u |z| and |fl(z) - z| <= u |fl(z)|); the
// users add what underflow costs. The bounds are computed in doubles on
// nonnegative values with + and * only; roundings counts them, as
// PairBound's does (PairArithmetic.h).
struct RoundedBound {
    double E, H;
    double Unrounded;
    int roundings;
};

// A rounded difference fl(a - b) of an exact x = a - b, P = |x|.
constexpr RoundedBound RoundedDifferenceBound()
{
    return {1, 1 + kUnitRoundoff, 0, 1};
}

// A double exactly equal to the value it stands for.
constexpr RoundedBound ExactLeafBound()
{
    return {0, 1, 0, 0};
}

// A double h with |h - x| <= 2 u |x| and |h| <= |x|: x truncated to 53 bits.
constexpr RoundedBound TruncatedLeafBound()
{
    return {2, 1, 0, 0};
}

// x_a x_b: the computed operands' product z = h_a h_b errs by
//   |h_a h_b - x_a x_b| <= |h_a - x_a| |h_b| + |x_a| |h_b - x_b|
//                       <= (E_a H_b + E_b) u P,   P = P_a P_b,
// and fl(z) by u |z| <= u H_a H_b P more; |fl(z)| <= (1 + u) H_a H_b P.
constexpr RoundedBound operator*(RoundedBound a, RoundedBound b)
{
    const double unrounded = a.E * b.H + b.E;
    return {unrounded + a.H * b.H, (1 + kUnitRoundoff) * a.H * b.H, unrounded,
            a.roundings + b.roundings + 8};
}

// x_a +- x_b, P = P_a + P_b: z = h_a +- h_b errs by at most
// E_a u P_a + E_b u P_b <= max(E_a, E_b) u P, |z| <= max(H_a, H_b) P, and
// fl(z) by u |z| more.
constexpr RoundedBound operator+(RoundedBound a, RoundedBound b)
{
    const double unrounded = Max(a.E, b.E);
    const double grown = Max(a.H, b.H);
    return {unrounded + grown, (1 + kUnitRoundoff) * grown, unrounded,
            a.roundings + b.roundings + 4};
}
constexpr RoundedBound operator-(RoundedBound a, RoundedBound b)
{
    return a + b;
}

// The constant C of the sign test |r| > C P^ at the root of an expression of
// degree g, r its computed value and P^ a computed permanent of it, so that
// P <= (1 + u)^(g + kPermanentRoundings) P^ (PairArithmetic.h). The root's own rounding errs by at
// most u |r|, so |r - x| <= u |r| + Unrounded u P, and (1 - u) |r| > Unrounded u P proves x nonzero
// with the sign of r. C = Unrounded u (1 + 2^-40) covers the factors 1 / (1 - u), (1 + u)^(g + K),
// the rounding of C P^ and the roundings of computing Unrounded (kBoundSafety). The caller asserts
// SafetyCovers(root.roundings, degree).
constexpr double SignTestConstant(RoundedBound root)
{
    return root.Unrounded * kUnitRoundoff * kBoundSafety;
}

} // namespace qorcld

#endif
