// Stage A of the predicates on the lanes of a vector register, one point a
// lane, made from each predicate's description for the SSE2 and AVX2 paths of
// the batch forms. Internal to the library; never installed.
#ifndef QORCLD_BATCH_LANES_H
#define QORCLD_BATCH_LANES_H

#include <cstddef>
#include <cstdint>
#include <utility>

#include "kernel/CpuFeatures.h"
#include "kernel/Predicates.h"

namespace qorcld {

// A vector path's stage A of one predicate: runs the first count points,
// rounded down to a multiple of the path's width, each as the last point
// against the fixed ones (all the predicate's points but the last), writing
// results as the single calls do, and returns how many it ran; the caller
// gives the others to single calls.
using VectorStageA = std::size_t (*)(const QORCldExactKernel& kernel, const double* const* fixed,
                                     const double* points, std::size_t count, std::size_t stride,
                                     double* results);

// A vector path: its stage A of each predicate, in the order of the list.
struct VectorPath {
    VectorStageA stageA[Predicates::kCount];
};

#if defined(QORCLD_BATCH_SSE2)
extern const VectorPath kSse2Path; // BatchPredicatesSse2.cpp
#endif
#if defined(QORCLD_BATCH_AVX2)
extern const VectorPath kAvx2Path; // BatchPredicatesAvx2.cpp
#endif

// The templates below take a Lanes type that provides, besides what
// ScalarLane gives (PredicateStages.h), where the comparisons return the mask
// of the lanes where they hold:
//   Vector: kWidth doubles (GCC and Clang vector types);
//   kWidth, and kAllLanes, the mask with the bit of every lane set;
//   Broadcast(x); Store(to, v); LoadPlanar(first, stride, x, y) and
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
std::size_t RunChunks(const double* points, std::size_t count, std::size_t stride,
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
struct LanePoint {
    typename Lanes::Vector coordinate[Dimension];

    static LanePoint Broadcast(const double* p)
    {
        LanePoint broadcast;
        for (int k = 0; k < Dimension; ++k) broadcast.coordinate[k] = Lanes::Broadcast(p[k]);
        return broadcast;
    }

    static LanePoint Load(const double* first, std::size_t stride)
    {
        LanePoint loaded;
        typename Lanes::Vector* c = loaded.coordinate;
        if constexpr (Dimension == 2) Lanes::LoadPlanar(first, stride, c[0], c[1]);
        else Lanes::LoadSpatial(first, stride, c[0], c[1], c[2]);
        return loaded;
    }

    const typename Lanes::Vector& operator[](int k) const { return coordinate[k]; }
};

// P's stage A and bound test on every lane, exactly the single call's, so each
// lane's det, scale and decision are the scalar ones bit for bit; then P's
// adaptive stages, one point at a time, on every lane left undecided. I
// indexes the fixed points.
template <class P, class Lanes, std::size_t... I>
std::size_t RunLanesAgainst(const QORCldExactKernel& kernel, const double* const* fixed,
                     const double* points, std::size_t count, std::size_t stride,
                     double* results, std::index_sequence<I...>)
{
    using Point = LanePoint<Lanes, P::kDimension>;
    const Point broadcast[] = {Point::Broadcast(fixed[I])...};
    const typename Lanes::Vector boundA = Lanes::Broadcast(kernel.*P::kBoundA);
    const auto stageA = [&](const double* first) {
        const PlainDeterminant<Lanes> plain =
            P::template StageA<Lanes>(broadcast[I]..., Point::Load(first, stride));
        const unsigned decided =
            ClearsBound<P::kStageATest, Lanes>(plain.det, boundA * plain.scale);
        return LaneStageA<Lanes>{plain.det, plain.scale, decided};
    };
    const auto adapt = [&](const double* last, double scale) {
        return (kernel.*P::kAdaptive)(fixed[I]..., last, scale);
    };
    return RunChunks<Lanes>(points, count, stride, results, stageA, adapt);
}

template <class P, class Lanes>
std::size_t RunLanes(const QORCldExactKernel& kernel, const double* const* fixed,
                     const double* points, std::size_t count, std::size_t stride,
                     double* results)
{
    return RunLanesAgainst<P, Lanes>(kernel, fixed, points, count, stride, results,
                                     std::make_index_sequence<P::kPoints - 1>());
}

// The vector path of Lanes: its stage A of each predicate in the list.
template <class Lanes, class... P>
constexpr VectorPath MakeVectorPath(PredicateList<P...>)
{
    return {{&RunLanes<P, Lanes>...}};
}

} // namespace qorcld

#endif
