// What every predicate's stages share, and the single call made from a
// predicate's description (Orient2D.h, Orient3D.h, InCircle.h, InSphere.h).
// Internal to the library; never installed.
#ifndef QORCLD_PREDICATE_STAGES_H
#define QORCLD_PREDICATE_STAGES_H

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "arithmetic/Binary64.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// A Lanes type gives Vector, whose +, - and * act lane by lane, each lane one
// binary64 operation rounded as the scalar one; Broadcast(x), x in every lane;
// Absolute, which clears the
// sign bits as std::fabs does; and AtLeast(v, w) and Exceeds(v, w), whether
// v >= w and v > w in each lane, false where either is NaN. Every stage A
// performs its operations in the order and grouping written, so each lane
// computes exactly what the single call computes. This is the single calls'
// one lane; the batch forms' vector lanes are in BatchLanes.h.
struct ScalarLane {
    using Vector = double;
    static double Broadcast(double x) { return x; }
    static double Absolute(double x) { return std::fabs(x); }
    static bool AtLeast(double x, double y) { return x >= y; }
    static bool Exceeds(double x, double y) { return x > y; }
};

// Stage A's result: the plain determinant and the scale of its error bound.
template <class Lanes>
struct PlainDeterminant {
    typename Lanes::Vector det;
    // detsum or permanent: what the bound scales and the adaptive stages take.
    typename Lanes::Vector scale;
    // For the sign forms, which take no range for granted: a weight W of the
    // roundings that err absolutely (products landing below 2^-1022), such
    // that those add up to at most 2^-1069 W in det and in the permanent
    // (SignStageA.h). The double forms never read it, and the compiler drops
    // it from them.
    typename Lanes::Vector underflowWeight;
};

// How a stage's value must clear its error bound to decide: by at least the
// bound (Inclusive), or by more than it (Strict).
enum class BoundTest { Inclusive, Strict };

// Whether det clears bound, lane by lane: det >= bound or -det >= bound (>
// for Strict). |det| >= bound (>) is the same for every det, NaN included
// (both false), with one comparison whose outcome does not follow the sign of
// det.
template <BoundTest Test, class Lanes = ScalarLane>
QORCLD_FORCE_INLINE auto ClearsBound(typename Lanes::Vector det, typename Lanes::Vector bound)
{
    return Test == BoundTest::Inclusive ? Lanes::AtLeast(Lanes::Absolute(det), bound)
                                        : Lanes::Exceeds(Lanes::Absolute(det), bound);
}

// The number of leaves of P's determinant: a difference per coordinate of
// every point but the last, to the last.
template <class P>
constexpr int kLeafCount = (P::kPoints - 1) * P::kDimension;

// Whether P's determinant has the lift column: one point more than the
// orientation of its dimension.
template <class P>
constexpr bool kLifted = P::kPoints == P::kDimension + 2;

// P's determinant with every leaf `leaf`: at compile time, its bound or reach
// when every leaf has the same.
template <class P, class T>
constexpr auto OnUniformLeaves(T leaf)
{
    std::array<T, kLeafCount<P>> leaves{};
    for (T& each : leaves) each = leaf;
    return P::Determinant(leaves);
}

template <class P, std::size_t... I>
QORCLD_FORCE_INLINE PlainDeterminant<ScalarLane> StageAAt(const double* const* points,
                                                          std::index_sequence<I...>)
{
    return P::template StageA<ScalarLane>(points[I]...);
}

// P's stage A on points[0 .. P::kPoints).
template <class P>
QORCLD_FORCE_INLINE PlainDeterminant<ScalarLane> StageAOf(const double* const* points)
{
    return StageAAt<P>(points, std::make_index_sequence<P::kPoints>());
}

// The single call of the predicate P (one of the descriptions) on its points,
// each a pointer to its coordinates: stage A, a handful of plain operations
// with no call, decides when its determinant clears the bound; otherwise the
// adaptive stages run, given stage A's scale. Inline but not forced: GCC and
// Clang inline it into the facade at -O3 (in-sphere's, the largest, stays a
// call at -O2), and forcing it costs every stage A a few register moves.
template <class P, class... Point>
inline double Evaluate(const QORCldExactKernel& kernel, const Point*... p)
{
    static_assert(sizeof...(p) == P::kPoints, "one pointer per point of the predicate");
    const PlainDeterminant<ScalarLane> plain = P::template StageA<ScalarLane>(p...);
    if (ClearsBound<P::kStageATest>(plain.det, kernel.*P::kBoundA * plain.scale)) return plain.det;
    return (kernel.*P::kAdaptive)(p..., plain.scale);
}

} // namespace qorcld

#endif
