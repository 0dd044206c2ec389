// The planar orientation, described once: the sign of (ax - cx)(by - cy) -
// (ay - cy)(bx - cx), positive when a, b, c run counterclockwise. Stages B to D
// in Orient2D.cpp. Internal to the library; never installed.
#ifndef QORCLD_ORIENT2D_H
#define QORCLD_ORIENT2D_H

#include "kernel/PredicateStages.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

struct Orient2DPredicate {
    static constexpr int kDimension = 2;
    static constexpr int kPoints = 3;

    // Stage A decides when |det| >= _Orient2DErrBoundA * detsum.
    static constexpr BoundTest kStageATest = BoundTest::Inclusive;
    static constexpr double QORCldExactKernel::*kBoundA = &QORCldExactKernel::_Orient2DErrBoundA;
    // Stages B to D, given stage A's detsum.
    static constexpr auto kAdaptive = &QORCldExactKernel::Orient2DAdapt;

    // The determinant on its leaves d, the differences to the last point:
    // x of a, b, then y. Written once for every domain it is evaluated on:
    // plain doubles or vector lanes (stage A), pairs of doubles (the sign
    // forms' filter), bounds and reaches at compile time (their constants).
    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Leaves& d)
    {
        const auto &acx = d[0], &bcx = d[1], &acy = d[2], &bcy = d[3];
        return acx * bcy - acy * bcx;
    }

    // The plain determinant, detsum, and the sign forms' underflow weight. A
    // point P is indexable: x, y at 0, 1.
    template <class Lanes, class P>
    static QORCLD_FORCE_INLINE PlainDeterminant<Lanes> StageA(const P& a, const P& b, const P& c)
    {
        using T = typename Lanes::Vector;
        const T d[] = {a[0] - c[0], b[0] - c[0], a[1] - c[1], b[1] - c[1]};
        const T det = Determinant(d);
        const T detleft = d[0] * d[3];
        const T detright = d[2] * d[1];
        // For products of equal sign, detsum is the magnitude of their sum, which
        // the adaptive stages need. Products of opposite signs, or a zero one,
        // cannot cancel: then |det| = |detleft| + |detright| (rounded) = detsum,
        // at least the bound, and det clears it, infinite or not.
        // (|detleft + detright| would be NaN for infinities of opposite signs and
        // send a determinant of known sign on to the adaptive stages.) No branch
        // depends on the signs themselves.
        //
        // Underflow: only the two products can round absolutely (sums and
        // differences that land below 2^-1022 are exact), by at most 2^-1075
        // each, and nothing multiplies them again: the weight is 1.
        return {det, Lanes::Absolute(detleft) + Lanes::Absolute(detright), Lanes::Broadcast(1.0)};
    }
};

} // namespace qorcld

#endif
