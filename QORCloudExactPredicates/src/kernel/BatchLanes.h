// Stage A of the four predicates on the lanes of a vector register, one point
// a lane, shared by the SSE2 and AVX2 paths of the batch predicates. Each lane
// performs the very operations of the kernel's stage A (QORCldExactKernel.h),
// in the same order and grouping, so its det, its error-bound scale and its
// decision are the scalar ones bit for bit; the lanes that stage A leaves
// undecided go through the kernel's adaptive stages one by one.
#ifndef QORCLD_BATCH_LANES_H
#define QORCLD_BATCH_LANES_H

#include <cstddef>
#include <cstdint>

#include "kernel/CpuFeatures.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// A vector path's entry points. Each runs the first count points, rounded
// down to a multiple of the path's width, and returns how many it ran; the
// caller gives the others to single calls.
struct VectorStageA {
    std::size_t (*orient2D)(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                            const double* points, std::size_t count, std::size_t stride,
                            double* results);
    std::size_t (*orient3D)(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                            const double* pc, const double* points, std::size_t count,
                            std::size_t stride, double* results);
    std::size_t (*inCircle)(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                            const double* pc, const double* points, std::size_t count,
                            std::size_t stride, double* results);
    std::size_t (*inSphere)(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                            const double* pc, const double* pd, const double* points,
                            std::size_t count, std::size_t stride, double* results);
};

#if defined(QORCLD_BATCH_SSE2)
extern const VectorStageA kSse2StageA; // BatchPredicatesSse2.cpp
#endif
#if defined(QORCLD_BATCH_AVX2)
extern const VectorStageA kAvx2StageA; // BatchPredicatesAvx2.cpp
#endif

// The templates below take a Lanes type that provides:
//   Vector: kWidth doubles, with +, - and * acting lane by lane, each lane one
//     binary64 operation rounded as the scalar one (GCC and Clang vector types);
//   kWidth, and kAllLanes, the mask with the bit of every lane set;
//   Broadcast(x); Absolute(v), which clears the sign bits as std::fabs does;
//   AtLeast(v, w) and Exceeds(v, w): the mask of the lanes where v >= w, v > w,
//     false where either is NaN, as the scalar comparisons;
//   Store(to, v); LoadPlanar(first, stride, x, y) and
//     LoadSpatial(first, stride, x, y, z): the coordinates of kWidth points
//     stride doubles apart, reading no other double.

// Stage A of one group of points.
template <class Lanes>
struct LaneStageA {
    typename Lanes::Vector det;
    typename Lanes::Vector scale; // detsum or permanent: what the adaptive stages take
    unsigned decided;             // bit k set: lane k's det clears its bound
};

// stageA on each group of kWidth consecutive points, then adapt(point, scale)
// on every lane it left undecided; returns the number of points run. Stage A
// runs over a whole chunk of points before the adaptive stages of the chunk's
// undecided lanes: its loop then makes no call, so the fixed points stay in
// registers instead of being reloaded after calls that may clobber them.
template <class Lanes, class StageA, class Adapt>
std::size_t RunLanes(const double* points, std::size_t count, std::size_t stride,
                     double* results, const StageA& stageA, const Adapt& adapt)
{
    constexpr std::size_t width = Lanes::kWidth;
    constexpr std::size_t chunk = 64; // the bits of undecided
    static_assert(chunk % width == 0, "a chunk holds whole vectors");
    std::size_t done = 0;
    while (count - done >= width) {
        const std::size_t start = done;
        // Not std::min: unoptimised, its instantiation here would be an
        // out-of-line function of the AVX2 object that other objects may link.
        const std::size_t whole = (count - start) / width * width;
        const std::size_t end = start + (whole < chunk ? whole : chunk);
        std::uint64_t undecided = 0; // bit i set: stage A left point start + i undecided
        double scale[chunk];
        for (; done < end; done += width) {
            const LaneStageA<Lanes> lanes = stageA(points + done * stride);
            Lanes::Store(results + done, lanes.det);
            if (lanes.decided == Lanes::kAllLanes) continue;
            Lanes::Store(scale + (done - start), lanes.scale);
            undecided |= std::uint64_t{~lanes.decided & Lanes::kAllLanes} << (done - start);
        }
        for (std::size_t i = 0; undecided != 0; ++i, undecided >>= 1)
            if (undecided & 1u) results[start + i] = adapt(points + (start + i) * stride, scale[i]);
    }
    return done;
}

template <class Lanes>
std::size_t Orient2DLanes(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                          const double* points, std::size_t count, std::size_t stride,
                          double* results)
{
    using Vector = typename Lanes::Vector;
    const Vector ax = Lanes::Broadcast(pa[0]), ay = Lanes::Broadcast(pa[1]);
    const Vector bx = Lanes::Broadcast(pb[0]), by = Lanes::Broadcast(pb[1]);
    const Vector boundA = Lanes::Broadcast(kernel._Orient2DErrBoundA);
    const auto stageA = [&](const double* first) {
        Vector cx, cy;
        Lanes::LoadPlanar(first, stride, cx, cy);
        const Vector detleft = (ax - cx) * (by - cy);
        const Vector detright = (ay - cy) * (bx - cx);
        const Vector det = detleft - detright;
        // As the single call's stage A: |detleft| + |detright|, which returns
        // det for products of opposite signs even when they are infinities.
        const Vector detsum = Lanes::Absolute(detleft) + Lanes::Absolute(detright);
        const Vector errbound = boundA * detsum;
        return LaneStageA<Lanes>{det, detsum, Lanes::AtLeast(Lanes::Absolute(det), errbound)};
    };
    const auto adapt = [&](const double* pc, double detsum) {
        return kernel.Orient2DAdapt(pa, pb, pc, detsum);
    };
    return RunLanes<Lanes>(points, count, stride, results, stageA, adapt);
}

template <class Lanes>
std::size_t Orient3DLanes(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                          const double* pc, const double* points, std::size_t count,
                          std::size_t stride, double* results)
{
    using Vector = typename Lanes::Vector;
    const Vector ax = Lanes::Broadcast(pa[0]), ay = Lanes::Broadcast(pa[1]);
    const Vector az = Lanes::Broadcast(pa[2]), bx = Lanes::Broadcast(pb[0]);
    const Vector by = Lanes::Broadcast(pb[1]), bz = Lanes::Broadcast(pb[2]);
    const Vector cx = Lanes::Broadcast(pc[0]), cy = Lanes::Broadcast(pc[1]);
    const Vector cz = Lanes::Broadcast(pc[2]);
    const Vector boundA = Lanes::Broadcast(kernel._Orient3DErrBoundA);
    const auto stageA = [&](const double* first) {
        Vector dx, dy, dz;
        Lanes::LoadSpatial(first, stride, dx, dy, dz);
        const Vector adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
        const Vector ady = ay - dy, bdy = by - dy, cdy = cy - dy;
        const Vector adz = az - dz, bdz = bz - dz, cdz = cz - dz;
        const Vector bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
        const Vector cdxady = cdx * ady, adxcdy = adx * cdy;
        const Vector adxbdy = adx * bdy, bdxady = bdx * ady;
        const Vector det = ((bdxcdy - cdxbdy) * adz + (cdxady - adxcdy) * bdz)
                           + (adxbdy - bdxady) * cdz;
        const auto abs = [](Vector v) { return Lanes::Absolute(v); };
        const Vector permanent = ((abs(bdxcdy) + abs(cdxbdy)) * abs(adz)
                                  + (abs(cdxady) + abs(adxcdy)) * abs(bdz))
                                 + (abs(adxbdy) + abs(bdxady)) * abs(cdz);
        const Vector errbound = boundA * permanent;
        return LaneStageA<Lanes>{det, permanent, Lanes::Exceeds(abs(det), errbound)};
    };
    const auto adapt = [&](const double* pd, double permanent) {
        return kernel.Orient3DAdapt(pa, pb, pc, pd, permanent);
    };
    return RunLanes<Lanes>(points, count, stride, results, stageA, adapt);
}

template <class Lanes>
std::size_t InCircleLanes(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                          const double* pc, const double* points, std::size_t count,
                          std::size_t stride, double* results)
{
    using Vector = typename Lanes::Vector;
    const Vector ax = Lanes::Broadcast(pa[0]), ay = Lanes::Broadcast(pa[1]);
    const Vector bx = Lanes::Broadcast(pb[0]), by = Lanes::Broadcast(pb[1]);
    const Vector cx = Lanes::Broadcast(pc[0]), cy = Lanes::Broadcast(pc[1]);
    const Vector boundA = Lanes::Broadcast(kernel._InCircleErrBoundA);
    const auto stageA = [&](const double* first) {
        Vector dx, dy;
        Lanes::LoadPlanar(first, stride, dx, dy);
        const Vector adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
        const Vector ady = ay - dy, bdy = by - dy, cdy = cy - dy;
        const Vector bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
        const Vector cdxady = cdx * ady, adxcdy = adx * cdy;
        const Vector adxbdy = adx * bdy, bdxady = bdx * ady;
        const Vector alift = adx * adx + ady * ady;
        const Vector blift = bdx * bdx + bdy * bdy;
        const Vector clift = cdx * cdx + cdy * cdy;
        const Vector det = ((bdxcdy - cdxbdy) * alift + (cdxady - adxcdy) * blift)
                           + (adxbdy - bdxady) * clift;
        const auto abs = [](Vector v) { return Lanes::Absolute(v); };
        const Vector permanent = ((abs(bdxcdy) + abs(cdxbdy)) * alift
                                  + (abs(cdxady) + abs(adxcdy)) * blift)
                                 + (abs(adxbdy) + abs(bdxady)) * clift;
        const Vector errbound = boundA * permanent;
        return LaneStageA<Lanes>{det, permanent, Lanes::Exceeds(abs(det), errbound)};
    };
    const auto adapt = [&](const double* pd, double permanent) {
        return kernel.InCircleAdapt(pa, pb, pc, pd, permanent);
    };
    return RunLanes<Lanes>(points, count, stride, results, stageA, adapt);
}

template <class Lanes>
std::size_t InSphereLanes(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                          const double* pc, const double* pd, const double* points,
                          std::size_t count, std::size_t stride, double* results)
{
    using Vector = typename Lanes::Vector;
    const Vector ax = Lanes::Broadcast(pa[0]), ay = Lanes::Broadcast(pa[1]);
    const Vector az = Lanes::Broadcast(pa[2]), bx = Lanes::Broadcast(pb[0]);
    const Vector by = Lanes::Broadcast(pb[1]), bz = Lanes::Broadcast(pb[2]);
    const Vector cx = Lanes::Broadcast(pc[0]), cy = Lanes::Broadcast(pc[1]);
    const Vector cz = Lanes::Broadcast(pc[2]), dx = Lanes::Broadcast(pd[0]);
    const Vector dy = Lanes::Broadcast(pd[1]), dz = Lanes::Broadcast(pd[2]);
    const Vector boundA = Lanes::Broadcast(kernel._InSphereErrBoundA);
    const auto stageA = [&](const double* first) {
        Vector ex, ey, ez;
        Lanes::LoadSpatial(first, stride, ex, ey, ez);
        const Vector aex = ax - ex, bex = bx - ex, cex = cx - ex, dex = dx - ex;
        const Vector aey = ay - ey, bey = by - ey, cey = cy - ey, dey = dy - ey;
        const Vector aez = az - ez, bez = bz - ez, cez = cz - ez, dez = dz - ez;

        const Vector aexbey = aex * bey, bexaey = bex * aey;
        const Vector ab = aexbey - bexaey;
        const Vector bexcey = bex * cey, cexbey = cex * bey;
        const Vector bc = bexcey - cexbey;
        const Vector cexdey = cex * dey, dexcey = dex * cey;
        const Vector cd = cexdey - dexcey;
        const Vector dexaey = dex * aey, aexdey = aex * dey;
        const Vector da = dexaey - aexdey;
        const Vector aexcey = aex * cey, cexaey = cex * aey;
        const Vector ac = aexcey - cexaey;
        const Vector bexdey = bex * dey, dexbey = dex * bey;
        const Vector bd = bexdey - dexbey;

        const Vector abc = (aez * bc - bez * ac) + cez * ab;
        const Vector bcd = (bez * cd - cez * bd) + dez * bc;
        const Vector cda = (cez * da + dez * ac) + aez * cd;
        const Vector dab = (dez * ab + aez * bd) + bez * da;

        const Vector alift = (aex * aex + aey * aey) + aez * aez;
        const Vector blift = (bex * bex + bey * bey) + bez * bez;
        const Vector clift = (cex * cex + cey * cey) + cez * cez;
        const Vector dlift = (dex * dex + dey * dey) + dez * dez;

        const Vector det = (dlift * abc - clift * dab) + (blift * cda - alift * bcd);

        const auto abs = [](Vector v) { return Lanes::Absolute(v); };
        const Vector aezplus = abs(aez), bezplus = abs(bez);
        const Vector cezplus = abs(cez), dezplus = abs(dez);
        const Vector aexbeyplus = abs(aexbey), bexaeyplus = abs(bexaey);
        const Vector bexceyplus = abs(bexcey), cexbeyplus = abs(cexbey);
        const Vector cexdeyplus = abs(cexdey), dexceyplus = abs(dexcey);
        const Vector dexaeyplus = abs(dexaey), aexdeyplus = abs(aexdey);
        const Vector aexceyplus = abs(aexcey), cexaeyplus = abs(cexaey);
        const Vector bexdeyplus = abs(bexdey), dexbeyplus = abs(dexbey);
        const Vector ta = ((cexdeyplus + dexceyplus) * bezplus
                           + (dexbeyplus + bexdeyplus) * cezplus)
                          + (bexceyplus + cexbeyplus) * dezplus;
        const Vector tb = ((dexaeyplus + aexdeyplus) * cezplus
                           + (aexceyplus + cexaeyplus) * dezplus)
                          + (cexdeyplus + dexceyplus) * aezplus;
        const Vector tc = ((aexbeyplus + bexaeyplus) * dezplus
                           + (bexdeyplus + dexbeyplus) * aezplus)
                          + (dexaeyplus + aexdeyplus) * bezplus;
        const Vector td = ((bexceyplus + cexbeyplus) * aezplus
                           + (cexaeyplus + aexceyplus) * bezplus)
                          + (aexbeyplus + bexaeyplus) * cezplus;
        const Vector permanent = ((ta * alift + tb * blift) + tc * clift) + td * dlift;
        const Vector errbound = boundA * permanent;
        return LaneStageA<Lanes>{det, permanent, Lanes::Exceeds(abs(det), errbound)};
    };
    const auto adapt = [&](const double* pe, double permanent) {
        return kernel.InSphereAdapt(pa, pb, pc, pd, pe, permanent);
    };
    return RunLanes<Lanes>(points, count, stride, results, stageA, adapt);
}

} // namespace qorcld

#endif
