// The batch predicates: one fixed line, plane, circle or sphere against many
// points, stage A on several points at once in vector registers. Internal;
// the facade calls them on the fastest path, the tests on every path.
#ifndef QORCLD_BATCH_PREDICATES_H
#define QORCLD_BATCH_PREDICATES_H

#include <cstddef>

#include "kernel/CpuFeatures.h"
#include "kernel/QORCldExactKernel.h"

namespace qorcld {

// Each writes results[i] for i < count: bit for bit what the kernel's single
// call returns with points + i * stride as its last point, whatever the path.
// Preconditions: BatchPathRuns(path); each point has the predicate's
// dimension of coordinates (only those are read); results does not overlap
// the points.
void BatchOrient2D(BatchPath path, const QORCldExactKernel& kernel, const double* pa,
                   const double* pb, const double* points, std::size_t count,
                   std::size_t stride, double* results);
void BatchOrient3D(BatchPath path, const QORCldExactKernel& kernel, const double* pa,
                   const double* pb, const double* pc, const double* points, std::size_t count,
                   std::size_t stride, double* results);
void BatchInCircle(BatchPath path, const QORCldExactKernel& kernel, const double* pa,
                   const double* pb, const double* pc, const double* points, std::size_t count,
                   std::size_t stride, double* results);
void BatchInSphere(BatchPath path, const QORCldExactKernel& kernel, const double* pa,
                   const double* pb, const double* pc, const double* pd, const double* points,
                   std::size_t count, std::size_t stride, double* results);

} // namespace qorcld

#endif
