// The four predicates as the qorcld tool names them: their commands, their
// points, and the library's calls on one case or on a block of points.
#ifndef QORCLD_TOOL_PREDICATES_H
#define QORCLD_TOOL_PREDICATES_H

#include <cstddef>

namespace qorcld_tool {

enum class Predicate { Orient2D, Orient3D, InCircle, InSphere };

struct PredicateInfo {
    const char* command; // "orient2d"
    int dimension;       // coordinates per point: 2 or 3
    int pointCount;      // points of one case, the last one the classified point
};

const PredicateInfo& Info(Predicate predicate);

// -1, 0 or +1: the sign of a double-returning call's value.
inline int SignOf(double value)
{
    return (value > 0) - (value < 0);
}

// On one case, points[0 .. pointCount - 1], each of `dimension` doubles: the
// double-returning call, the sign form, and the perturbed form with
// indices[i] the index of points[i].
double Value(Predicate predicate, const double* const* points);
int Sign(Predicate predicate, const double* const* points);
int PerturbedSign(Predicate predicate, const double* const* points, const std::size_t* indices);

// The fixed points fixed[0 .. pointCount - 2] against `count` points of three
// doubles each (z ignored in the plane): the batch form, the batch sign form,
// and the batch perturbed form with fixedIndices[i] the index of fixed[i] and
// firstIndex + i that of point i.
void BatchValues(Predicate predicate, const double* const* fixed, const double* points,
                 std::size_t count, double* values);
void BatchSigns(Predicate predicate, const double* const* fixed, const double* points,
                std::size_t count, signed char* signs);
void BatchPerturbedSigns(Predicate predicate, const double* const* fixed,
                         const std::size_t* fixedIndices, const double* points,
                         std::size_t firstIndex, std::size_t count, signed char* signs);

} // namespace qorcld_tool

#endif
