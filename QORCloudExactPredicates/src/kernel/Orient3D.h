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

    // The determinant on its leaves d, the differences to the last point:
    // x of a, b, c, then y, then z (see Orient2DPredicate::Determinant).
    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Leaves& d)
    {
        const auto &adx = d[0], &bdx = d[1], &cdx = d[2], &ady = d[3], &bdy = d[4], &cdy = d[5];
        const auto &adz = d[6], &bdz = d[7], &cdz = d[8];
        return ((bdx * cdy - cdx * bdy) * adz + (cdx * ady - adx * cdy) * bdz)
            + (adx * bdy - bdx * ady) * cdz;
    }

    // The plain determinant, its permanent and the sign forms' underflow
    // weight. A point P is indexable: x, y, z at 0, 1, 2.
    template <class Lanes, class P>
    static QORCLD_FORCE_INLINE PlainDeterminant<Lanes> StageA(const P& a, const P& b, const P& c,
                                                              const P& d)
    {
        using T = typename Lanes::Vector;
        const T leaves[] = {a[0] - d[0], b[0] - d[0], c[0] - d[0], a[1] - d[1], b[1] - d[1],
                            c[1] - d[1], a[2] - d[2], b[2] - d[2], c[2] - d[2]};
        const auto& [adx, bdx, cdx, ady, bdy, cdy, adz, bdz, cdz] = leaves;
        const T det = Determinant(leaves);
        const auto abs = [](T x) { return Lanes::Absolute(x); };
        const T bc = abs(bdx * cdy) + abs(cdx * bdy);
        const T ca = abs(cdx * ady) + abs(adx * cdy);
        const T ab = abs(adx * bdy) + abs(bdx * ady);
        const T permanent = (bc * abs(adz) + ca * abs(bdz)) + ab * abs(cdz);
        // Underflow: a product of two differences that rounds absolutely, by
        // at most 2^-1075, is multiplied by a z difference; the three products
        // by z round absolutely at most as much, and nothing multiplies them
        // again. Sums and differences landing below 2^-1022 are exact. So the
        // absolute roundings add up to at most 2^-1075 (1 + u)^4 (2 (|adz| +
        // |bdz| + |cdz|) + 3) < 2^-1073 W, W = 1 + |adz| + |bdz| + |cdz|, in
        // det and likewise in the permanent.
        const T weight = (Lanes::Broadcast(1.0) + abs(adz)) + (abs(bdz) + abs(cdz));
        return {det, permanent, weight};
    }
};

} // namespace qorcld

#endif
