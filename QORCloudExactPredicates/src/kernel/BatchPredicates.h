// The batch forms: a predicate's stage A on several points at once on a vector
// path, its single calls for the rest. Internal; the facade runs them on the
// fastest path, the tests on every path.
#ifndef QORCLD_BATCH_PREDICATES_H
#define QORCLD_BATCH_PREDICATES_H

#include <atomic>
#include <cstddef>
#include <utility>

#include "kernel/BatchLanes.h"
#include "kernel/CpuFeatures.h"
#include "kernel/Predicates.h"

namespace qorcld {

// The vector path of `path`; null for the portable path, and for a path this
// build does not hold or this processor does not run.
const VectorPath* VectorPathOf(BatchPath path);

namespace detail {
extern std::atomic<const VectorPath*> _FastestVectorPath; // BatchPredicates.cpp
} // namespace detail

// The widest vector path that runs here, chosen once at load; null where none
// runs, and before the choice (a call from another library's load-time code),
// when single calls do all the work, with the same results.
inline const VectorPath* FastestVectorPath()
{
    return detail::_FastestVectorPath.load(std::memory_order_relaxed);
}

template <class P, std::size_t... I>
QORCLD_FORCE_INLINE double EvaluateAgainst(const QORCldExactKernel& kernel,
                                           const double* const* fixed, const double* last,
                                           std::index_sequence<I...>)
{
    return Evaluate<P>(kernel, fixed[I]..., last);
}

// Writes results[i] for i < count: bit for bit what P's single call returns
// with the fixed points (all of P's points but the last) and points + i *
// stride last, on vector path `path` (or single calls alone, path null).
// Preconditions: each point has P's dimension of coordinates (only those are
// read); results does not overlap the points.
template <class P>
void RunBatch(const VectorPath* path, const QORCldExactKernel& kernel, const double* const* fixed,
              const double* points, std::size_t count, std::size_t stride, double* results)
{
    std::size_t i =
        path ? path->stageA[kPosition<P>](kernel, fixed, points, count, stride, results) : 0;
    for (; i < count; ++i)
        results[i] = EvaluateAgainst<P>(kernel, fixed, points + i * stride,
                                        std::make_index_sequence<P::kPoints - 1>());
}

} // namespace qorcld

#endif
