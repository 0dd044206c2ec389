// What every predicate's stages share, and the single call made from a
// predicate's description (Orient2D.h, Orient3D.h, InCircle.h, InSphere.h).
// Internal to the library; never installed.
#ifndef QORCLD_PREDICATE_STAGES_H
#define QORCLD_PREDICATE_STAGES_H

#include <cmath>

#include "arithmetic/Binary64.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// A Lanes type gives Vector, whose +, - and * act lane by lane, each lane one
// binary64 operation rounded as the scalar one; Absolute, which clears the
// sign bits as std::fabs does; and AtLeast(v, w) and Exceeds(v, w), whether
// v >= w and v > w in each lane, false where either is NaN. Every stage A
// performs its operations in the order and grouping written, so each lane
// computes exactly what the single call computes. This is the single calls'
// one lane; the batch forms' vector lanes are in BatchLanes.h.
struct ScalarLane {
    using Vector = double;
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
