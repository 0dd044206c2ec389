// The sign filters' range check, their scaling by a power of two, their exact
// shortcuts, and the choice of the double-double stage (Dekker's products, or
// fused multiply-adds where the processor has them).
#include "kernel/SignFilter.h"

#include <cstdint>

#include "kernel/CpuFeatures.h"
#include "kernel/ExpansionPrimitives.h"
#include "kernel/QORCldExactKernel.h"
#include "kernel/SmallLattice.h"

namespace qorcld {
namespace {

static_assert(QORCldExactKernel()._Epsilon == kUnitRoundoff
                  && QORCldExactKernel()._Splitter == kSplitter,
              "the filters' constants are the kernel's");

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
// product of multiples of 2^Q1 and 2^Q2 is a multiple of 2^(Q1 + Q2). So every nonzero double formed at a node of degree
// j is at least 2^(jQ), and at least 2^-900 where g Q >= -900 (g the degree
// of the determinant): far from the subnormals. Stage A's permanent P^, when
// not zero, is at least 2^(g Q) too, and the test's C P^ >= u^2 2^-900 =
// 2^-1006 is normal.
//
// No overflow: each exact difference is below 2^(T + 2) = D, so the permanent
// of a node of degree j is at most monomials D^j, and monomials <= 2^7 for
// every node here. Each node's parts are at most 2 P (H <= 2, with room for
// the roundings of the computed H), and the
// transformations form nothing larger than 2^28 times their operands (Dekker's
// split multiplies by 2^27 + 1). With D >= 1 every double formed is below
// 2^(29 + 7) D^g = 2^(36 + g (T + 2)), within range when g (T + 2) <= 987; with
// D < 1 below 2^36. Stage A forms nothing larger than 2^7 D^g (1 + u)^100.
//
// Both hold in place when T <= Top(g) = 987 / g - 2 and g Q >= -900. Other
// finite coordinates are scaled by 2^s, s = min(Top - T, 1023): exact, as the
// scaled coordinates stay below 2^(Top + 1) and remain multiples of 2^(Q + s),
// when g (Q + s) >= -900 (then Q + s > -1074); the determinant is multiplied by
// 2^(g s) > 0. Calls whose coordinates span more (T - Q above about Top + 900
// / g) go to the exact stage undecided.
constexpr int kGridFloor = 900;

template <class Predicate>
struct FilterRange {
    using Constants = FilterConstants<Predicate, SplitProducts>;
    static constexpr int kDegree = Constants::kDegree;
    static_assert(Constants::kReach.mostMonomials <= 128, "monomials <= 2^7 at every node");
    static_assert(Constants::kPairs.H <= 2 && Constants::kExactLeaves.H <= 2,
                  "each node's parts are at most 2 P");
    static constexpr int kTop = 987 / kDegree - 2;
};

// The differences' tails, the exact shortcuts and the double-double stage on
// coordinates that the range check runs in place.
template <class Predicate>
int SignInRange(const double* const* points, PlainDeterminant<ScalarLane> plain,
                PairsSignFunction pairsSign)
{
    // P^ = 0 with no product underflowing: every monomial of the permanent has
    // a zero difference among its factors, so the permanent and with it the
    // determinant are exactly zero.
    if (plain.scale == 0.0) return 0;
    constexpr int n = FilterConstants<Predicate, SplitProducts>::kLeaves;
    double hi[n], lo[n];
    const bool tailsZero = Differences<Predicate>(points, hi, lo);
    // Exact differences on a small lattice: stage A's evaluation of the same
    // expression is exact (Reach), and so is its sign.
    constexpr int latticeBits = FilterConstants<Predicate, SplitProducts>::kReach.latticeBits;
    if (tailsZero && OnSmallLattice(kSplitter, hi, lo, latticeBits))
        return (plain.det > 0.0) - (plain.det < 0.0);
    return pairsSign(hi, lo, tailsZero, plain.scale);
}

constexpr PairsSignTable kSplitPairsSigns = PairsSignTableFor<SplitProducts>();

} // namespace

const PairsSignTable& ChosenPairsSigns()
{
#if defined(QORCLD_SIGN_FILTER_FMA)
    static const PairsSignTable& chosen =
        FusedMultiplyAddRuns() ? kFusedPairsSigns : kSplitPairsSigns;
    return chosen;
#else
    return kSplitPairsSigns;
#endif
}

template <class Predicate>
Placement PlacementOf(const double* const (&points)[Predicate::kPoints])
{
    constexpr int degree = FilterRange<Predicate>::kDegree, top = FilterRange<Predicate>::kTop;
    constexpr std::uint64_t kMagnitude = ~(std::uint64_t(1) << 63);
    std::uint64_t largest = 0, smallestNonzeroLessOne = ~std::uint64_t(0);
    for (const double* point : points)
        for (int k = 0; k < Predicate::kDimension; ++k) {
            const std::uint64_t bits = BitsOf(point[k]) & kMagnitude;
            largest = bits > largest ? bits : largest;
            // A zero wraps to the largest value and is never the smallest.
            smallestNonzeroLessOne =
                bits - 1 < smallestNonzeroLessOne ? bits - 1 : smallestNonzeroLessOne;
        }
    if (largest >= 0x7FF0000000000000u) return {false, 0, kUndecided};
    if (largest == 0) return {false, 0, 0}; // every point the same
    // A normal x lies in [2^(b - 1023), 2^(b - 1022)) and is a multiple of
    // 2^(b - 1075), b its biased exponent; a subnormal (b = 0) is a multiple
    // of 2^-1074 below 2^-1022.
    const int biasedSmallest = static_cast<int>((smallestNonzeroLessOne + 1) >> 52);
    const int highest = static_cast<int>(largest >> 52) - 1023;
    const int grid = (biasedSmallest > 1 ? biasedSmallest : 1) - 1075;
    if (highest <= top && degree * grid >= -kGridFloor) return {true, 0, 0};
    const int shift = top - highest < 1023 ? top - highest : 1023;
    if (shift == 0 || degree * (grid + shift) < -kGridFloor) return {false, 0, kUndecided};
    return {true, shift, 0};
}

template <class Predicate>
int FilterSign(const double* const (&points)[Predicate::kPoints], PlainDeterminant<ScalarLane> plain,
               const PairsSignTable* pairsSigns)
{
    const PairsSignFunction pairsSign =
        (pairsSigns ? *pairsSigns : ChosenPairsSigns())[Predicate::kIndex];
    const Placement placement = PlacementOf<Predicate>(points);
    if (!placement.runs) return placement.answer;
    if (placement.shift == 0) return SignInRange<Predicate>(points, plain, pairsSign);

    constexpr int count = Predicate::kPoints;
    const double factor = DoubleOf(static_cast<std::uint64_t>(placement.shift + 1023) << 52);
    double scaled[count][Predicate::kDimension];
    const double* scaledPoints[count];
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < Predicate::kDimension; ++k) scaled[i][k] = points[i][k] * factor;
        scaledPoints[i] = scaled[i];
    }
    return SignInRange<Predicate>(scaledPoints, Predicate::StageA(scaledPoints), pairsSign);
}

template Placement PlacementOf<Orient2DFilter>(const double* const (&)[3]);
template Placement PlacementOf<Orient3DFilter>(const double* const (&)[4]);
template Placement PlacementOf<InCircleFilter>(const double* const (&)[4]);
template Placement PlacementOf<InSphereFilter>(const double* const (&)[5]);
template int FilterSign<Orient2DFilter>(const double* const (&)[3], PlainDeterminant<ScalarLane>,
                                        const PairsSignTable*);
template int FilterSign<Orient3DFilter>(const double* const (&)[4], PlainDeterminant<ScalarLane>,
                                        const PairsSignTable*);
template int FilterSign<InCircleFilter>(const double* const (&)[4], PlainDeterminant<ScalarLane>,
                                        const PairsSignTable*);
template int FilterSign<InSphereFilter>(const double* const (&)[5], PlainDeterminant<ScalarLane>,
                                        const PairsSignTable*);

} // namespace qorcld
