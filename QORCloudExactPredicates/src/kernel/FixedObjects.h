// The batch sign forms' fixed line, plane, circle and sphere: the determinant
// rewritten with the first fixed point as origin, so that what depends on the
// fixed points alone is formed once per call. Internal; never installed.
#ifndef QORCLD_FIXED_OBJECTS_H
#define QORCLD_FIXED_OBJECTS_H

#include <array>
#include <type_traits>

#include "kernel/PairArithmetic.h"
#include "kernel/Predicates.h"
#include "kernel/RoundedBounds.h"
#include "kernel/SignFilter.h"
#include "kernel/SignStageA.h"

namespace qorcld {

// The determinant of P against fixed points a, b, ... as a function of the
// last point: with a as origin, a polynomial in X = last - a whose
// coefficients depend on the fixed differences B = b - a, ... only. Each
// predicate's specialisation gives kCoefficients; Coefficients(d), on the
// fixed leaves d (x of b, c, ... to a, then y, then z), returns them in an
// std::array;
// Determinant(w, x), on coefficients w and X, P's determinant exactly (same
// sign conventions), written once for every domain as the descriptions are;
// and UnderflowWeight, from the coefficients' computed permanents, the first
// stage's weight W (FixedObjectConstants).
template <class P>
struct FixedObject;

// The orientation's rows a - c, b - c are -X, B - X; adding the first to the
// second leaves -X, B, whose determinant is Bx X2 - By X1.
template <>
struct FixedObject<Orient2DPredicate> {
    static constexpr int kCoefficients = 2;

    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Coefficients(const Leaves& d)
    {
        return std::array<std::decay_t<decltype(d[0])>, 2>{d[0], d[1]};
    }

    template <class Coefficients, class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Coefficients& b, const Leaves& x)
    {
        return b[0] * x[1] - b[1] * x[0];
    }

    // Underflow in the first stage: only its two products round absolutely
    // (by at most 2^-1075 each), and nothing multiplies them again.
    static double UnderflowWeight(const double*) { return 1; }
};

// The orientation's rows a - d, b - d, c - d are -X, B - X, C - X; adding the
// first to the others leaves -X, B, C, whose determinant is -X . (B x C) =
// X . N with N = C x B, the plane's normal.
template <>
struct FixedObject<Orient3DPredicate> {
    static constexpr int kCoefficients = 3;

    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Coefficients(const Leaves& d)
    {
        const auto &bx = d[0], &cx = d[1], &by = d[2], &cy = d[3], &bz = d[4], &cz = d[5];
        using T = decltype(cy * bz - cz * by);
        return std::array<T, 3>{cy * bz - cz * by, cz * bx - cx * bz, cx * by - cy * bx};
    }

    template <class Coefficients, class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Coefficients& n, const Leaves& x)
    {
        return (n[0] * x[0] + n[1] * x[1]) + n[2] * x[2];
    }

    // Underflow in the first stage: only its three products round absolutely
    // (by at most 2^-1075 each), and nothing multiplies them again.
    static double UnderflowWeight(const double*) { return 1; }
};

// The in-sphere determinant is translation invariant; as the 5 x 5 determinant
// of the rows (p, |p|^2, 1), moved to a it is the 4 x 4 determinant of the
// rows (B, |B|^2), (C, |C|^2), (D, |D|^2), (X, |X|^2). Expanded along its last
// row: W |X|^2 - M1 X1 + M2 X2 - M3 X3, with W = det(B; C; D) and Mj the minor
// of the lifted rows without column j.
template <>
struct FixedObject<InSpherePredicate> {
    static constexpr int kCoefficients = 4;

    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Coefficients(const Leaves& d)
    {
        const auto &bx = d[0], &cx = d[1], &dx = d[2], &by = d[3], &cy = d[4], &dy = d[5];
        const auto &bz = d[6], &cz = d[7], &dz = d[8];
        // The 2 x 2 minors of the pairs of rows bc, bd, cd on the columns xy, xz, yz.
        const auto bcxy = bx * cy - cx * by, bdxy = bx * dy - dx * by, cdxy = cx * dy - dx * cy;
        const auto bcxz = bx * cz - cx * bz, bdxz = bx * dz - dx * bz, cdxz = cx * dz - dx * cz;
        const auto bcyz = by * cz - cy * bz, bdyz = by * dz - dy * bz, cdyz = cy * dz - dy * cz;
        const auto bl = Lift(bx, by, bz), cl = Lift(cx, cy, cz), dl = Lift(dx, dy, dz);
        using T = decltype(bcxy);
        return std::array<T, 4>{
            (bz * cdxy - cz * bdxy) + dz * bcxy, (bl * cdyz - cl * bdyz) + dl * bcyz,
            (bl * cdxz - cl * bdxz) + dl * bcxz, (bl * cdxy - cl * bdxy) + dl * bcxy};
    }

    template <class Coefficients, class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Coefficients& w, const Leaves& x)
    {
        return (w[0] * Lift(x[0], x[1], x[2]) + w[2] * x[1]) - (w[1] * x[0] + w[3] * x[2]);
    }

    // Underflow in the first stage: the three squares round absolutely by at
    // most 2^-1075 each and meet W's high part h in det, its permanent
    // W^ >= |h| in P^; the four products of the root meet nothing. In all at
    // most 2^-1075 (1 + u)^4 (3 W^ + 4) < 2^-1072 (1 + W^).
    static double UnderflowWeight(const double* permanents) { return 1 + permanents[0]; }
};

// In the plane, the 4 x 4 determinant of the rows (p, |p|^2, 1) moved to a is
// minus the 3 x 3 one of the rows (B, |B|^2), (C, |C|^2), (X, |X|^2) (a's 1
// sits in column 4 of row 1). Expanded along its last row:
// X2 (Bx Lc - Cx Lb) - X1 (By Lc - Cy Lb) - |X|^2 (Bx Cy - Cx By).
template <>
struct FixedObject<InCirclePredicate> {
    static constexpr int kCoefficients = 3;

    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Coefficients(const Leaves& d)
    {
        const auto &bx = d[0], &cx = d[1], &by = d[2], &cy = d[3];
        const auto bl = bx * bx + by * by, cl = cx * cx + cy * cy;
        using T = decltype(bl);
        return std::array<T, 3>{bx * cy - cx * by, bx * cl - cx * bl, by * cl - cy * bl};
    }

    template <class Coefficients, class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Coefficients& w, const Leaves& x)
    {
        return w[1] * x[1] - (w[2] * x[0] + w[0] * (x[0] * x[0] + x[1] * x[1]));
    }

    // Underflow in the first stage: the two squares round absolutely by at
    // most 2^-1075 each and meet the first coefficient's high part h in det,
    // its permanent w^ >= |h| in P^; the three products of the root meet
    // nothing: at most 2^-1075 (1 + u)^3 (2 w^ + 3) < 2^-1072 (1 + w^).
    static double UnderflowWeight(const double* permanents) { return 1 + permanents[0]; }
};

template <class P>
constexpr int kFixedLeafCount = (P::kPoints - 2) * P::kDimension;

// The permanent's domain: the expressions on magnitudes, + for both + and -,
// each operation rounded to nearest on nonnegative values. On Lanes (the
// scalar lane or a vector path's), so that each object's instantiations are
// its own.
template <class Lanes>
struct PermanentTerm {
    typename Lanes::Vector value;
};
template <class Lanes>
QORCLD_FORCE_INLINE PermanentTerm<Lanes> operator+(PermanentTerm<Lanes> a, PermanentTerm<Lanes> b)
{
    return {a.value + b.value};
}
template <class Lanes>
QORCLD_FORCE_INLINE PermanentTerm<Lanes> operator-(PermanentTerm<Lanes> a, PermanentTerm<Lanes> b)
{
    return {a.value + b.value};
}
template <class Lanes>
QORCLD_FORCE_INLINE PermanentTerm<Lanes> operator*(PermanentTerm<Lanes> a, PermanentTerm<Lanes> b)
{
    return {a.value * b.value};
}

// The bounds of both stages against a fixed object, from its expressions.
// Every node v has, as in PairArithmetic.h and RoundedBounds.h, an exact value
// x, a permanent P (the expression, coefficients included, on the exact
// differences' magnitudes) and a computed value. The computed permanent P^ is
// the same expression on the rounded differences' magnitudes (PermanentTerm), in
// fewer than kPermanentRoundings roundings, so P <= (1 + u)^(g + 100) P^ as for
// the filter. The coefficients are computed once in pairs from the difference
// pairs of the fixed points (kCoefficientBounds).
//  - The filter evaluates Determinant on those pairs and X's difference pairs,
//    with Dekker's or fused products: its root obeys FixedObjectFilterBound's
//    kRoot, and |r| > kBound P^ proves the sign of r (SignFilter.h, the test
//    and its constants).
//  - The first stage evaluates Determinant in plain doubles on the
//    coefficients' high parts h and X's rounded values. A coefficient's pair
//    bound {E, L, H} gives |h - x| <= |l| + |h + l - x| <= (L + E u) u P and
//    |h| <= H P: a rounded leaf {L + E u, H} (two more roundings), from which
//    the rules of RoundedBounds.h give kFirstStageBound.
// Range: the rules hold where no operation overflows and none underflows.
// For the coefficients and the filter, the filter's range check in place
// (FilterRange<P>) guarantees it for every point of the call: the expression
// has P's degree, at most 2^7 monomials at every node and parts at most 2 P
// (asserted below), and is formed by the same operations, which is all that
// check's proof uses. The first stage takes any point, as stage A does
// (SignStageA.h), once the coefficients are formed in range:
//  - Underflow. Only its products can round absolutely (sums and differences
//    landing below 2^-1022 are exact); each description derives a weight W
//    from the coefficients such that those errors add up to at most 2^-1072 W
//    in det and in P^, far below the allowance 2^-1000 W (kUnderflowAllowance),
//    which also covers what they take from fl(C P^) and its own rounding.
//  - Overflow. Each coefficient's computed permanent is taken at least as
//    large as its high part (which only makes P^ larger). det and P^ apply the
//    same operations to the same rounded differences, P^ on magnitudes, so by
//    induction (rounding is monotone; |a +- b| <= |a| + |b|) every value det
//    forms is at most the matching value of P^ in magnitude: where P^ is
//    finite, nothing in det overflows. An infinite or NaN P^ (non-finite
//    coordinates among them) fails the test.
template <class P>
struct FixedObjectConstants {
    using Object = FixedObject<P>;
    static constexpr int kCount = Object::kCoefficients;
    static constexpr auto kCoefficientBounds =
        Object::Coefficients(Uniform<PairBound<SplitProducts>, kFixedLeafCount<P>>(
            DifferencePairBound<SplitProducts>()));

    static constexpr std::array<RoundedBound, kCount> RoundedCoefficients()
    {
        std::array<RoundedBound, kCount> rounded{};
        for (int i = 0; i < kCount; ++i) {
            const PairBound<SplitProducts>& pair = kCoefficientBounds[i];
            rounded[i] = {pair.L + pair.E * kUnitRoundoff, pair.H, 0, pair.roundings + 2};
        }
        return rounded;
    }
    static constexpr RoundedBound kFirstRoot = Object::Determinant(
        RoundedCoefficients(), Uniform<RoundedBound, P::kDimension>(RoundedDifferenceBound()));

    static constexpr Reach kReach =
        Object::Determinant(Object::Coefficients(Uniform<Reach, kFixedLeafCount<P>>(LeafReach())),
                            Uniform<Reach, P::kDimension>(LeafReach()));
    static_assert(kReach.degree == FilterRange<P>::kDegree, "the degree of P's determinant");
    static_assert(kReach.mostMonomials <= 128, "monomials <= 2^7 at every node");
    static_assert(SafetyCovers(kFirstRoot.roundings, kReach.degree),
                  "the safety factor covers the roundings of the bound");

    static constexpr double kFirstStageBound = SignTestConstant(kFirstRoot);
};

// The filter's root with products formed as Products; the coefficients, formed
// once, are Dekker's either way.
template <class P, class Products>
struct FixedObjectFilterBound {
    using Constants = FixedObjectConstants<P>;
    static constexpr std::array<PairBound<Products>, Constants::kCount> Coefficients()
    {
        std::array<PairBound<Products>, Constants::kCount> same{};
        for (int i = 0; i < Constants::kCount; ++i) {
            const PairBound<SplitProducts>& c = Constants::kCoefficientBounds[i];
            same[i] = {c.E, c.L, c.H, c.roundings};
        }
        return same;
    }
    static constexpr PairBound<Products> kRoot = FixedObject<P>::Determinant(
        Coefficients(),
        Uniform<PairBound<Products>, P::kDimension>(DifferencePairBound<Products>()));
    static_assert(kRoot.H <= 2, "each node's parts are at most 2 P");
    static_assert(SafetyCovers(kRoot.roundings, Constants::kReach.degree),
                  "the safety factor covers the roundings of the bound");
    static constexpr double kBound = kRoot.E * kUnitRoundoff * kUnitRoundoff * kBoundSafety;
};

// Whether a coordinate may enter the filter against a fixed object: below
// FilterRange<P>::kBelow in magnitude, and zero or at least kAtLeast (so a
// multiple of the grid the range check needs). False for NaN and infinities.
template <class P>
QORCLD_FORCE_INLINE bool InFilterRange(double x)
{
    const double magnitude = Absolute(x);
    return magnitude < FilterRange<P>::kBelow
        && (magnitude >= FilterRange<P>::kAtLeast || magnitude == 0.0);
}

// The filter against a fixed object, for one way of forming products: given
// the coefficients' pairs (hi[i], lo[i]), the origin, the last point and the
// first stage's P^: the sign, or kUndecided (also where a coordinate of the
// last point is beyond the filter's range). P^ = 0 with nothing underflowing
// means every monomial of the permanent has a zero difference among its
// factors: the determinant is zero.
template <class P, class Products>
int FixedObjectFilterSign(const double* hi, const double* lo, const double* origin,
                          const double* last, double permanent)
{
    for (int k = 0; k < P::kDimension; ++k)
        if (!InFilterRange<P>(last[k])) return kUndecided;
    if (permanent == 0.0) return 0;
    Pair<Products> coefficients[FixedObject<P>::kCoefficients];
    for (int i = 0; i < FixedObject<P>::kCoefficients; ++i) coefficients[i] = {hi[i], lo[i]};
    Pair<Products> x[P::kDimension];
    for (int k = 0; k < P::kDimension; ++k) TwoDiff(last[k], origin[k], x[k].hi, x[k].lo);
    return SignOfRoot(FixedObject<P>::Determinant(coefficients, x),
                      FixedObjectFilterBound<P, Products>::kBound, permanent);
}

using FixedObjectFilter = int (*)(const double* hi, const double* lo, const double* origin,
                                  const double* last, double permanent);

// The filters of every predicate, in the order of the list.
struct FixedObjectFilters {
    FixedObjectFilter filter[Predicates::kCount];
};

template <class Products, class... P>
constexpr FixedObjectFilters MakeFixedObjectFilters(PredicateList<P...>)
{
    return {{&FixedObjectFilterSign<P, Products>...}};
}

#if defined(QORCLD_SIGN_FILTER_FMA)
extern const FixedObjectFilters kFusedFixedObjectFilters; // SignFilterFma.cpp
#endif

// What a batch sign call computes once about its fixed points.
template <class P>
struct PreparedObject {
    // Every fixed coordinate in the filter's range: otherwise nothing below
    // was formed, and the call takes the stages of single calls.
    bool inRange;
    double origin[P::kDimension];
    // The coefficients as pairs, and their permanents on the rounded
    // differences, each at least its high part's magnitude.
    double hi[FixedObject<P>::kCoefficients];
    double lo[FixedObject<P>::kCoefficients];
    double magnitude[FixedObject<P>::kCoefficients];
    // The first stage's underflow allowance, kUnderflowAllowance W.
    double allowance;
    // The filter of this processor: fused products where it runs them.
    FixedObjectFilter filter;
};

// FixedObjects.cpp.
template <class P>
PreparedObject<P> PrepareObject(const double* const* fixed);

// The single sign call of P on the fixed points and last, out of line, for
// the points the filter leaves.
template <class P>
int SingleSignAgainst(const double* const* fixed, const double* last);

} // namespace qorcld

#endif
