// The certified filter of the sign-only predicates: after stage A, the
// determinant of the exact coordinate differences in double-double
// arithmetic, with an error bound derived at compile time from the very
// expression evaluated (each predicate's Determinant, in its description).
// Internal to the library; never installed.
#ifndef QORCLD_SIGN_FILTER_H
#define QORCLD_SIGN_FILTER_H

#include <cmath>
#include <cstdint>

#include "kernel/CoordinateDifferences.h"
#include "kernel/PairArithmetic.h"
#include "kernel/Predicates.h"
#include "kernel/SmallLattice.h"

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

constexpr Reach LeafReach()
{
    return {1, 1, 1, 53};
}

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
constexpr Reach operator-(Reach a, Reach b)
{
    return a + b;
}

// ---------------------------------------------------------------------------
// The constants of one predicate's filter, from its determinant evaluated on
// bounds and on reaches.
template <class P, class Products>
struct FilterConstants {
    // The root's bounds with every leaf a difference pair (the general form)
    // and with every leaf exact (every tail zero).
    static constexpr PairBound<Products> kPairs =
        OnUniformLeaves<P>(DifferencePairBound<Products>());
    static constexpr PairBound<Products> kExactLeaves = OnUniformLeaves<P>(ExactBound<Products>());
    static constexpr Reach kReach = OnUniformLeaves<P>(LeafReach());
    static constexpr int kDegree = kReach.degree;
    static_assert(kDegree > 0, "a determinant is homogeneous in its leaves");

    // The test. With r = fl(h + l) at the root, |r| > (1 + u) E u^2 P implies
    // |h + l| >= |r| / (1 + u) > E u^2 P >= |h + l - x|: x is not zero and has
    // the sign of h + l, which is the sign of r. P is known as stage A's P^;
    // C = E u^2 (1 + 2^-40) covers the factor 1 + u, P <= (1 + u)^(g + K) P^
    // and the roundings of C and of C P^ (kBoundSafety, PairArithmetic.h;
    // C P^ >= u^2 P^ >= 2^-1022 by the range check below).
    static_assert(SafetyCovers(kPairs.roundings, kDegree)
                      && SafetyCovers(kExactLeaves.roundings, kDegree),
                  "the safety factor covers the roundings of the bound");
    static_assert(kPairs.E >= 1 && kExactLeaves.E >= 1, "C P^ >= u^2 P^ keeps the test normal");
    static constexpr double kPairsBound = kPairs.E * kUnitRoundoff * kUnitRoundoff * kBoundSafety;
    static constexpr double kExactLeavesBound =
        kExactLeaves.E * kUnitRoundoff * kUnitRoundoff * kBoundSafety;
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

// The differences of a call's points to its last one, with their tails.
template <class P>
using DifferencesOf = CoordinateDifferences<P::kDimension, P::kPoints - 1>;

template <class P, std::size_t... I>
QORCLD_FORCE_INLINE DifferencesOf<P> DifferencesToLast(const double* const* points,
                                                       std::index_sequence<I...>)
{
    return DifferencesTo<P::kDimension>({points[I]...}, points[P::kPoints - 1]);
}

template <class P>
QORCLD_FORCE_INLINE DifferencesOf<P> DifferencesToLast(const double* const* points)
{
    return DifferencesToLast<P>(points, std::make_index_sequence<P::kPoints - 1>());
}

// The filter's double-double stage on the differences of a call's points to
// the last one (rounded[i] + tail[i] exactly, kLeafCount<P> of each, in the
// leaves' order), with stage A's permanent P^ on the points: the sign, or
// kUndecided. The sign is exact where the range check runs the coordinates in
// place (PlacementOf, shift 0); elsewhere only its kUndecided means something.
// Every operation here is a rounded +, - or * (fused or not), and nothing
// traps, whatever the doubles.
//
// With every tail zero the leaves are exact doubles, bounded by kExactLeaves;
// otherwise each is the pair of its rounded value and its tail, exact where
// no difference overflows, bounded by kPairs.
template <class P, class Products>
int DoubleDoubleSign(const double* rounded, const double* tail, double permanent)
{
    using Constants = FilterConstants<P, Products>;
    // P^ = 0 with no product underflowing: every monomial of the permanent has
    // a zero difference among its factors, so the permanent and with it the
    // determinant are exactly zero.
    if (permanent == 0.0) return 0;
    bool exact = true;
    for (int i = 0; i < kLeafCount<P>; ++i) exact &= tail[i] == 0.0;
    if (exact) {
        std::array<Exact<Products>, kLeafCount<P>> leaves;
        for (int i = 0; i < kLeafCount<P>; ++i) leaves[i] = {rounded[i]};
        return SignOfRoot(P::Determinant(leaves), Constants::kExactLeavesBound, permanent);
    }
    std::array<Pair<Products>, kLeafCount<P>> leaves;
    for (int i = 0; i < kLeafCount<P>; ++i) leaves[i] = {rounded[i], tail[i]};
    return SignOfRoot(P::Determinant(leaves), Constants::kPairsBound, permanent);
}

// DoubleDoubleSign of every predicate for one way of forming products, in the
// order of the list.
using DoubleDoubleSignFunction = int (*)(const double* rounded, const double* tail,
                                         double permanent);
struct DoubleDoubleSigns {
    DoubleDoubleSignFunction sign[Predicates::kCount];
};

template <class Products, class... P>
constexpr DoubleDoubleSigns MakeDoubleDoubleSigns(PredicateList<P...>)
{
    return {{&DoubleDoubleSign<P, Products>...}};
}

#if defined(QORCLD_SIGN_FILTER_FMA)
extern const DoubleDoubleSigns kFusedDoubleDoubleSigns; // SignFilterFma.cpp
#endif

// The stages of this build and processor: fused multiply-adds where the build
// holds them and the processor runs them, else Dekker's products; chosen once.
const DoubleDoubleSigns& ChosenDoubleDoubleSigns();

// ---------------------------------------------------------------------------
// Range. The bounds of PairArithmetic.h hold when no operation of the filter
// overflows and none has a nonzero exact result below 2^-1022. Let every
// coordinate of the call be below 2^(T + 1) in magnitude and an integer
// multiple of 2^Q (the zeros are multiples of everything).
//
// No underflow: the differences, their tails and everything the error-free
// transformations form from them are multiples of 2^Q (a sum or difference of
// multiples of 2^Q, or one times the integer splitter, rounds to a multiple of
// 2^Q: a rounded result is a multiple of its own ulp, and where that ulp is
// below 2^Q the exact result has at most 53 bits and is not rounded), and a
// product (or fused multiply-add) of multiples of 2^Q1 and 2^Q2 is a multiple
// of 2^(Q1 + Q2). So every nonzero double formed at a node of degree j is at
// least 2^(jQ), and at least 2^-900 where g Q >= -900 (g the degree of the
// determinant): far from the subnormals, and every error-free transformation
// exact. Stage A's permanent P^, when not zero, is at least 2^(g Q) too, and
// the test's C P^ >= u^2 2^-900 = 2^-1006 is normal.
//
// No overflow: each exact difference is below 2^(T + 2) = D, so the permanent
// of a node of degree j is at most monomials D^j, and monomials <= 2^7 for
// every node here. Each node's parts are at most 2 P (H <= 2, with room for
// the roundings of the computed H), and the transformations form nothing
// larger than 2^28 times their operands (Dekker's split multiplies by 2^27 + 1). With D >= 1 every
// double formed is below 2^(29 + 7) D^g = 2^(36 + g (T + 2)), within range when g (T + 2) <= 987;
// with D < 1 below 2^36. Stage A forms nothing larger than 2^7 D^g (1 + u)^100.
//
// Both hold in place when T <= Top(g) = 987 / g - 2 and g Q >= -900. Other
// finite coordinates are scaled by 2^s, s = min(Top - T, 1023): exact, as the
// scaled coordinates stay below 2^(Top + 1) and remain multiples of 2^(Q + s),
// when g (Q + s) >= -900 (then Q + s > -1074); the determinant is multiplied by
// 2^(g s) > 0. Calls whose coordinates span more (T - Q above about Top + 900
// / g) go to the exact stage undecided.
constexpr int kGridFloor = 900;

// 2^exponent, for the exponents of normal doubles.
constexpr double PowerOfTwo(int exponent)
{
    double x = 1;
    for (; exponent > 0; --exponent) x *= 2;
    for (; exponent < 0; ++exponent) x /= 2;
    return x;
}

template <class P>
struct FilterRange {
    using Constants = FilterConstants<P, SplitProducts>;
    static constexpr int kDegree = Constants::kDegree;
    static_assert(Constants::kReach.mostMonomials <= 128, "monomials <= 2^7 at every node");
    static_assert(Constants::kPairs.H <= 2 && Constants::kExactLeaves.H <= 2,
                  "each node's parts are at most 2 P");
    static constexpr int kTop = 987 / kDegree - 2;
    // Every magnitude below kBelow and every nonzero one at least kAtLeast:
    // the range check in place, on magnitudes.
    static constexpr double kBelow = PowerOfTwo(kTop + 1);
    static constexpr double kAtLeast = PowerOfTwo(52 - kGridFloor / kDegree);
};

// Where the filter's double-double stage gives exact signs for a call: on
// the coordinates as they are (answer kRuns, shift 0), on the coordinates
// times 2^shift (kRuns), or nowhere (kUndecided: coordinates spanning more
// magnitudes than the stage's operations hold). Precondition: the
// coordinates are finite.
constexpr int kRuns = 3;
struct Placement {
    int answer;
    int shift;
};

// First a test that needs only comparisons: every magnitude below 2^(top + 1)
// and at least the smallest that runs in place, 2^(52 - 900 / g) (so a
// multiple of 2^-(900 / g)); calls with a zero coordinate, or beyond, take the
// exact test on the bits.
template <class P>
QORCLD_FORCE_INLINE Placement PlacementOf(const double* const* points)
{
    constexpr int degree = FilterRange<P>::kDegree, top = FilterRange<P>::kTop;
    constexpr double kBelow = FilterRange<P>::kBelow;
    constexpr double kAtLeast = FilterRange<P>::kAtLeast;
    double largest = 0, smallest = INFINITY;
    for (int i = 0; i < P::kPoints; ++i)
        for (int k = 0; k < P::kDimension; ++k) {
            const double magnitude = Absolute(points[i][k]);
            largest = magnitude > largest ? magnitude : largest;
            smallest = magnitude < smallest ? magnitude : smallest;
        }
    if (largest < kBelow && smallest >= kAtLeast) return {kRuns, 0};

    constexpr std::uint64_t kMagnitude = ~(std::uint64_t(1) << 63);
    std::uint64_t largestBits = 0, smallestNonzeroLessOne = ~std::uint64_t(0);
    for (int i = 0; i < P::kPoints; ++i)
        for (int k = 0; k < P::kDimension; ++k) {
            const std::uint64_t bits = BitsOf(points[i][k]) & kMagnitude;
            largestBits = bits > largestBits ? bits : largestBits;
            // A zero wraps to the largest value and is never the smallest.
            smallestNonzeroLessOne =
                bits - 1 < smallestNonzeroLessOne ? bits - 1 : smallestNonzeroLessOne;
        }
    if (largestBits >= 0x7FF0000000000000u) return {kUndecided, 0};
    if (largestBits == 0) return {kRuns, 0}; // every point the same; the permanent is zero
    // A normal x lies in [2^(b - 1023), 2^(b - 1022)) and is a multiple of
    // 2^(b - 1075), b its biased exponent; a subnormal (b = 0) is a multiple
    // of 2^-1074 below 2^-1022.
    const int biasedSmallest = static_cast<int>((smallestNonzeroLessOne + 1) >> 52);
    const int highest = static_cast<int>(largestBits >> 52) - 1023;
    const int grid = (biasedSmallest > 1 ? biasedSmallest : 1) - 1075;
    if (highest <= top && degree * grid >= -kGridFloor) return {kRuns, 0};
    const int shift = top - highest < 1023 ? top - highest : 1023;
    if (shift == 0 || degree * (grid + shift) < -kGridFloor) return {kUndecided, 0};
    return {kRuns, shift};
}

// Whether the differences of the points to the last one are on the small
// lattice of P's determinant (SmallLattice.h). Out of line, with the
// differences its own: the compiler then need not fear that they alias the
// points.
template <class P>
[[gnu::noinline]] bool OnSmallLattice(const double* const* points)
{
    const DifferencesOf<P> d = DifferencesToLast<P>(points);
    return OnSmallLattice(d.rounded, d.tail, FilterConstants<P, SplitProducts>::kReach.latticeBits);
}

// The filter of P: -1, 0 or +1, the exact sign of its determinant (the same
// determinant and conventions as the double-returning call), or kUndecided.
// det is stage A's on the same points; signs, the double-double stages to
// run, defaults to ChosenDoubleDoubleSigns(). Any doubles may be given.
//
// First the lattice: exact differences on a small lattice make stage A's
// evaluation of the same expression exact (Reach), and the sign of its det
// the answer. Then the range check, and the double-double stage with stage
// A's permanent on the coordinates it places. A NaN or infinite coordinate makes the
// permanent NaN or infinite (every difference enters one of its monomials),
// so the stage leaves the call undecided, whatever the range check makes of a
// NaN.
template <class P>
int FilterSign(const double* const* points, double det, const DoubleDoubleSigns* signs = nullptr)
{
    if (OnSmallLattice<P>(points)) return (det > 0.0) - (det < 0.0);
    const DoubleDoubleSignFunction doubleDouble =
        (signs ? *signs : ChosenDoubleDoubleSigns()).sign[kPosition<P>];
    const Placement placement = PlacementOf<P>(points);
    if (placement.answer != kRuns) return kUndecided;
    if (placement.shift == 0) {
        const DifferencesOf<P> d = DifferencesToLast<P>(points);
        return doubleDouble(d.rounded, d.tail, StageAOf<P>(points).scale);
    }

    constexpr int count = P::kPoints;
    const double factor = DoubleOf(static_cast<std::uint64_t>(placement.shift + 1023) << 52);
    double scaled[count][P::kDimension];
    const double* scaledPoints[count];
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < P::kDimension; ++k) scaled[i][k] = points[i][k] * factor;
        scaledPoints[i] = scaled[i];
    }
    const DifferencesOf<P> e = DifferencesToLast<P>(scaledPoints);
    return doubleDouble(e.rounded, e.tail, StageAOf<P>(scaledPoints).scale);
}

} // namespace qorcld

#endif
