// Stage A of the four predicates on the lanes of a vector register, one point
// a lane, shared by the SSE2 and AVX2 paths of the batch predicates. Each lane
// runs the single calls' own stage A (StageA.h) and bound test, so its det,
// its error-bound scale and its decision are the scalar ones bit for bit; the
// lanes that stage A leaves undecided go through the kernel's adaptive stages
// one by one.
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

// A point of each lane: a fixed point of the batch broadcast to every lane,
// or kWidth points loaded side by side.
template <class Lanes, int Dimension>
struct BroadcastPoint {
    typename Lanes::Vector coordinate[Dimension];

    BroadcastPoint() = default;
    explicit BroadcastPoint(const double* p)
    {
        for (int k = 0; k < Dimension; ++k) coordinate[k] = Lanes::Broadcast(p[k]);
    }
    const typename Lanes::Vector& operator[](int k) const { return coordinate[k]; }
};

template <class Lanes>
std::size_t Orient2DLanes(const QORCldExactKernel& kernel, const double* pa, const double* pb,
                          const double* points, std::size_t count, std::size_t stride,
                          double* results)
{
    using Point = BroadcastPoint<Lanes, 2>;
    const Point a(pa), b(pb);
    const typename Lanes::Vector boundA = Lanes::Broadcast(kernel._Orient2DErrBoundA);
    const auto stageA = [&](const double* first) {
        Point c;
        Lanes::LoadPlanar(first, stride, c.coordinate[0], c.coordinate[1]);
        const PlainDeterminant<Lanes> plain = Orient2DStageA<Lanes>(a, b, c);
        return LaneStageA<Lanes>{plain.det, plain.scale,
                                 Lanes::AtLeast(Lanes::Absolute(plain.det), boundA * plain.scale)};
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
    using Point = BroadcastPoint<Lanes, 3>;
    const Point a(pa), b(pb), c(pc);
    const typename Lanes::Vector boundA = Lanes::Broadcast(kernel._Orient3DErrBoundA);
    const auto stageA = [&](const double* first) {
        Point d;
        Lanes::LoadSpatial(first, stride, d.coordinate[0], d.coordinate[1], d.coordinate[2]);
        const PlainDeterminant<Lanes> plain = Orient3DStageA<Lanes>(a, b, c, d);
        return LaneStageA<Lanes>{plain.det, plain.scale,
                                 Lanes::Exceeds(Lanes::Absolute(plain.det), boundA * plain.scale)};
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
    using Point = BroadcastPoint<Lanes, 2>;
    const Point a(pa), b(pb), c(pc);
    const typename Lanes::Vector boundA = Lanes::Broadcast(kernel._InCircleErrBoundA);
    const auto stageA = [&](const double* first) {
        Point d;
        Lanes::LoadPlanar(first, stride, d.coordinate[0], d.coordinate[1]);
        const PlainDeterminant<Lanes> plain = InCircleStageA<Lanes>(a, b, c, d);
        return LaneStageA<Lanes>{plain.det, plain.scale,
                                 Lanes::Exceeds(Lanes::Absolute(plain.det), boundA * plain.scale)};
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
    using Point = BroadcastPoint<Lanes, 3>;
    const Point a(pa), b(pb), c(pc), d(pd);
    const typename Lanes::Vector boundA = Lanes::Broadcast(kernel._InSphereErrBoundA);
    const auto stageA = [&](const double* first) {
        Point e;
        Lanes::LoadSpatial(first, stride, e.coordinate[0], e.coordinate[1], e.coordinate[2]);
        const PlainDeterminant<Lanes> plain = InSphereStageA<Lanes>(a, b, c, d, e);
        return LaneStageA<Lanes>{plain.det, plain.scale,
                                 Lanes::Exceeds(Lanes::Absolute(plain.det), boundA * plain.scale)};
    };
    const auto adapt = [&](const double* pe, double permanent) {
        return kernel.InSphereAdapt(pa, pb, pc, pd, pe, permanent);
    };
    return RunLanes<Lanes>(points, count, stride, results, stageA, adapt);
}

} // namespace qorcld

#endif
