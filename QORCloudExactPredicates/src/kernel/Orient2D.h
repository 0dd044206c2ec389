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

    // The plain determinant and detsum. A point P is indexable: x, y at 0, 1.
    template <class Lanes, class P>
    static QORCLD_FORCE_INLINE PlainDeterminant<Lanes> StageA(const P& a, const P& b, const P& c)
    {
        using T = typename Lanes::Vector;
        const T detleft = (a[0] - c[0]) * (b[1] - c[1]);
        const T detright = (a[1] - c[1]) * (b[0] - c[0]);
        // For products of equal sign, detsum is the magnitude of their sum, which
        // the adaptive stages need. Products of opposite signs, or a zero one,
        // cannot cancel: then |det| = |detleft| + |detright| (rounded) = detsum,
        // at least the bound, and det clears it, infinite or not.
        // (|detleft + detright| would be NaN for infinities of opposite signs and
        // send a determinant of known sign on to the adaptive stages.) No branch
        // depends on the signs themselves.
        return {detleft - detright, Lanes::Absolute(detleft) + Lanes::Absolute(detright)};
    }
};

} // namespace qorcld

#endif
