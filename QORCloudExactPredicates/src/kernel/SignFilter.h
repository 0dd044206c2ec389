// The certified filter of the sign-only predicates: after stage A, the
// determinant of the exact coordinate differences in double-double
// arithmetic, with an error bound derived at compile time from the very
// expression evaluated. Internal to the library; never installed.
#ifndef QORCLD_SIGN_FILTER_H
#define QORCLD_SIGN_FILTER_H

#include <array>
#include <cstddef>

#include "kernel/PairArithmetic.h"
#include "kernel/Predicates.h"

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
    static QORCLD_FORCE_INLINE PlainDeterminant<ScalarLane> StageA(const double* const* p)
    {
        return Orient2DPredicate::StageA<ScalarLane>(p[0], p[1], p[2]);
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
    static QORCLD_FORCE_INLINE PlainDeterminant<ScalarLane> StageA(const double* const* p)
    {
        return Orient3DPredicate::StageA<ScalarLane>(p[0], p[1], p[2], p[3]);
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
    static QORCLD_FORCE_INLINE PlainDeterminant<ScalarLane> StageA(const double* const* p)
    {
        return InCirclePredicate::StageA<ScalarLane>(p[0], p[1], p[2], p[3]);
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
    static QORCLD_FORCE_INLINE PlainDeterminant<ScalarLane> StageA(const double* const* p)
    {
        return InSpherePredicate::StageA<ScalarLane>(p[0], p[1], p[2], p[3], p[4]);
    }
};

// ---------------------------------------------------------------------------
// The number of a predicate's leaves.
template <class Predicate>
constexpr int LeafCount = (Predicate::kPoints - 1) * Predicate::kDimension;

// The constants of one predicate's filter, from its expression evaluated on
// bounds and on reaches.
template <class Predicate, class Products>
struct FilterConstants {
    static constexpr int kLeaves = LeafCount<Predicate>;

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
    static_assert(kPairs.roundings + kDegree + kStageARoundings + 3 <= 4096
                      && kExactLeaves.roundings + kDegree + kStageARoundings + 3 <= 4096,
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

// The leaves of a call: the differences of every coordinate of every point
// but the last to the last point's, in the predicate's leaf order, as
// difference pairs (rounded value, exact tail).
template <class Predicate, class Products>
using DifferencePairs = std::array<Pair<Products>, LeafCount<Predicate>>;

// Fills d; returns whether every tail is zero (never when a difference is NaN
// or infinite: its tail is NaN). The pairs are exact where no difference
// overflows.
template <class Predicate, class Products>
QORCLD_FORCE_INLINE bool Differences(const double* const* points,
                                     DifferencePairs<Predicate, Products>& d)
{
    constexpr int last = Predicate::kPoints - 1;
    bool tailsZero = true;
    for (int i = 0; i < last; ++i)
        for (int k = 0; k < Predicate::kDimension; ++k) {
            Pair<Products>& leaf = d[i * Predicate::kDimension + k];
            leaf = DifferencePair<Products>(points[i][k], points[last][k]);
            tailsZero &= leaf.lo == 0.0;
        }
    return tailsZero;
}

// The root pair of the determinant with every leaf exact, the rounded values
// of d (every tail zero), bounded by kExactLeaves; Predicate::Determinant(d),
// bounded by kPairs, is the general form. Precondition for both: the
// coordinates pass the range check (PlacementOf runs them in place, shift 0).
template <class Predicate, class Products>
QORCLD_FORCE_INLINE Pair<Products> RootOfExactLeaves(const DifferencePairs<Predicate, Products>& d)
{
    std::array<Exact<Products>, LeafCount<Predicate>> leaves;
    for (std::size_t i = 0; i < leaves.size(); ++i) leaves[i] = {d[i].hi};
    return Predicate::Determinant(leaves);
}

// The filter's double-double stage on the points, with stage A's permanent P^
// on them: the sign, or kUndecided. The sign is exact where the range check
// runs the coordinates in place (PlacementOf, shift 0); elsewhere only its
// kUndecided means something. Every operation here is a rounded +, - or *
// (fused or not), and nothing traps, whatever the doubles.
template <class Predicate, class Products>
int DoubleDoubleSign(const double* const* points, double permanent)
{
    using Constants = FilterConstants<Predicate, Products>;
    // P^ = 0 with no product underflowing: every monomial of the permanent has
    // a zero difference among its factors, so the permanent and with it the
    // determinant are exactly zero.
    if (permanent == 0.0) return 0;
    DifferencePairs<Predicate, Products> d;
    if (Differences<Predicate>(points, d))
        return SignOfRoot(RootOfExactLeaves<Predicate>(d), Constants::kExactLeavesBound, permanent);
    return SignOfRoot(Predicate::Determinant(d), Constants::kPairsBound, permanent);
}

// DoubleDoubleSign of the four predicates for one way of forming products,
// indexed by the descriptions' kIndex.
using DoubleDoubleSignFunction = int (*)(const double* const* points, double permanent);
using DoubleDoubleSignTable = std::array<DoubleDoubleSignFunction, 4>;

template <class Products>
constexpr DoubleDoubleSignTable DoubleDoubleSignTableFor()
{
    return {DoubleDoubleSign<Orient2DFilter, Products>, DoubleDoubleSign<Orient3DFilter, Products>,
            DoubleDoubleSign<InCircleFilter, Products>, DoubleDoubleSign<InSphereFilter, Products>};
}

#if defined(QORCLD_SIGN_FILTER_FMA)
extern const DoubleDoubleSignTable kFusedDoubleDoubleSigns; // SignFilterFma.cpp
#endif

// The table of this build and processor: fused multiply-adds where the build
// holds them and the processor runs them, else Dekker's products; chosen once.
const DoubleDoubleSignTable& ChosenDoubleDoubleSigns();

// Where the filter's double-double stage gives exact signs for a call
// (SignFilter.cpp derives the range): on the coordinates as they are (answer
// kRuns, shift 0), on the coordinates times 2^shift (kRuns), or nowhere
// (kUndecided: coordinates spanning more magnitudes than the stage's
// operations hold). Precondition: the coordinates are finite.
constexpr int kRuns = 3;
struct Placement {
    int answer;
    int shift;
};
template <class Predicate>
Placement PlacementOf(const double* const (&points)[Predicate::kPoints]);

// The filter of Predicate: -1, 0 or +1, the exact sign of its determinant (the
// same determinant and conventions as the double-returning call), or
// kUndecided. det and permanent are stage A's on the same points (passed
// apart: a caller that keeps them in one struct on stage A's path invites the
// compiler to pack them into one vector register); signs, the double-double
// stages to run, defaults to ChosenDoubleDoubleSigns(). Any doubles may be
// given.
template <class Predicate>
int FilterSign(const double* const (&points)[Predicate::kPoints], double det, double permanent,
               const DoubleDoubleSignTable* signs = nullptr);

// Defined for the four predicates in SignFilter.cpp.
#define QORCLD_SIGN_FILTER_INSTANCES(prefix, Predicate)                                         \
    prefix Placement PlacementOf<Predicate>(const double* const (&)[Predicate::kPoints]);      \
    prefix int FilterSign<Predicate>(const double* const (&)[Predicate::kPoints], double,      \
                                     double, const DoubleDoubleSignTable*);
QORCLD_SIGN_FILTER_INSTANCES(extern template, Orient2DFilter)
QORCLD_SIGN_FILTER_INSTANCES(extern template, Orient3DFilter)
QORCLD_SIGN_FILTER_INSTANCES(extern template, InCircleFilter)
QORCLD_SIGN_FILTER_INSTANCES(extern template, InSphereFilter)

} // namespace qorcld

#endif
