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

    // The determinant on its leaves d, the differences to the last point:
    // x of a, b, c, then y (see Orient2DPredicate::Determinant).
    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Leaves& d)
    {
        const auto &adx = d[0], &bdx = d[1], &cdx = d[2], &ady = d[3], &bdy = d[4], &cdy = d[5];
        const auto alift = adx * adx + ady * ady;
        const auto blift = bdx * bdx + bdy * bdy;
        const auto clift = cdx * cdx + cdy * cdy;
        return ((bdx * cdy - cdx * bdy) * alift + (cdx * ady - adx * cdy) * blift)
            + (adx * bdy - bdx * ady) * clift;
    }

    // The plain determinant, its permanent and the sign forms' underflow
    // weight. A point P is indexable: x, y at 0, 1.
    template <class Lanes, class P>
    static QORCLD_FORCE_INLINE PlainDeterminant<Lanes> StageA(const P& a, const P& b, const P& c,
                                                              const P& d)
    {
        using T = typename Lanes::Vector;
        const T leaves[] = {a[0] - d[0], b[0] - d[0], c[0] - d[0],
                            a[1] - d[1], b[1] - d[1], c[1] - d[1]};
        const auto& [adx, bdx, cdx, ady, bdy, cdy] = leaves;
        const T alift = adx * adx + ady * ady;
        const T blift = bdx * bdx + bdy * bdy;
        const T clift = cdx * cdx + cdy * cdy;
        const T det = Determinant(leaves);
        const auto abs = [](T x) { return Lanes::Absolute(x); };
        const T bc = abs(bdx * cdy) + abs(cdx * bdy);
        const T ca = abs(cdx * ady) + abs(adx * cdy);
        const T ab = abs(adx * bdy) + abs(bdx * ady);
        const T permanent = (bc * alift + ca * blift) + ab * clift;
        // Underflow: each product that rounds absolutely errs by at most
        // 2^-1075 and is multiplied again at most once, by a lift or by a minor
        // (sums and differences landing below 2^-1022 are exact). A lift is at
        // least each of its squares and a minor at most the sum of the other
        // two lifts (2 |xy| <= x^2 + y^2), all up to factors 1 + O(u) and
        // 2^-1075 terms: the twelve products of differences and the three of
        // the root add up to at most 2^-1075 (1 + u)^12 (2 L + 4 L + 3) <
        // 2^-1072 W, W = 1 + L, L = alift + blift + clift, in det and likewise
        // in the permanent.
        const T weight = (Lanes::Broadcast(1.0) + alift) + (blift + clift);
        return {det, permanent, weight};
    }
};

} // namespace qorcld

#endif
