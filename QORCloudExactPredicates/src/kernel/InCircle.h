// The in-circle test, described once: positive when d lies inside the circle
// through counterclockwise a, b, c. Stages B to D in InCircle.cpp. Internal to
// the library; never installed.
#ifndef QORCLD_INCIRCLE_H
#define QORCLD_INCIRCLE_H

#include "kernel/PredicateStages.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// The sign of the determinant of the rows (px - dx, py - dy, (px - dx)^2 +
// (py - dy)^2) for p = a, b, c.
struct InCirclePredicate {
    static constexpr int kDimension = 2;
    static constexpr int kPoints = 4;

    // Stage A decides when |det| > _InCircleErrBoundA * permanent.
    static constexpr BoundTest kStageATest = BoundTest::Strict;
    static constexpr double QORCldExactKernel::*kBoundA = &QORCldExactKernel::_InCircleErrBoundA;
    // Stages B to D, given stage A's permanent.
    static constexpr auto kAdaptive = &QORCldExactKernel::InCircleAdapt;

    // The plain determinant and its permanent. A point P is indexable: x, y at
    // 0, 1.
    template <class Lanes, class P>
    static QORCLD_FORCE_INLINE PlainDeterminant<Lanes> StageA(const P& a, const P& b, const P& c,
                                                              const P& d)
    {
        using T = typename Lanes::Vector;
        const T adx = a[0] - d[0], bdx = b[0] - d[0], cdx = c[0] - d[0];
        const T ady = a[1] - d[1], bdy = b[1] - d[1], cdy = c[1] - d[1];
        const T bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
        const T cdxady = cdx * ady, adxcdy = adx * cdy;
        const T adxbdy = adx * bdy, bdxady = bdx * ady;
        const T alift = adx * adx + ady * ady;
        const T blift = bdx * bdx + bdy * bdy;
        const T clift = cdx * cdx + cdy * cdy;
        const T det = ((bdxcdy - cdxbdy) * alift + (cdxady - adxcdy) * blift)
                      + (adxbdy - bdxady) * clift;
        const auto abs = [](T x) { return Lanes::Absolute(x); };
        const T permanent =
            ((abs(bdxcdy) + abs(cdxbdy)) * alift + (abs(cdxady) + abs(adxcdy)) * blift)
            + (abs(adxbdy) + abs(bdxady)) * clift;
        return {det, permanent};
    }
};

} // namespace qorcld

#endif
