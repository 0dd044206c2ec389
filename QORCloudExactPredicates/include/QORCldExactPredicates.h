// Exact geometric predicates on binary64 points: orientation in the plane and
// in space, in-circle and in-sphere tests.
#ifndef QORCLD_EXACT_PREDICATES_H
#define QORCLD_EXACT_PREDICATES_H

#include <cstddef>

#include "QORCldExport.h"

// Every predicate returns a double whose sign is the exact sign of its
// determinant; the magnitude is only an approximation of the determinant.
//
// Caller's obligations, for every predicate:
//  - the calling thread rounds to nearest (the process default; interval
//    arithmetic leaves the thread rounding toward minus infinity, see
//    QORCldRounding);
//  - coordinates are finite and their differences and products neither
//    overflow nor underflow. Other input gives an unspecified value, never a
//    crash.
// A point is a pointer to consecutive coordinates (x, y) in the plane or
// (x, y, z) in space; points are only read. The predicates allocate nothing,
// keep no state and may be called from any number of threads at once.
// The object is stateless: all instances are interchangeable.
class QORCLD_EXPORT QORCldExactPredicates
{
public:
    QORCldExactPredicates() {}
    QORCldExactPredicates(const QORCldExactPredicates&) = default;
    QORCldExactPredicates& operator=(const QORCldExactPredicates&) { return *this; }

    // Positive when a, b, c run counterclockwise, negative when clockwise,
    // zero when collinear: the sign of (ax-cx)(by-cy) - (ay-cy)(bx-cx).
    double Orient2D(double* const a, double* const b, double* const c);
    double Orient2D(const double* a, const double* b, const double* c) const;

    // Positive when d lies below the plane through a, b, c (above being the
    // side from which a, b, c appear counterclockwise), negative when above,
    // zero when coplanar.
    double Orient3D(double* const a, double* const b, double* const c, double* const d);
    double Orient3D(const double* a, const double* b, const double* c, const double* d) const;

    // For counterclockwise a, b, c: positive when d lies inside their circle,
    // negative outside, zero on it. Clockwise a, b, c reverse the sign.
    // Needs about 25 KB of the calling thread's stack when the input is nearly
    // cocircular.
    double InCircle(double* const a, double* const b, double* const c, double* const d);
    double InCircle(const double* a, const double* b, const double* c, const double* d) const;

    // For positively oriented a, b, c, d (Orient3D(a, b, c, d) > 0): positive
    // when e lies inside their sphere, negative outside, zero on it.
    // Negatively oriented a, b, c, d reverse the sign.
    // Needs about 217 KB of the calling thread's stack when the input is nearly
    // cospherical.
    double InSphere(double* const a, double* const b, double* const c, double* const d,
                    double* const e);
    double InSphere(const double* a, const double* b, const double* c, const double* d,
                    const double* e) const;

    // Batch forms: one fixed line, plane, circle or sphere against count
    // points. Point i starts at points + i * stride (stride counts doubles and
    // is at least the dimension), and results[i] is, bit for bit, what the
    // single call returns with that point as its last argument. results must
    // not overlap the points.
    void Orient2D(const double* a, const double* b, const double* points, std::size_t count,
                  std::size_t stride, double* results) const;
    void Orient3D(const double* a, const double* b, const double* c, const double* points,
                  std::size_t count, std::size_t stride, double* results) const;
    void InCircle(const double* a, const double* b, const double* c, const double* points,
                  std::size_t count, std::size_t stride, double* results) const;
    void InSphere(const double* a, const double* b, const double* c, const double* d,
                  const double* points, std::size_t count, std::size_t stride,
                  double* results) const;
};

// Marks the library; always returns 1.
extern "C" QORCLD_EXPORT int VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates();

#endif
