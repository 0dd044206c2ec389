// The batch predicates: the chosen path's vector stage A on whole groups of
// points, single calls for the points after the last whole group (or for all
// of them on the portable path).
#include "kernel/BatchPredicates.h"

#include "kernel/BatchLanes.h"

namespace qorcld {
namespace {

// The vector stage A of path; null for the portable path.
const VectorStageA* VectorPath(BatchPath path)
{
    switch (path) {
#if defined(QORCLD_BATCH_AVX2)
    case BatchPath::Avx2: return &kAvx2StageA;
#endif
#if defined(QORCLD_BATCH_SSE2)
    case BatchPath::Sse2: return &kSse2StageA;
#endif
    default: return nullptr;
    }
}

} // namespace

void BatchOrient2D(BatchPath path, const QORCldExactKernel& kernel, const double* pa,
                   const double* pb, const double* points, std::size_t count,
                   std::size_t stride, double* results)
{
    const VectorStageA* vector = VectorPath(path);
    std::size_t i = vector ? vector->orient2D(kernel, pa, pb, points, count, stride, results) : 0;
    for (; i < count; ++i) results[i] = kernel.Orient2D(pa, pb, points + i * stride);
}

void BatchOrient3D(BatchPath path, const QORCldExactKernel& kernel, const double* pa,
                   const double* pb, const double* pc, const double* points, std::size_t count,
                   std::size_t stride, double* results)
{
    const VectorStageA* vector = VectorPath(path);
    std::size_t i =
        vector ? vector->orient3D(kernel, pa, pb, pc, points, count, stride, results) : 0;
    for (; i < count; ++i) results[i] = kernel.Orient3D(pa, pb, pc, points + i * stride);
}

void BatchInCircle(BatchPath path, const QORCldExactKernel& kernel, const double* pa,
                   const double* pb, const double* pc, const double* points, std::size_t count,
                   std::size_t stride, double* results)
{
    const VectorStageA* vector = VectorPath(path);
    std::size_t i =
        vector ? vector->inCircle(kernel, pa, pb, pc, points, count, stride, results) : 0;
    for (; i < count; ++i) results[i] = kernel.InCircle(pa, pb, pc, points + i * stride);
}

void BatchInSphere(BatchPath path, const QORCldExactKernel& kernel, const double* pa,
                   const double* pb, const double* pc, const double* pd, const double* points,
                   std::size_t count, std::size_t stride, double* results)
{
    const VectorStageA* vector = VectorPath(path);
    std::size_t i =
        vector ? vector->inSphere(kernel, pa, pb, pc, pd, points, count, stride, results) : 0;
    for (; i < count; ++i) results[i] = kernel.InSphere(pa, pb, pc, pd, points + i * stride);
}

} // namespace qorcld
