// The vector paths of the batch forms that this build holds and this
// processor runs, and the choice of the fastest one at load.
#include "kernel/BatchPredicates.h"

namespace qorcld {

const VectorPath* VectorPathOf(BatchPath path)
{
    if (!BatchPathRuns(path)) return nullptr;
    switch (path) {
#if defined(QORCLD_BATCH_AVX2)
    case BatchPath::Avx2:
        return &kAvx2Path;
#endif
#if defined(QORCLD_BATCH_SSE2)
    case BatchPath::Sse2:
        return &kSse2Path;
#endif
    default:
        return nullptr;
    }
}

namespace detail {

// Null until the initialiser below, a constant before any dynamic
// initialiser runs.
std::atomic<const VectorPath*> _FastestVectorPath{nullptr};

namespace {

const VectorPath* WidestVectorPath()
{
    for (const BatchPath path : {BatchPath::Avx2, BatchPath::Sse2})
        if (const VectorPath* vector = VectorPathOf(path)) return vector;
    return nullptr;
}

const bool _FastestVectorPathChosen =
    (_FastestVectorPath.store(WidestVectorPath(), std::memory_order_relaxed), true);

} // namespace
} // namespace detail

} // namespace qorcld
