// The in-sphere test, described once: positive when e lies inside the sphere
// through positively oriented a, b, c, d. Stages B and C and the exact
// evaluation in InSphere.cpp. Internal to the library; never installed.
#ifndef QORCLD_INSPHERE_H
#define QORCLD_INSPHERE_H

#include "kernel/PredicateStages.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// The lifted coordinate (x^2 + y^2) + z^2 of the in-sphere test.
template <class Lanes = ScalarLane>
QORCLD_FORCE_INLINE typename Lanes::Vector Lift(typename Lanes::Vector x, typename Lanes::Vector y,
                                                typename Lanes::Vector z)
{
    return (x * x + y * y) + z * z;
}

// The in-sphere determinant of the differences of pa, pb, pc, pd to pe.
template <class Lanes = ScalarLane, class T = typename Lanes::Vector>
QORCLD_FORCE_INLINE T InSpherePlainDeterminant(T aex, T aey, T aez, T bex, T bey, T bez, T cex,
                                               T cey, T cez, T dex, T dey, T dez)
{
    const T ab = aex * bey - bex * aey, bc = bex * cey - cex * bey;
    const T cd = cex * dey - dex * cey, da = dex * aey - aex * dey;
    const T ac = aex * cey - cex * aey, bd = bex * dey - dex * bey;
    const T abc = (aez * bc - bez * ac) + cez * ab;
    const T bcd = (bez * cd - cez * bd) + dez * bc;
    const T cda = (cez * da + dez * ac) + aez * cd;
    const T dab = (dez * ab + aez * bd) + bez * da;
    return (Lift<Lanes>(dex, dey, dez) * abc - Lift<Lanes>(cex, cey, cez) * dab)
           + (Lift<Lanes>(bex, bey, bez) * cda - Lift<Lanes>(aex, aey, aez) * bcd);
}

// The sign of the determinant of the rows (p - e, |p - e|^2) for p = a, b, c,
// d.
struct InSpherePredicate {
    static constexpr int kDimension = 3;
    static constexpr int kPoints = 5;

    // Stage A decides when |det| > _InSphereErrBoundA * permanent.
    static constexpr BoundTest kStageATest = BoundTest::Strict;
    static constexpr double QORCldExactKernel::*kBoundA = &QORCldExactKernel::_InSphereErrBoundA;
    // Stages B and C and the exact evaluation, given stage A's permanent.
    static constexpr auto kAdaptive = &QORCldExactKernel::InSphereAdapt;

    // The plain determinant and its permanent. A point P is indexable: x, y, z
    // at 0, 1, 2.
    template <class Lanes, class P>
    static QORCLD_FORCE_INLINE PlainDeterminant<Lanes> StageA(const P& a, const P& b, const P& c,
                                                              const P& d, const P& e)
    {
        using T = typename Lanes::Vector;
        const T aex = a[0] - e[0], bex = b[0] - e[0], cex = c[0] - e[0], dex = d[0] - e[0];
        const T aey = a[1] - e[1], bey = b[1] - e[1], cey = c[1] - e[1], dey = d[1] - e[1];
        const T aez = a[2] - e[2], bez = b[2] - e[2], cez = c[2] - e[2], dez = d[2] - e[2];

        const T det = InSpherePlainDeterminant<Lanes>(aex, aey, aez, bex, bey, bez, cex, cey, cez,
                                                      dex, dey, dez);

        // The products of the minors again for the permanent; the compiler forms
        // each product once.
        const auto abs = [](T x) { return Lanes::Absolute(x); };
        const T aexbey = abs(aex * bey), bexaey = abs(bex * aey);
        const T bexcey = abs(bex * cey), cexbey = abs(cex * bey);
        const T cexdey = abs(cex * dey), dexcey = abs(dex * cey);
        const T dexaey = abs(dex * aey), aexdey = abs(aex * dey);
        const T aexcey = abs(aex * cey), cexaey = abs(cex * aey);
        const T bexdey = abs(bex * dey), dexbey = abs(dex * bey);
        const T aezplus = abs(aez), bezplus = abs(bez), cezplus = abs(cez), dezplus = abs(dez);
        const T ta = ((cexdey + dexcey) * bezplus + (dexbey + bexdey) * cezplus)
                     + (bexcey + cexbey) * dezplus;
        const T tb = ((dexaey + aexdey) * cezplus + (aexcey + cexaey) * dezplus)
                     + (cexdey + dexcey) * aezplus;
        const T tc = ((aexbey + bexaey) * dezplus + (bexdey + dexbey) * aezplus)
                     + (dexaey + aexdey) * bezplus;
        const T td = ((bexcey + cexbey) * aezplus + (cexaey + aexcey) * bezplus)
                     + (aexbey + bexaey) * cezplus;
        const T permanent = ((ta * Lift<Lanes>(aex, aey, aez) + tb * Lift<Lanes>(bex, bey, bez))
                             + tc * Lift<Lanes>(cex, cey, cez))
                            + td * Lift<Lanes>(dex, dey, dez);
        return {det, permanent};
    }
};

} // namespace qorcld

#endif
