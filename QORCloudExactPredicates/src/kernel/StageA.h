// Stage A of the four predicates: the plain determinant and the scale of its
// error bound, for the single calls on doubles and for the batch forms on
// vector registers, one point a lane. Internal to the library; never installed.
#ifndef QORCLD_STAGE_A_H
#define QORCLD_STAGE_A_H

#include <cmath>

#include "kernel/ErrorFreeTransformations.h"

namespace qorcld {

// A Lanes type gives Vector, whose +, - and * act lane by lane, each lane one
// binary64 operation rounded as the scalar one, and Absolute, which clears
// the sign bits as std::fabs does. Every function below performs its
// operations in the order and grouping written, so each lane computes exactly
// what the single call computes. This is the single calls' one lane.
struct ScalarLane {
    using Vector = double;
    static double Absolute(double x) { return std::fabs(x); }
};

template <class Lanes>
struct PlainDeterminant {
    typename Lanes::Vector det;
    // detsum or permanent: what the bound scales and the adaptive stages take.
    typename Lanes::Vector scale;
};

// Each function below is forced inline: the single calls' stage A must stay
// free of calls.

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

// A point P is indexable: x, y (and z) at 0, 1 (and 2).

template <class Lanes, class P>
QORCLD_FORCE_INLINE PlainDeterminant<Lanes> Orient2DStageA(const P& a, const P& b, const P& c)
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

template <class Lanes, class P>
QORCLD_FORCE_INLINE PlainDeterminant<Lanes> Orient3DStageA(const P& a, const P& b, const P& c,
                                                           const P& d)
{
    using T = typename Lanes::Vector;
    const T adx = a[0] - d[0], bdx = b[0] - d[0], cdx = c[0] - d[0];
    const T ady = a[1] - d[1], bdy = b[1] - d[1], cdy = c[1] - d[1];
    const T adz = a[2] - d[2], bdz = b[2] - d[2], cdz = c[2] - d[2];
    const T bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const T cdxady = cdx * ady, adxcdy = adx * cdy;
    const T adxbdy = adx * bdy, bdxady = bdx * ady;
    const T det = ((bdxcdy - cdxbdy) * adz + (cdxady - adxcdy) * bdz) + (adxbdy - bdxady) * cdz;
    const auto abs = [](T x) { return Lanes::Absolute(x); };
    const T permanent = ((abs(bdxcdy) + abs(cdxbdy)) * abs(adz)
                         + (abs(cdxady) + abs(adxcdy)) * abs(bdz))
                        + (abs(adxbdy) + abs(bdxady)) * abs(cdz);
    return {det, permanent};
}

template <class Lanes, class P>
QORCLD_FORCE_INLINE PlainDeterminant<Lanes> InCircleStageA(const P& a, const P& b, const P& c,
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
    const T permanent = ((abs(bdxcdy) + abs(cdxbdy)) * alift + (abs(cdxady) + abs(adxcdy)) * blift)
                        + (abs(adxbdy) + abs(bdxady)) * clift;
    return {det, permanent};
}

template <class Lanes, class P>
QORCLD_FORCE_INLINE PlainDeterminant<Lanes> InSphereStageA(const P& a, const P& b, const P& c,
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

} // namespace qorcld

#endif
