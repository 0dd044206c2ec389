// The in-sphere test, described once: positive when e lies inside the sphere
// through positively oriented a, b, c, d. Stages B and C and the exact
// evaluation in InSphere.cpp. Internal to the library; never installed.
#ifndef QORCLD_INSPHERE_H
#define QORCLD_INSPHERE_H

#include "kernel/PredicateStages.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// The lifted coordinate (x^2 + y^2) + z^2 of the in-sphere test, on any of
// the domains of the determinant.
template <class T>
constexpr QORCLD_FORCE_INLINE auto Lift(const T& x, const T& y, const T& z)
{
    return (x * x + y * y) + z * z;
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

    // The determinant on its leaves d, the differences to the last point:
    // x of a, b, c, d, then y, then z (see Orient2DPredicate::Determinant).
    template <class Leaves>
    static constexpr QORCLD_FORCE_INLINE auto Determinant(const Leaves& d)
    {
        const auto &aex = d[0], &bex = d[1], &cex = d[2], &dex = d[3];
        const auto &aey = d[4], &bey = d[5], &cey = d[6], &dey = d[7];
        const auto &aez = d[8], &bez = d[9], &cez = d[10], &dez = d[11];
        const auto ab = aex * bey - bex * aey, bc = bex * cey - cex * bey;
        const auto cd = cex * dey - dex * cey, da = dex * aey - aex * dey;
        const auto ac = aex * cey - cex * aey, bd = bex * dey - dex * bey;
        const auto abc = (aez * bc - bez * ac) + cez * ab;
        const auto bcd = (bez * cd - cez * bd) + dez * bc;
        const auto cda = (cez * da + dez * ac) + aez * cd;
        const auto dab = (dez * ab + aez * bd) + bez * da;
        return (Lift(dex, dey, dez) * abc - Lift(cex, cey, cez) * dab)
            + (Lift(bex, bey, bez) * cda - Lift(aex, aey, aez) * bcd);
    }

    // The plain determinant, its permanent and the sign forms' underflow
    // weight. A point P is indexable: x, y, z at 0, 1, 2.
    template <class Lanes, class P>
    static QORCLD_FORCE_INLINE PlainDeterminant<Lanes> StageA(const P& a, const P& b, const P& c,
                                                              const P& d, const P& e)
    {
        using T = typename Lanes::Vector;
        const T leaves[] = {a[0] - e[0], b[0] - e[0], c[0] - e[0], d[0] - e[0],
                            a[1] - e[1], b[1] - e[1], c[1] - e[1], d[1] - e[1],
                            a[2] - e[2], b[2] - e[2], c[2] - e[2], d[2] - e[2]};
        const auto& [aex, bex, cex, dex, aey, bey, cey, dey, aez, bez, cez, dez] = leaves;
        const T det = Determinant(leaves);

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
        const T alift = Lift(aex, aey, aez), blift = Lift(bex, bey, bez);
        const T clift = Lift(cex, cey, cez), dlift = Lift(dex, dey, dez);
        const T permanent = ((ta * alift + tb * blift) + tc * clift) + td * dlift;
        // Underflow: each product that rounds absolutely errs by at most
        // 2^-1075 (sums and differences landing below 2^-1022 are exact). With
        // L the sum of the four lifts, which bounds every squared difference,
        // |z| (lift) <= (L + L^2) / 2 and every minor is at most L (2 |xy| <=
        // x^2 + y^2), all up to factors 1 + O(u) and 2^-1075 terms. The twelve
        // products of the minors meet a z difference and a lift (twice each
        // minor): 12 (L + L^2); the twelve products by z a lift: 12 L; the
        // twelve squares of the lifts a triple, at most 3 |z| L: 18 (L + L^2);
        // the four products of the root nothing: 4. In all at most
        // 2^-1075 (30 L^2 + 42 L + 4) < 2^-1069 W, W = (1 + L)^2, in det and
        // likewise in the permanent.
        const T grown = Lanes::Broadcast(1.0) + ((alift + blift) + (clift + dlift));
        return {det, permanent, grown * grown};
    }
};

} // namespace qorcld

#endif
