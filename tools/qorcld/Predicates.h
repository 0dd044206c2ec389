// The four predicates as the qorcld tool names them: their commands, their
// points, and their evaluation on any kernel, the library's own or a copy
// with other bounds.
#ifndef QORCLD_TOOL_PREDICATES_H
#define QORCLD_TOOL_PREDICATES_H

#include "kernel/QORCldExactKernel.h"

namespace qorcld_tool {

enum class Predicate { Orient2D, Orient3D, InCircle, InSphere };

struct PredicateInfo {
    const char* command; // "orient2d"
    int dimension;       // coordinates per point: 2 or 3
    int pointCount;      // points of one case, the last one the classified point
    // The stage bounds of this predicate in the kernel.
    double QORCldExactKernel::*boundA;
    double QORCldExactKernel::*boundB;
    double QORCldExactKernel::*boundC;
};

const PredicateInfo& Info(Predicate predicate);

// The predicate on points[0 .. pointCount - 1], each of `dimension` doubles,
// evaluated by `kernel`.
double Evaluate(const QORCldExactKernel& kernel, Predicate predicate,
                const double* const* points);

} // namespace qorcld_tool

#endif
