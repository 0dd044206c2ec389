// Double-double arithmetic for the certified sign filters: each operation on
// (hi, lo) pairs stands beside the rule that bounds its result, so that one
// expression, evaluated on pairs, computes a determinant and, evaluated on
// bounds at compile time, yields the constant that certifies its sign.
// Internal to the library; never installed.
#ifndef QORCLD_PAIR_ARITHMETIC_H
#define QORCLD_PAIR_ARITHMETIC_H

#include <cmath>

#include "kernel/ErrorFreeTransformations.h"

namespace qorcld {

// u, the unit roundoff of binary64 under round-to-nearest, and the splitter
// 2^27 + 1 of Dekker's product: the kernel's _Epsilon and _Splitter.
constexpr double kUnitRoundoff = 0x1p-53;
constexpr double kSplitter = 0x1p27 + 1;

// The safety factor of every certified bound here. A bound is tested as
// |r| > C P^, P^ a permanent computed from rounded differences with at most
// K = kPermanentRoundings rounded operations on nonnegative values: each
// exact difference is at most (1 + u) times its rounded value (round to
// nearest: |fl(z) - z| <= u |fl(z)|), each rounded operation loses at most a
// factor 1 + u likewise, and the permanent is homogeneous of degree g, so the
// exact permanent P <= (1 + u)^(g + K) P^. C P^ is rounded once (at least
// (1 - u) C P^ where it is normal), and C itself was computed with at most n
// roundings, each computed quantity at least (1 - u)^n times its exact value.
// So C = E (1 + 2^-40), E the exact bound in units of P, rounded once, is
// enough when
//     (1 + 2^-40)(1 - u)^(n + 2) >= (1 + u)^(g + K + 1),
// which holds when n + g + K + 3 <= 4096 (both sides are then within 2^-41
// of 1): SafetyCovers.
constexpr double kBoundSafety = 1 + 0x1p-40;
constexpr int kPermanentRoundings = 100;
constexpr bool SafetyCovers(int roundings, int degree)
{
    return roundings + degree + kPermanentRoundings + 3 <= 4096;
}

// How a product forms the exact product of two doubles and its cross terms:
// Dekker's split (SplitProducts) or explicit fused multiply-adds
// (FusedProducts, only in objects compiled for processors that have them).
// An object that instantiates the templates below with FusedProducts derives
// a type of its own from it in an unnamed namespace, so that no instantiation
// it compiles can be the copy another object links.
struct SplitProducts {
    static constexpr bool kFused = false;
};
struct FusedProducts {
    static constexpr bool kFused = true;
};

// ---------------------------------------------------------------------------
// Values. A leaf of an expression is Exact (a double that is exactly the
// quantity it stands for) or a Pair (a coordinate difference as its rounded
// value and its exact tail); every inner node is a Pair whose hi + lo
// approximates the node's exact value.
template <class Products>
struct Exact {
    double value;
};
template <class Products>
struct Pair {
    double hi, lo;
};

// ---------------------------------------------------------------------------
// Bounds. Every node v of an expression has an exact value x (the expression
// on the exact inputs), a permanent P (the same expression on the inputs'
// magnitudes, with + for both + and -, so that |x| <= P) and a computed pair
// (h, l). A PairBound {E, L, H} of v asserts
//     |h| <= H P,   |l| <= L u P,   |h + l - x| <= E u^2 P.
// An Exact leaf has x = h = P (up to sign), l = 0: {0, 0, 1}.
//
// Each rule below follows from two facts about one operation rounded to
// nearest whose exact result z is 0 or at least 2^-1022 in magnitude (the
// filter's range check guarantees that every operation is such):
//     |fl(z) - z| <= u |z|,   |fl(z)| <= (1 + u) |z|,
// and from the operands' bounds. For a product, P = Pa Pb; for a sum or a
// difference, P = Pa + Pb, and c_a Pa + c_b Pb <= max(c_a, c_b) P.
//
// The rules compute in doubles rounded to nearest, on nonnegative values with
// + and * only, so each computed quantity is at least its exact value times
// (1 - u)^n when n bounds the rounded operations that led to it; roundings
// bounds them, each rule adding at least the number of operations it performs
// (1 + u evaluates to 1: one rounding among the others). The filter's safety
// factor covers (1 - u)^roundings.
template <class Products>
struct PairBound {
    double E, L, H;
    int roundings;
};
template <class Products>
struct ExactBound {
};

constexpr double Max(double a, double b)
{
    return a > b ? a : b;
}

// A coordinate difference a - b held as (fl(a - b), its exact tail): the pair
// is exact, and with x = a - b, P = |x|: |h| <= (1 + u)|x|, |l| = |x - h| <= u|x|.
// Exact as long as a - b does not overflow (a difference that lands below
// 2^-1022 is exact and its tail zero).
template <class Products>
constexpr PairBound<Products> DifferencePairBound()
{
    return {0, 1, 1 + kUnitRoundoff, 1};
}

// Exact * Exact: (p, e) with p + e = ab exactly, p = fl(ab), so |p| <= (1 + u)|ab|
// and |e| <= u |ab|, with P = |a||b|: {0, 1, 1 + u}. Both forms are error-free
// when no operation in them overflows or underflows, which the filter's range
// check guarantees (SignFilter.h).
template <class Products>
QORCLD_FORCE_INLINE Pair<Products> operator*(Exact<Products> a, Exact<Products> b)
{
    Pair<Products> p;
    if constexpr (Products::kFused) {
        p.hi = a.value * b.value;
        p.lo = std::fma(a.value, b.value, -p.hi);
    } else {
        TwoProduct(kSplitter, a.value, b.value, p.hi, p.lo);
    }
    return p;
}
template <class Products>
constexpr PairBound<Products> operator*(ExactBound<Products>, ExactBound<Products>)
{
    return {0, 1, 1 + kUnitRoundoff, 1};
}

// Pair * Exact: a = (ha, la), b exact. (p, e) = ha b exactly, then
//   split: l = fl(e + fl(la b));   fused: l = fma(la, b, e).
// With y = p + l the computed value and ya = ha + la:
//   split: c = fl(la b) = la b + d1, |d1| <= u |la b| <= u^2 La P;
//          |c| <= (1 + u) u La P; |e| <= u |ha b| <= u Ha P;
//          l = e + c + d2, |d2| <= u (|e| + |c|) <= u^2 (Ha + (1 + u) La) P;
//          y - x = (ya - xa) b + d1 + d2, |(ya - xa) b| <= Ea u^2 P:
//          E = Ea + Ha + (2 + u) La,  L = (1 + u)(Ha + (1 + u) La).
//   fused: l = la b + e + d, |d| <= u (|la b| + |e|) <= u^2 (La + Ha) P:
//          E = Ea + Ha + La,  L = (1 + u)(Ha + La).
// Both: |p| <= (1 + u)|ha b|, H = (1 + u) Ha.
template <class Products>
QORCLD_FORCE_INLINE Pair<Products> operator*(Pair<Products> a, Exact<Products> b)
{
    Pair<Products> p;
    if constexpr (Products::kFused) {
        p.hi = a.hi * b.value;
        const double e = std::fma(a.hi, b.value, -p.hi);
        p.lo = std::fma(a.lo, b.value, e);
    } else {
        double e;
        TwoProduct(kSplitter, a.hi, b.value, p.hi, e);
        p.lo = e + a.lo * b.value;
    }
    return p;
}
template <class Products>
constexpr PairBound<Products> operator*(PairBound<Products> a, ExactBound<Products>)
{
    constexpr double u = kUnitRoundoff;
    if constexpr (Products::kFused)
        return {a.E + a.H + a.L, (1 + u) * (a.H + a.L), (1 + u) * a.H, a.roundings + 12};
    else
        return {a.E + a.H + (2 + u) * a.L, (1 + u) * (a.H + (1 + u) * a.L), (1 + u) * a.H,
                a.roundings + 12};
}

template <class Products>
QORCLD_FORCE_INLINE Pair<Products> operator*(Exact<Products> a, Pair<Products> b)
{
    return b * a;
}
template <class Products>
constexpr PairBound<Products> operator*(ExactBound<Products> a, PairBound<Products> b)
{
    return b * a;
}

// Pair * Pair: (p, e) = ha hb exactly, the product of the low parts la lb
// dropped, the cross terms added rounded:
//   split: l = fl(e + fl(fl(ha lb) + fl(la hb)));
//   fused: l = fma(ha, lb, fma(la, hb, e)).
// The operands' errors: with ya = ha + la, |ya - xa| <= Ea u^2 Pa, |xa| <= Pa
// and |yb| <= (1 + Eb u^2) Pb,
//   |ya yb - xa xb| <= |ya - xa||yb| + |xa||yb - xb| <= (Ea (1 + Eb u^2) + Eb) u^2 P,
// and y = p + l = ya yb - la lb + (the roundings of l), |la lb| <= La Lb u^2 P.
// With |ha lb| <= Ha Lb u P, |la hb| <= La Hb u P and |e| <= u |ha hb| <= Ha Hb u P:
//   split: the two cross products round by at most u^2 (Ha Lb + La Hb) P, their
//          sum c by u (1 + u)(|ha lb| + |la hb|), so |c| <= (1 + u)^2 (Ha Lb + La Hb) u P,
//          and e + c by u (|e| + |c|):
//          E = Ea + Eb + Ea Eb u^2 + La Lb + Ha Hb + (Ha Lb + La Hb)(1 + (1 + u) + (1 + u)^2),
//          L = (1 + u)(Ha Hb + (1 + u)^2 (Ha Lb + La Hb)).
//   fused: c = fma(la, hb, e) rounds by u (|la hb| + |e|) <= u^2 (La Hb + Ha Hb) P,
//          |c| <= (1 + u)(La Hb + Ha Hb) u P, and fma(ha, lb, c) by u (|ha lb| + |c|):
//          E = Ea + Eb + Ea Eb u^2 + La Lb + Ha Lb + (2 + u)(La Hb + Ha Hb),
//          L = (1 + u)(Ha Lb + (1 + u)(La Hb + Ha Hb)).
// Both: |p| <= (1 + u)|ha hb|, H = (1 + u) Ha Hb.
template <class Products>
QORCLD_FORCE_INLINE Pair<Products> operator*(Pair<Products> a, Pair<Products> b)
{
    Pair<Products> p;
    if constexpr (Products::kFused) {
        p.hi = a.hi * b.hi;
        const double e = std::fma(a.hi, b.hi, -p.hi);
        p.lo = std::fma(a.hi, b.lo, std::fma(a.lo, b.hi, e));
    } else {
        double e;
        TwoProduct(kSplitter, a.hi, b.hi, p.hi, e);
        p.lo = e + (a.hi * b.lo + a.lo * b.hi);
    }
    return p;
}
template <class Products>
constexpr PairBound<Products> operator*(PairBound<Products> a, PairBound<Products> b)
{
    constexpr double u = kUnitRoundoff;
    const double operands = a.E + b.E + a.E * b.E * u * u + a.L * b.L;
    const int roundings = a.roundings + b.roundings;
    if constexpr (Products::kFused) {
        const double cross = a.L * b.H + a.H * b.H;
        return {operands + a.H * b.L + (2 + u) * cross, (1 + u) * (a.H * b.L + (1 + u) * cross),
                (1 + u) * a.H * b.H, roundings + 32};
    } else {
        const double cross = a.H * b.L + a.L * b.H;
        const double grown = (1 + u) * (1 + u);
        return {operands + a.H * b.H + cross * (1 + (1 + u) + grown),
                (1 + u) * (a.H * b.H + grown * cross), (1 + u) * a.H * b.H, roundings + 32};
    }
}

// Pair +- Pair: the high parts added exactly, (s, t) = ha +- hb with
// |t| <= u |ha +- hb| <= u (Ha Pa + Hb Pb), the low parts added rounded:
// w = fl(la +- lb), |w - (la +- lb)| <= u^2 (La Pa + Lb Pb), |w| <= (1 + u) u (La Pa + Lb Pb),
// and l = fl(t + w), which rounds by u (|t| + |w|). The operands' errors add, so
//   |y - x| <= u^2 (sum over the operands of (E + L + H + (1 + u) L) P_operand):
//   E = max over the operands of E + H + (2 + u) L,
//   L = (1 + u) max(Ha + (1 + u) La, Hb + (1 + u) Lb),
//   H = (1 + u) max(Ha, Hb), from |s| <= (1 + u)(Ha Pa + Hb Pb).
template <class Products>
QORCLD_FORCE_INLINE Pair<Products> operator+(Pair<Products> a, Pair<Products> b)
{
    Pair<Products> s;
    double t;
    TwoSum(a.hi, b.hi, s.hi, t);
    s.lo = t + (a.lo + b.lo);
    return s;
}
template <class Products>
QORCLD_FORCE_INLINE Pair<Products> operator-(Pair<Products> a, Pair<Products> b)
{
    Pair<Products> s;
    double t;
    TwoDiff(a.hi, b.hi, s.hi, t);
    s.lo = t + (a.lo - b.lo);
    return s;
}
template <class Products>
constexpr PairBound<Products> operator+(PairBound<Products> a, PairBound<Products> b)
{
    constexpr double u = kUnitRoundoff;
    return {Max(a.E + a.H + (2 + u) * a.L, b.E + b.H + (2 + u) * b.L),
            (1 + u) * Max(a.H + (1 + u) * a.L, b.H + (1 + u) * b.L), (1 + u) * Max(a.H, b.H),
            a.roundings + b.roundings + 20};
}
template <class Products>
constexpr PairBound<Products> operator-(PairBound<Products> a, PairBound<Products> b)
{
    return a + b;
}

} // namespace qorcld

#endif
