// The spatial orientation, described once: the sign of the determinant of the
// rows a - d, b - d, c - d, positive when d lies below the plane through a, b,
// c. Stages B to D in Orient3D.cpp. Internal; never installed.
#ifndef QORCLD_ORIENT3D_H
#define QORCLD_ORIENT3D_H

#include "kernel/PredicateStages.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

struct Orient3DPredicate {
    static constexpr int kDimension = 3;
    static constexpr int kPoints = 4;

    // Stage A decides when |det| > _Orient3DErrBoundA * permanent.
    static constexpr BoundTest kStageATest = BoundTest::Strict;
    static constexpr double QORCldExactKernel::*kBoundA = &QORCldExactKernel::_Orient3DErrBoundA;
    // Stages B to D, given stage A's permanent.
    static constexpr auto kAdaptive = &QORCldExactKernel::Orient3DAdapt;

    // The plain determinant and its permanent. A point P is indexable: x, y, z
    // at 0, 1, 2.
    template <class Lanes, class P>
    static QORCLD_FORCE_INLINE PlainDeterminant<Lanes> StageA(const P& a, const P& b, const P& c,
                                                              const P& d)
    {
        using T = typename Lanes::Vector;
        const T adx = a[0] - d[0], bdx = b[0] - d[0], cdx = c[0] - d[0];
        const T ady = a[1] - d[1], bdy = b[1] - d[1], cdy = c[1] - d[1];
        const T adz = a[2] - d[2], bdz = b[2] - d[2], cdz = c[2] - d[2];
        const T bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
        const T cdxady = cdx * ady, adxcdy = adx * cdy;
        const T adxbdy = adx * bdy, bdxady = bdx * ady;
        const T det =
            ((bdxcdy - cdxbdy) * adz + (cdxady - adxcdy) * bdz) + (adxbdy - bdxady) * cdz;
        const auto abs = [](T x) { return Lanes::Absolute(x); };
        const T permanent = ((abs(bdxcdy) + abs(cdxbdy)) * abs(adz)
                             + (abs(cdxady) + abs(adxcdy)) * abs(bdz))
                            + (abs(adxbdy) + abs(bdxady)) * abs(cdz);
        return {det, permanent};
    }
};

} // namespace qorcld

#endif
