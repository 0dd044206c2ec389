// The sign filters' range check, their scaling by a power of two, their exact
// shortcuts, and the choice of the double-double stage (Dekker's products, or
// fused multiply-adds where the processor has them).
#include "kernel/SignFilter.h"

#include <cmath>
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
// larger than 2^28 times their operands (Dekker's split multiplies by 2^27 + 1). With D >= 1 every double formed is below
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

// 2^exponent, for the exponents of normal doubles.
constexpr double PowerOfTwo(int exponent)
{
    double x = 1;
    for (; exponent > 0; --exponent) x *= 2;
    for (; exponent < 0; ++exponent) x /= 2;
    return x;
}

template <class Predicate>
struct FilterRange {
    using Constants = FilterConstants<Predicate, SplitProducts>;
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

// Exact differences on a small lattice: stage A's evaluation of the same
// expression is exact (Reach), and the sign of its det is the answer; else
// kUndecided. The first inexact difference ends the test.
template <class Predicate>
int LatticeSign(const double* const (&points)[Predicate::kPoints], double det)
{
    constexpr int last = Predicate::kPoints - 1, n = LeafCount<Predicate>;
    double differences[n];
    for (int i = 0; i < last; ++i)
        for (int k = 0; k < Predicate::kDimension; ++k) {
            const double difference = points[i][k] - points[last][k];
            if (TwoDiffTail(points[i][k], points[last][k], difference) != 0.0) return kUndecided;
            differences[i * Predicate::kDimension + k] = difference;
        }
    constexpr int bits = FilterConstants<Predicate, SplitProducts>::kReach.latticeBits;
    constexpr double kTails[n] = {};
    if (!OnSmallLattice(differences, kTails, bits)) return kUndecided;
    return (det > 0.0) - (det < 0.0);
}

constexpr DoubleDoubleSignTable kSplitDoubleDoubleSigns =
    DoubleDoubleSignTableFor<SplitProducts>();

} // namespace

const DoubleDoubleSignTable& ChosenDoubleDoubleSigns()
{
#if defined(QORCLD_SIGN_FILTER_FMA)
    static const DoubleDoubleSignTable& chosen =
        FusedMultiplyAddRuns() ? kFusedDoubleDoubleSigns : kSplitDoubleDoubleSigns;
    return chosen;
#else
    return kSplitDoubleDoubleSigns;
#endif
}

// Inlined into FilterSign, and defined for the tests. First a test that needs
// only comparisons: every magnitude below 2^(top + 1) and at least the
// smallest that runs in place, 2^(52 - 900 / g) (so a multiple of 2^-(900 / g));
// calls with a zero coordinate, or beyond, take the exact test on the bits.
template <class Predicate>
QORCLD_FORCE_INLINE Placement PlacementOf(const double* const (&points)[Predicate::kPoints])
{
    constexpr int degree = FilterRange<Predicate>::kDegree, top = FilterRange<Predicate>::kTop;
    constexpr double kBelow = FilterRange<Predicate>::kBelow;
    constexpr double kAtLeast = FilterRange<Predicate>::kAtLeast;
    double largest = 0, smallest = INFINITY;
    for (const double* point : points)
        for (int k = 0; k < Predicate::kDimension; ++k) {
            const double magnitude = Absolute(point[k]);
            largest = magnitude > largest ? magnitude : largest;
            smallest = magnitude < smallest ? magnitude : smallest;
        }
    if (largest < kBelow && smallest >= kAtLeast) return {kRuns, 0};

    constexpr std::uint64_t kMagnitude = ~(std::uint64_t(1) << 63);
    std::uint64_t largestBits = 0, smallestNonzeroLessOne = ~std::uint64_t(0);
    for (const double* point : points)
        for (int k = 0; k < Predicate::kDimension; ++k) {
            const std::uint64_t bits = BitsOf(point[k]) & kMagnitude;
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

// The exact shortcut of the lattice first, then the double-double stage, and
// the range check after it: nothing in the stage traps, whatever the doubles,
// and its answer counts only in range. A NaN or infinite coordinate makes
// stage A's permanent NaN or infinite (every difference enters one of its
// monomials), so the stage leaves the call undecided, whatever the range
// check makes of a NaN.
template <class Predicate>
int FilterSign(const double* const (&points)[Predicate::kPoints], double det, double permanent,
               const DoubleDoubleSignTable* signs)
{
    const int latticeSign = LatticeSign<Predicate>(points, det);
    if (latticeSign != kUndecided) return latticeSign;
    const DoubleDoubleSignFunction doubleDouble =
        (signs ? *signs : ChosenDoubleDoubleSigns())[Predicate::kIndex];
    const int sign = doubleDouble(points, permanent);
    const Placement placement = PlacementOf<Predicate>(points);
    if (placement.answer != kRuns) return kUndecided;
    if (placement.shift == 0) return sign;

    constexpr int count = Predicate::kPoints;
    const double factor = DoubleOf(static_cast<std::uint64_t>(placement.shift + 1023) << 52);
    double scaled[count][Predicate::kDimension];
    const double* scaledPoints[count];
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < Predicate::kDimension; ++k) scaled[i][k] = points[i][k] * factor;
        scaledPoints[i] = scaled[i];
    }
    return doubleDouble(scaledPoints, Predicate::StageA(scaledPoints).scale);
}

QORCLD_SIGN_FILTER_INSTANCES(template, Orient2DFilter)
QORCLD_SIGN_FILTER_INSTANCES(template, Orient3DFilter)
QORCLD_SIGN_FILTER_INSTANCES(template, InCircleFilter)
QORCLD_SIGN_FILTER_INSTANCES(template, InSphereFilter)

} // namespace qorcld
