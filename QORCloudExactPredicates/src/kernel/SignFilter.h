// The certified filter of the sign-only predicates: after stage A, the
// determinant of the exact coordinate differences in double-double
// arithmetic, with an error bound derived at compile time from the very
// expression evaluated. Internal to the library; never installed.
#ifndef QORCLD_SIGN_FILTER_H
#define QORCLD_SIGN_FILTER_H

#include <array>
#include <cstddef>

#include "kernel/PairArithmetic.h"
#include "kernel/StageA.h"

namespace qorcld {

// What a filter answers when its bound cannot prove the sign: the caller
// then runs an exact evaluation. The other answers are -1, 0 and +1, the
// exact sign of the determinant.
constexpr int kUndecided = 2;

// ---------------------------------------------------------------------------
// Reach: the third domain of the expressions, for the range constants. For
// each node: its permanent on unit inputs (the number of its monomials), its
// degree, the largest of those numbers over the node and its operands, and
// the lattice bits: the largest b such that monomials * 2^(degree b) <= 2^53
// at the node and at every operand. When every input is an integer multiple
// of q with magnitude below 2^b q, each node is a multiple of q^degree of
// magnitude at most its permanent, below monomials (2^b q)^degree <= 2^53
// q^degree: a double, so the plain evaluation of the expression is exact.
struct Reach {
    double monomials;
    int degree;
    double mostMonomials;
    int latticeBits;
};

constexpr int LatticeBits(double monomials, int degree)
{
    int bits = 53;
    double reach = monomials;
    for (int i = 0; i < degree * bits; ++i) reach *= 2;
    while (reach > 0x1p53) {
        --bits;
        reach = monomials;
        for (int i = 0; i < degree * bits; ++i) reach *= 2;
    }
    return bits;
}

constexpr Reach LeafReach() { return {1, 1, 1, 53}; }

constexpr Reach Combine(Reach a, Reach b, double monomials, int degree)
{
    const int operands = a.latticeBits < b.latticeBits ? a.latticeBits : b.latticeBits;
    const int own = LatticeBits(monomials, degree);
    return {monomials, degree, Max(monomials, Max(a.mostMonomials, b.mostMonomials)),
            own < operands ? own : operands};
}

constexpr Reach operator*(Reach a, Reach b)
{
    return Combine(a, b, a.monomials * b.monomials, a.degree + b.degree);
}
// Sums of terms of different degrees would make no determinant: -1 flags one.
constexpr Reach operator+(Reach a, Reach b)
{
    return Combine(a, b, a.monomials + b.monomials, a.degree == b.degree ? a.degree : -1);
}
constexpr Reach operator-(Reach a, Reach b) { return a + b; }

// ---------------------------------------------------------------------------
// The predicates. Each description gives its points, the leaves of its
// determinant (the differences of every coordinate of every point but the
// last to the last point's, point after point), the determinant written once
// over any of the domains (Exact and Pair values, their bounds, Reach), in
// the order and grouping of stage A, whose permanent is therefore the
// permanent of the same expression, and stage A itself.

struct Orient2DFilter {
    static constexpr int kIndex = 0;
    static constexpr int kPoints = 3, kDimension = 2;
    // d: a - c, b - c.
    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Leaves& d)
    {
        return d[0] * d[3] - d[1] * d[2];
    }
    static PlainDeterminant<ScalarLane> StageA(const double* const* p)
    {
        return Orient2DStageA<ScalarLane>(p[0], p[1], p[2]);
    }
};

struct Orient3DFilter {
    static constexpr int kIndex = 1;
    static constexpr int kPoints = 4, kDimension = 3;
    // d: a - d, b - d, c - d.
    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Leaves& d)
    {
        const auto &adx = d[0], &ady = d[1], &adz = d[2], &bdx = d[3], &bdy = d[4], &bdz = d[5];
        const auto &cdx = d[6], &cdy = d[7], &cdz = d[8];
        return ((bdx * cdy - cdx * bdy) * adz + (cdx * ady - adx * cdy) * bdz)
               + (adx * bdy - bdx * ady) * cdz;
    }
    static PlainDeterminant<ScalarLane> StageA(const double* const* p)
    {
        return Orient3DStageA<ScalarLane>(p[0], p[1], p[2], p[3]);
    }
};

struct InCircleFilter {
    static constexpr int kIndex = 2;
    static constexpr int kPoints = 4, kDimension = 2;
    // d: a - d, b - d, c - d.
    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Leaves& d)
    {
        const auto &adx = d[0], &ady = d[1], &bdx = d[2], &bdy = d[3], &cdx = d[4], &cdy = d[5];
        const auto alift = adx * adx + ady * ady;
        const auto blift = bdx * bdx + bdy * bdy;
        const auto clift = cdx * cdx + cdy * cdy;
        return ((bdx * cdy - cdx * bdy) * alift + (cdx * ady - adx * cdy) * blift)
               + (adx * bdy - bdx * ady) * clift;
    }
    static PlainDeterminant<ScalarLane> StageA(const double* const* p)
    {
        return InCircleStageA<ScalarLane>(p[0], p[1], p[2], p[3]);
    }
};

struct InSphereFilter {
    static constexpr int kIndex = 3;
    static constexpr int kPoints = 5, kDimension = 3;
    // d: a - e, b - e, c - e, d - e.
    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Leaves& d)
    {
        const auto &aex = d[0], &aey = d[1], &aez = d[2], &bex = d[3], &bey = d[4], &bez = d[5];
        const auto &cex = d[6], &cey = d[7], &cez = d[8], &dex = d[9], &dey = d[10], &dez = d[11];
        const auto ab = aex * bey - bex * aey, bc = bex * cey - cex * bey;
        const auto cd = cex * dey - dex * cey, da = dex * aey - aex * dey;
        const auto ac = aex * cey - cex * aey, bd = bex * dey - dex * bey;
        const auto abc = (aez * bc - bez * ac) + cez * ab;
        const auto bcd = (bez * cd - cez * bd) + dez * bc;
        const auto cda = (cez * da + dez * ac) + aez * cd;
        const auto dab = (dez * ab + aez * bd) + bez * da;
        const auto alift = (aex * aex + aey * aey) + aez * aez;
        const auto blift = (bex * bex + bey * bey) + bez * bez;
        const auto clift = (cex * cex + cey * cey) + cez * cez;
        const auto dlift = (dex * dex + dey * dey) + dez * dez;
        return (dlift * abc - clift * dab) + (blift * cda - alift * bcd);
    }
    static PlainDeterminant<ScalarLane> StageA(const double* const* p)
    {
        return InSphereStageA<ScalarLane>(p[0], p[1], p[2], p[3], p[4]);
    }
};

// ---------------------------------------------------------------------------
// The constants of one predicate's filter, from its expression evaluated on
// bounds and on reaches.
template <class Predicate, class Products>
struct FilterConstants {
    static constexpr int kLeaves = (Predicate::kPoints - 1) * Predicate::kDimension;

    template <class T>
    static constexpr std::array<T, kLeaves> Leaves(T leaf)
    {
        std::array<T, kLeaves> leaves{};
        for (int i = 0; i < kLeaves; ++i) leaves[i] = leaf;
        return leaves;
    }

    // The root's bounds with every leaf a difference pair (the general form)
    // and with every leaf exact (every tail zero).
    static constexpr PairBound<Products> kPairs =
        Predicate::Determinant(Leaves(DifferencePairBound<Products>()));
    static constexpr PairBound<Products> kExactLeaves =
        Predicate::Determinant(Leaves(ExactBound<Products>()));
    static constexpr Reach kReach = Predicate::Determinant(Leaves(LeafReach()));
    static constexpr int kDegree = kReach.degree;
    static_assert(kDegree > 0, "a determinant is homogeneous in its leaves");

    // The test. With r = fl(h + l) at the root, |r| > (1 + u) E u^2 P implies
    // |h + l| >= |r| / (1 + u) > E u^2 P >= |h + l - x|: x is not zero and has
    // the sign of h + l, which is the sign of r. The caller knows P only as
    // stage A's P^, formed from the rounded differences d^ with K < 100 rounded
    // operations on nonnegative values: each exact difference is at most
    // (1 + u)|d^| (round to nearest: |fl(z) - z| <= u |fl(z)|), each rounded
    // operation loses at most a factor 1 + u likewise, and the permanent is
    // homogeneous of degree g, so P <= (1 + u)^(g + K) P^. The bound C P^ is
    // rounded once (|fl(C P^)| >= (1 - u) C P^, C P^ >= 2^-1022 by the range
    // check), and E was computed with at most n roundings, each computed
    // quantity at least (1 - u)^n times its exact value. So C = E u^2 (1 + 2^-40),
    // itself rounded once, is enough when
    //     (1 + 2^-40)(1 - u)^(n + 2) >= (1 + u)^(g + K + 1),
    // which holds when n + g + K + 3 <= 4096 (both sides are then within 2^-41 of 1).
    static constexpr int kStageARoundings = 100;
    static constexpr double kSafety = 1 + 0x1p-40;
    static_assert(kPairs.roundings + kDegree + kStageARoundings + 3 <= 4096,
                  "the safety factor covers the roundings of the bound");
    static_assert(kPairs.E >= 1 && kExactLeaves.E >= 1, "C P^ >= u^2 P^ keeps the test normal");
    static constexpr double kPairsBound =
        kPairs.E * kUnitRoundoff * kUnitRoundoff * kSafety;
    static constexpr double kExactLeavesBound =
        kExactLeaves.E * kUnitRoundoff * kUnitRoundoff * kSafety;
};

// The sign of the determinant from its root pair, or kUndecided: r is
// compared with bound * permanent as the derivation above says.
template <class Products>
QORCLD_FORCE_INLINE int SignOfRoot(Pair<Products> root, double bound, double permanent)
{
    const double r = root.hi + root.lo;
    const double error = bound * permanent;
    return r > error ? 1 : (-r > error ? -1 : kUndecided);
}

// The differences of every coordinate of every point but the last to the
// last point's, in the predicate's leaf order: hi their rounded values, lo
// their exact tails. Returns whether every tail is zero. Precondition: no
// difference overflows.
template <class Predicate>
QORCLD_FORCE_INLINE bool Differences(const double* const* points, double* hi, double* lo)
{
    constexpr int last = Predicate::kPoints - 1;
    bool tailsZero = true;
    for (int i = 0; i < last; ++i)
        for (int k = 0; k < Predicate::kDimension; ++k) {
            const int leaf = i * Predicate::kDimension + k;
            TwoDiff(points[i][k], points[last][k], hi[leaf], lo[leaf]);
            tailsZero &= lo[leaf] == 0.0;
        }
    return tailsZero;
}

// The root pair of the determinant on difference pairs (hi, lo) (the general
// form, bounded by kPairs) and on exact leaves hi (every tail zero, bounded by
// kExactLeaves). Precondition: the coordinates the differences come from pass
// the range check (PlacementOf runs them in place).
template <class Predicate, class Products>
QORCLD_FORCE_INLINE Pair<Products> RootOfPairs(const double* hi, const double* lo)
{
    std::array<Pair<Products>, FilterConstants<Predicate, Products>::kLeaves> leaves;
    for (std::size_t i = 0; i < leaves.size(); ++i) leaves[i] = {hi[i], lo[i]};
    return Predicate::Determinant(leaves);
}
template <class Predicate, class Products>
QORCLD_FORCE_INLINE Pair<Products> RootOfExactLeaves(const double* hi)
{
    std::array<Exact<Products>, FilterConstants<Predicate, Products>::kLeaves> leaves;
    for (std::size_t i = 0; i < leaves.size(); ++i) leaves[i] = {hi[i]};
    return Predicate::Determinant(leaves);
}

// The filter's double-double stage, with stage A's permanent, on difference
// pairs, or on exact leaves when tailsZero: the sign, or kUndecided.
template <class Predicate, class Products>
int PairsSign(const double* hi, const double* lo, bool tailsZero, double permanent)
{
    using Constants = FilterConstants<Predicate, Products>;
    if (tailsZero)
        return SignOfRoot(RootOfExactLeaves<Predicate, Products>(hi), Constants::kExactLeavesBound,
                          permanent);
    return SignOfRoot(RootOfPairs<Predicate, Products>(hi, lo), Constants::kPairsBound, permanent);
}

// The double-double stages of the four predicates for one way of forming
// products, indexed by the descriptions' kIndex.
using PairsSignFunction = int (*)(const double* hi, const double* lo, bool tailsZero,
                                  double permanent);
using PairsSignTable = std::array<PairsSignFunction, 4>;

template <class Products>
constexpr PairsSignTable PairsSignTableFor()
{
    return {PairsSign<Orient2DFilter, Products>, PairsSign<Orient3DFilter, Products>,
            PairsSign<InCircleFilter, Products>, PairsSign<InSphereFilter, Products>};
}

#if defined(QORCLD_SIGN_FILTER_FMA)
extern const PairsSignTable kFusedPairsSigns; // SignFilterFma.cpp
#endif

// The table of this build and processor: fused multiply-adds where the build
// holds them and the processor runs them, else Dekker's products; chosen once.
const PairsSignTable& ChosenPairsSigns();

// Where the filter runs a call (SignFilter.cpp derives the range): on the
// coordinates as they are (runs, shift 0), on the coordinates times 2^shift, or
// not at all, its answer then known: 0 when every coordinate is zero,
// kUndecided for a non-finite coordinate or coordinates spanning more
// magnitudes than its operations hold.
struct Placement {
    bool runs;
    int shift;
    int answer;
};
template <class Predicate>
Placement PlacementOf(const double* const (&points)[Predicate::kPoints]);

// The filter of Predicate: -1, 0 or +1, the exact sign of its determinant (the
// same determinant and conventions as the double-returning call), or
// kUndecided. plain is stage A's result on the same points; pairsSigns, the
// double-double stages to run, defaults to ChosenPairsSigns(). Any doubles may
// be given.
template <class Predicate>
int FilterSign(const double* const (&points)[Predicate::kPoints], PlainDeterminant<ScalarLane> plain,
               const PairsSignTable* pairsSigns = nullptr);

// Defined for the four predicates in SignFilter.cpp.
extern template Placement PlacementOf<Orient2DFilter>(const double* const (&)[3]);
extern template Placement PlacementOf<Orient3DFilter>(const double* const (&)[4]);
extern template Placement PlacementOf<InCircleFilter>(const double* const (&)[4]);
extern template Placement PlacementOf<InSphereFilter>(const double* const (&)[5]);
extern template int FilterSign<Orient2DFilter>(const double* const (&)[3],
                                               PlainDeterminant<ScalarLane>, const PairsSignTable*);
extern template int FilterSign<Orient3DFilter>(const double* const (&)[4],
                                               PlainDeterminant<ScalarLane>, const PairsSignTable*);
extern template int FilterSign<InCircleFilter>(const double* const (&)[4],
                                               PlainDeterminant<ScalarLane>, const PairsSignTable*);
extern template int FilterSign<InSphereFilter>(const double* const (&)[5],
                                               PlainDeterminant<ScalarLane>, const PairsSignTable*);

} // namespace qorcld

#endif
