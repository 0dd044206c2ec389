/// \file
/// Exact geometric predicates on binary64 points: orientation in the plane and
/// in space, in-circle and in-sphere tests.
#ifndef QORCLD_EXACT_PREDICATES_H
#define QORCLD_EXACT_PREDICATES_H

#include <cstddef>

#include "QORCldExport.h"

/// The four exact predicates: Orient2D, Orient3D, InCircle and InSphere.
///
/// Every predicate returns a double whose sign is the exact sign of its
/// determinant; the magnitude is only an approximation of the determinant. A
/// plain floating-point evaluation decides when an error bound proves its
/// sign; only nearly degenerate input runs the more precise stages, ending in
/// an exact evaluation over floating-point expansions.
///
/// Caller's obligations, for every predicate:
///  - the calling thread rounds to nearest (the process default; interval
///    arithmetic leaves the thread rounding toward minus infinity, see
///    QORCldRounding). The predicates neither read nor set the rounding
///    direction; under another direction their signs may be wrong;
///  - coordinates are finite and their differences and products neither
///    overflow nor underflow. Other input gives an unspecified value, never a
///    crash;
///  - the calling thread's stack holds the temporaries of the exact stages:
///    a few kilobytes for Orient2D and Orient3D, about 25 KB for InCircle and
///    about 214 KB for InSphere when their input is nearly degenerate.
///
/// A point is a pointer to consecutive coordinates (x, y) in the plane or
/// (x, y, z) in space; points are only read. The predicates allocate nothing,
/// report no errors, keep no state and may be called from any number of
/// threads at once. The object is stateless: all instances are
/// interchangeable, and each predicate comes in a non-const form taking
/// `double* const` and a const form taking `const double*`, which return the
/// same double.
class QORCLD_EXPORT QORCldExactPredicates
{
public:
    ///@{
    /// The object has no state: constructing, copying and assigning do nothing.
    QORCldExactPredicates() {}
    QORCldExactPredicates(const QORCldExactPredicates&) = default;
    QORCldExactPredicates& operator=(const QORCldExactPredicates&) { return *this; }
    ///@}

    ///@{
    /// Orientation of three points in the plane: positive when a, b, c run
    /// counterclockwise (x to the right, y up), negative when clockwise, zero
    /// when collinear. The sign is that of (ax-cx)(by-cy) - (ay-cy)(bx-cx).
    /// Exchanging two points negates it; a cyclic permutation keeps it.
    double Orient2D(double* const a, double* const b, double* const c);
    double Orient2D(const double* a, const double* b, const double* c) const;
    ///@}

    ///@{
    /// Orientation of four points in space: positive when d lies below the
    /// plane through a, b, c (above being the side from which a, b, c appear
    /// counterclockwise), negative when above, zero when coplanar. The sign is
    /// that of the determinant of the rows a-d, b-d, c-d, six times the signed
    /// volume of the tetrahedron; exchanging two points negates it.
    double Orient3D(double* const a, double* const b, double* const c, double* const d);
    double Orient3D(const double* a, const double* b, const double* c, const double* d) const;
    ///@}

    ///@{
    /// Position of d against the circle through a, b, c in the plane. For
    /// counterclockwise a, b, c: positive when d lies inside their circle,
    /// negative outside, zero on it. Clockwise a, b, c reverse the sign. The
    /// sign is that of the determinant of the rows (px-dx, py-dy,
    /// (px-dx)^2 + (py-dy)^2) for p = a, b, c.
    /// Needs about 25 KB of the calling thread's stack when the input is nearly
    /// cocircular.
    double InCircle(double* const a, double* const b, double* const c, double* const d);
    double InCircle(const double* a, const double* b, const double* c, const double* d) const;
    ///@}

    ///@{
    /// Position of e against the sphere through a, b, c, d in space. For
    /// positively oriented a, b, c, d (Orient3D(a, b, c, d) > 0): positive
    /// when e lies inside their sphere, negative outside, zero on it.
    /// Negatively oriented a, b, c, d reverse the sign. Exchanging any two of
    /// the five points negates it.
    /// Needs about 214 KB of the calling thread's stack when the input is nearly
    /// cospherical.
    double InSphere(double* const a, double* const b, double* const c, double* const d,
                    double* const e);
    double InSphere(const double* a, const double* b, const double* c, const double* d,
                    const double* e) const;
    ///@}

    /// \name Batch forms
    /// One fixed line, plane, circle or sphere against `count` points. Point i
    /// starts at `points + i * stride` (stride counts doubles and is at least
    /// the dimension), and `results[i]` is, bit for bit, what the single call
    /// returns with that point as its last argument. `results` must hold
    /// `count` doubles and must not overlap the points. The obligations of the
    /// single calls hold for every point.
    ///@{

    /// Orient2D(a, b, point) for each point.
    void Orient2D(const double* a, const double* b, const double* points, std::size_t count,
                  std::size_t stride, double* results) const;
    /// Orient3D(a, b, c, point) for each point.
    void Orient3D(const double* a, const double* b, const double* c, const double* points,
                  std::size_t count, std::size_t stride, double* results) const;
    /// InCircle(a, b, c, point) for each point.
    void InCircle(const double* a, const double* b, const double* c, const double* points,
                  std::size_t count, std::size_t stride, double* results) const;
    /// InSphere(a, b, c, d, point) for each point.
    void InSphere(const double* a, const double* b, const double* c, const double* d,
                  const double* points, std::size_t count, std::size_t stride,
                  double* results) const;
    ///@}
};

/// Marks the library; always returns 1. Exported with C linkage, so its name
/// is not mangled.
extern "C" QORCLD_EXPORT int VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates();

#endif
