// Stage A of the predicates on the lanes of a vector register, one point a
// lane, made from each predicate's description for the SSE2 and AVX2 paths of
// the batch forms and of the batch sign forms. Internal; never installed.
#ifndef QORCLD_BATCH_LANES_H
#define QORCLD_BATCH_LANES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "kernel/CpuFeatures.h"
#include "kernel/FixedObjects.h"
#include "kernel/Predicates.h"
#include "kernel/SignStageA.h"

namespace qorcld {

// A vector path's stage A of one predicate: runs the first count points,
// rounded down to a multiple of the path's width, each as the last point
// against the fixed ones (all the predicate's points but the last), writing
// results as the single calls do, and returns how many it ran; the caller
// gives the others to single calls.
using VectorStageA = std::size_t (*)(const QORCldExactKernel& kernel, const double* const* fixed,
                                     const double* points, std::size_t count, std::size_t stride,
                                     double* results);

// The same for the batch sign forms, writing signs as the single sign calls
// do.
using VectorSignStageA = std::size_t (*)(const double* const* fixed, const double* points,
                                         std::size_t count, std::size_t stride, signed char* signs);

// A vector path: its stage A of each predicate, for the double and for the
// sign forms, in the order of the list.
struct VectorPath {
    VectorStageA stageA[Predicates::kCount];
    VectorSignStageA signStageA[Predicates::kCount];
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
//   SignBits(v): the mask of the lanes whose sign bit is set;
//   Broadcast(x); Store(to, v); LoadPlanar(first, stride, x, y) and
//     LoadSpatial(first, stride, x, y, z): the coordinates of kWidth points
//     stride doubles apart, reading no other double.

// Stage A of one group of points, once it has written the results of its
// lanes.
template <class Lanes>
struct LaneStageA {
    typename Lanes::Vector handOver; // what the later stages of an undecided lane take
    unsigned decided;                // bit k set: lane k's result is final
};

// stageA(first, to) on each group of kWidth consecutive points, writing their
// results at to, then adapt(point, handOver) on every lane it left undecided;
// returns the number of points run. Stage A runs over a whole chunk of points
// before the later stages of the chunk's undecided lanes: its loop then makes
// no call, so the fixed points stay in registers instead of being reloaded
// after calls that may clobber them.
template <class Lanes, class Result, class StageA, class Adapt>
std::size_t RunChunks(const double* points, std::size_t count, std::size_t stride, Result* results,
                      const StageA& stageA, const Adapt& adapt)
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
        double handOver[chunk];
        for (; done < end; done += width) {
            const LaneStageA<Lanes> lanes = stageA(points + done * stride, results + done);
            if (lanes.decided == Lanes::kAllLanes) continue;
            Lanes::Store(handOver + (done - start), lanes.handOver);
            undecided |= std::uint64_t{~lanes.decided & Lanes::kAllLanes} << (done - start);
        }
        for (std::size_t i = 0; undecided != 0; ++i, undecided >>= 1)
            if (undecided & 1u)
                results[start + i] =
                    static_cast<Result>(adapt(points + (start + i) * stride, handOver[i]));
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
        if constexpr (Dimension == 2)
            Lanes::LoadPlanar(first, stride, c[0], c[1]);
        else
            Lanes::LoadSpatial(first, stride, c[0], c[1], c[2]);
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
    const auto stageA = [&](const double* first, double* to) {
        const PlainDeterminant<Lanes> plain =
            P::template StageA<Lanes>(broadcast[I]..., Point::Load(first, stride));
        Lanes::Store(to, plain.det);
        const unsigned decided =
            ClearsBound<P::kStageATest, Lanes>(plain.det, boundA * plain.scale);
        return LaneStageA<Lanes>{plain.scale, decided};
    };
    const auto adapt = [&](const double* last, double scale) {
        return (kernel.*P::kAdaptive)(fixed[I]..., last, scale);
    };
    return RunChunks<Lanes>(points, count, stride, results, stageA, adapt);
}

template <class P, class Lanes>
std::size_t RunLanes(const QORCldExactKernel& kernel, const double* const* fixed,
                     const double* points, std::size_t count, std::size_t stride, double* results)
{
    return RunLanesAgainst<P, Lanes>(kernel, fixed, points, count, stride, results,
                                     std::make_index_sequence<P::kPoints - 1>());
}

// The signs of Width lanes for each mask of their sign bits: -1 where the
// lane's bit is set, else +1.
template <std::size_t Width>
struct SignPatterns {
    signed char of[1u << Width][Width];
};

template <std::size_t Width>
constexpr SignPatterns<Width> MakeSignPatterns()
{
    SignPatterns<Width> patterns{};
    for (unsigned mask = 0; mask < (1u << Width); ++mask)
        for (std::size_t k = 0; k < Width; ++k)
            patterns.of[mask][k] = static_cast<signed char>((mask >> k & 1u) ? -1 : 1);
    return patterns;
}

// Internal to each object (a variable template's linkage is otherwise
// external): the symbol checks of the objects compiled for other instructions
// cannot tell data from code in the bitcode of -flto builds.
template <std::size_t Width>
static constexpr SignPatterns<Width> kSignPatterns = MakeSignPatterns<Width>();

// Writes to[k] = -1 or +1 for each lane k of det, from its sign bit: the sign
// of every lane that its stage decides (a decided det is not zero).
template <class Lanes>
QORCLD_FORCE_INLINE void StoreSigns(signed char* to, typename Lanes::Vector det)
{
    std::memcpy(to, kSignPatterns<Lanes::kWidth>.of[Lanes::SignBits(det)], Lanes::kWidth);
}

// The sign forms' stage A on every lane, exactly the single sign call's (the
// same det, bound and underflow allowance), so each lane's decision is the
// scalar one; then the single call's later stages, given det, one point at a
// time on every lane left undecided.
template <class P, class Lanes, std::size_t... I>
std::size_t RunSignLanesAgainst(const double* const* fixed, const double* points, std::size_t count,
                                std::size_t stride, signed char* signs, std::index_sequence<I...>)
{
    using Point = LanePoint<Lanes, P::kDimension>;
    const Point broadcast[] = {Point::Broadcast(fixed[I])...};
    const typename Lanes::Vector bound = Lanes::Broadcast(SignStageA<P>::kBound);
    const typename Lanes::Vector allowance = Lanes::Broadcast(kUnderflowAllowance);
    const auto stageA = [&](const double* first, signed char* to) {
        const PlainDeterminant<Lanes> plain =
            P::template StageA<Lanes>(broadcast[I]..., Point::Load(first, stride));
        StoreSigns<Lanes>(to, plain.det);
        return LaneStageA<Lanes>{plain.det, SignDecided<Lanes>(plain, bound, allowance)};
    };
    const auto adapt = [&](const double* last, double det) {
        const double* const points[kMostPoints] = {fixed[I]..., last};
        return kSignStages.afterStageA[kPosition<P>](nullptr, points[0], points[1], points[2],
                                                     points[3], points[4], det);
    };
    return RunChunks<Lanes>(points, count, stride, signs, stageA, adapt);
}

// Against a fixed object whose fixed points are in the filter's range: a
// first stage on each lane, the determinant with the first fixed point as
// origin in plain doubles on the coefficients formed once, decided where
// |det| - allowance > kFirstStageBound P^ (FixedObjectConstants); the others
// go to the filter, and those it leaves to the single sign call.
template <class P, class Lanes>
std::size_t RunFixedObjectLanes(const PreparedObject<P>& object, const double* const* fixed,
                                const double* points, std::size_t count, std::size_t stride,
                                signed char* signs)
{
    using Vector = typename Lanes::Vector;
    using Point = LanePoint<Lanes, P::kDimension>;
    using Constants = FixedObjectConstants<P>;
    constexpr int coefficients = FixedObject<P>::kCoefficients;
    const Point origin = Point::Broadcast(object.origin);
    Vector hi[coefficients];
    PermanentTerm<Lanes> magnitude[coefficients];
    for (int i = 0; i < coefficients; ++i) {
        hi[i] = Lanes::Broadcast(object.hi[i]);
        magnitude[i] = {Lanes::Broadcast(object.magnitude[i])};
    }
    const Vector bound = Lanes::Broadcast(Constants::kFirstStageBound);
    const Vector allowance = Lanes::Broadcast(object.allowance);
    const auto stageA = [&](const double* first, signed char* to) {
        const Point last = Point::Load(first, stride);
        Vector x[P::kDimension];
        PermanentTerm<Lanes> xMagnitude[P::kDimension];
        for (int k = 0; k < P::kDimension; ++k) {
            x[k] = last[k] - origin[k];
            xMagnitude[k] = {Lanes::Absolute(x[k])};
        }
        const Vector det = FixedObject<P>::Determinant(hi, x);
        const Vector permanent = FixedObject<P>::Determinant(magnitude, xMagnitude).value;
        StoreSigns<Lanes>(to, det);
        return LaneStageA<Lanes>{
            permanent, Lanes::Exceeds(Lanes::Absolute(det) - allowance, bound * permanent)};
    };
    const auto adapt = [&](const double* last, double permanent) {
        const int sign = object.filter(object.hi, object.lo, object.origin, last, permanent);
        return sign != kUndecided ? sign : SingleSignAgainst<P>(fixed, last);
    };
    return RunChunks<Lanes>(points, count, stride, signs, stageA, adapt);
}

// The batch sign form against its fixed object where the fixed points are in
// the filter's range, else with the single sign call's stages. Fewer points
// than a vector holds are the single calls' alone: nothing is prepared.
template <class P, class Lanes>
std::size_t RunSignLanes(const double* const* fixed, const double* points, std::size_t count,
                         std::size_t stride, signed char* signs)
{
    if (count < Lanes::kWidth) return 0;
    const PreparedObject<P> object = PrepareObject<P>(fixed);
    if (object.inRange)
        return RunFixedObjectLanes<P, Lanes>(object, fixed, points, count, stride, signs);
    return RunSignLanesAgainst<P, Lanes>(fixed, points, count, stride, signs,
                                         std::make_index_sequence<P::kPoints - 1>());
}

// The vector path of Lanes: its stage A of each predicate in the list.
template <class Lanes, class... P>
constexpr VectorPath MakeVectorPath(PredicateList<P...>)
{
    return {{&RunLanes<P, Lanes>...}, {&RunSignLanes<P, Lanes>...}};
}

} // namespace qorcld

#endif
