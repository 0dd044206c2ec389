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

    /// \name Sign forms
    /// The exact sign of the same determinant as the double-returning call of
    /// the same name and arguments: -1, 0 or +1, with the conventions above.
    /// Where only the sign is needed, these are the calls to make: as cheap as
    /// the double-returning calls on input far from degenerate, and several
    /// times cheaper on input near it, where they need not reproduce the
    /// double-returning calls' estimates.
    ///
    /// Exact for every finite input: subnormal coordinates, coordinates up to
    /// +-DBL_MAX, any mix of magnitudes in one call, differences that
    /// overflow in double. A coordinate that is infinite or NaN gives 0.
    /// They allocate nothing and use at most about 24 KB of the calling
    /// thread's stack (a few KB unless the coordinates of one call span more
    /// than 125 bits in magnitude and precision). They read the rounding
    /// direction nowhere and set it nowhere: like the double-returning calls
    /// they need the calling thread to round to nearest, and may give a wrong
    /// sign under another direction.
    ///@{

    /// The sign of Orient2D(a, b, c).
    int Orient2DSign(const double* a, const double* b, const double* c) const;
    /// The sign of Orient3D(a, b, c, d).
    int Orient3DSign(const double* a, const double* b, const double* c, const double* d) const;
    /// The sign of InCircle(a, b, c, d).
    int InCircleSign(const double* a, const double* b, const double* c, const double* d) const;
    /// The sign of InSphere(a, b, c, d, e).
    int InSphereSign(const double* a, const double* b, const double* c, const double* d,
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

    /// \name Batch sign forms
    /// One fixed line, plane, circle or sphere against `count` points, as the
    /// batch forms take them: `signs[i]` is what the sign form returns with
    /// point i as its last argument. `signs` must hold `count` elements and
    /// must not overlap the points. The obligations of the sign forms hold.
    ///@{

    /// Orient2DSign(a, b, point) for each point.
    void Orient2DSign(const double* a, const double* b, const double* points, std::size_t count,
                      std::size_t stride, signed char* signs) const;
    /// Orient3DSign(a, b, c, point) for each point.
    void Orient3DSign(const double* a, const double* b, const double* c, const double* points,
                      std::size_t count, std::size_t stride, signed char* signs) const;
    /// InCircleSign(a, b, c, point) for each point.
    void InCircleSign(const double* a, const double* b, const double* c, const double* points,
                      std::size_t count, std::size_t stride, signed char* signs) const;
    /// InSphereSign(a, b, c, d, point) for each point.
    void InSphereSign(const double* a, const double* b, const double* c, const double* d,
                      const double* points, std::size_t count, std::size_t stride,
                      signed char* signs) const;
    ///@}

    /// \name Perturbed forms
    /// Ties broken the same way in every call: each point comes with an index,
    /// the caller's identity for it (a position in the caller's array), and
    /// the result is the sign of the predicate's determinant where that is
    /// not zero, otherwise the sign of the determinant after a symbolic
    /// perturbation of the points that depends on their indices only. The
    /// perturbation is infinitesimal, so the forms never contradict a nonzero
    /// exact sign, and it leaves no determinant of points with distinct
    /// indices at zero: the result is +1 or -1 whenever the indices are
    /// distinct, 0 only when two indices are equal and the determinant is
    /// zero. The same points with the same indices give one answer in every
    /// call, whatever their argument order: exchanging two points together
    /// with their indices negates the result, and a cyclic permutation of
    /// Orient2D's points keeps it. Nothing is global, so any number of
    /// threads may call them at once.
    ///
    /// The scheme (simulation of simplicity: H. Edelsbrunner, E. P. Muecke,
    /// ACM Transactions on Graphics 9(1), 1990): in each predicate's matrix,
    /// whose rows are (x, y[, z], 1) for the orientations and (x, y[, z],
    /// x^2 + y^2[ + z^2], 1) for the in-tests, every entry outside the last
    /// column is moved by its own power eps^(2^r) of one infinitesimal eps.
    /// The ranks r order all entries of all points: first the lifted entries
    /// x^2 + y^2[ + z^2], by increasing index; then the coordinates, by
    /// increasing index and x, y, z within a point. The result is the sign of
    /// the first nonzero term of the perturbed determinant in increasing
    /// powers of eps, each term's coefficient a minor of the unperturbed
    /// matrix, computed exactly.
    ///
    /// Consequences a caller may rely on:
    ///  - an in-test of points not all in one plane (in the plane: not all on
    ///    one line) is decided by its determinant or, when that is zero, by
    ///    the exact unperturbed orientation of four of the five points (three
    ///    of the four), taken in increasing order of the omitted point's
    ///    index: the test of the true points with generic infinitesimal
    ///    weights (the lifted-coordinate perturbation of O. Devillers and
    ///    M. Teillaud, "Perturbations and vertex removal in a 3D Delaunay
    ///    triangulation", SODA 2003). A Delaunay triangulation built with the
    ///    perturbed in-sphere (in-circle) test and the exact unperturbed
    ///    orientations is the regular triangulation of the points with those
    ///    weights: a triangulation of the true points with no flat cell, and a
    ///    Delaunay triangulation of them, the same for every order of
    ///    insertion. This is what a Delaunay triangulation should perturb, and
    ///    a regular triangulation its power test likewise (its lifted column
    ///    first; the library has no test with the caller's weights);
    ///  - the perturbed orientations move the coordinates with the same ranks,
    ///    so the perturbed Orient3D and InSphere (Orient2D and InCircle) are
    ///    signs of one perturbed configuration of points. A convex hull, which
    ///    only orients, uses the perturbed orientations: it builds the hull of
    ///    points in general position, every facet a triangle (edge) and no
    ///    point on a facet's plane (line); its vertices lie on the boundary
    ///    of the true hull, which it covers exactly;
    ///  - the perturbed orientations are unchanged by a translation of all
    ///    points; the in-tests' ties among points all in one plane (on one
    ///    line) may change with one. A scaling by a positive power of two
    ///    changes nothing.
    ///
    /// Exact for every finite coordinate. A coordinate that is not finite
    /// gives 0 where the exact sign is 0. A perturbed call costs what the
    /// exact sign costs when that is not zero; an exact zero costs up to 4
    /// (Orient2D), 17 (Orient3D), 18 (InCircle) or 78 (InSphere) exact minors
    /// of the matrix, the first of them smaller predicates. Stack: about
    /// 28 KB at the widest spans.
    ///@{

    /// The sign of Orient2D(a, b, c), perturbed; ia, ib, ic are the points'
    /// indices.
    int Orient2DPerturbed(const double* a, const double* b, const double* c, std::size_t ia,
                          std::size_t ib, std::size_t ic) const;
    /// The sign of Orient3D(a, b, c, d), perturbed.
    int Orient3DPerturbed(const double* a, const double* b, const double* c, const double* d,
                          std::size_t ia, std::size_t ib, std::size_t ic, std::size_t id) const;
    /// The sign of InCircle(a, b, c, d), perturbed.
    int InCirclePerturbed(const double* a, const double* b, const double* c, const double* d,
                          std::size_t ia, std::size_t ib, std::size_t ic, std::size_t id) const;
    /// The sign of InSphere(a, b, c, d, e), perturbed.
    int InSpherePerturbed(const double* a, const double* b, const double* c, const double* d,
                          const double* e, std::size_t ia, std::size_t ib, std::size_t ic,
                          std::size_t id, std::size_t ie) const;

    /// Batch forms: one fixed line, plane, circle or sphere with its indices
    /// against `count` points, point i at `points + i * stride` (stride counts
    /// doubles, at least the dimension) with index `indices[i]`; `signs[i]`
    /// is what the single call returns with that point and index last.
    /// `signs` must hold `count` values and must not overlap the points.
    void Orient2DPerturbed(const double* a, const double* b, std::size_t ia, std::size_t ib,
                           const double* points, const std::size_t* indices, std::size_t count,
                           std::size_t stride, signed char* signs) const;
    /// Orient3DPerturbed(a, b, c, point, ia, ib, ic, index) for each point.
    void Orient3DPerturbed(const double* a, const double* b, const double* c, std::size_t ia,
                           std::size_t ib, std::size_t ic, const double* points,
                           const std::size_t* indices, std::size_t count, std::size_t stride,
                           signed char* signs) const;
    /// InCirclePerturbed(a, b, c, point, ia, ib, ic, index) for each point.
    void InCirclePerturbed(const double* a, const double* b, const double* c, std::size_t ia,
                           std::size_t ib, std::size_t ic, const double* points,
                           const std::size_t* indices, std::size_t count, std::size_t stride,
                           signed char* signs) const;
    /// InSpherePerturbed(a, b, c, d, point, ia, ib, ic, id, index) for each
    /// point.
    void InSpherePerturbed(const double* a, const double* b, const double* c, const double* d,
                           std::size_t ia, std::size_t ib, std::size_t ic, std::size_t id,
                           const double* points, const std::size_t* indices, std::size_t count,
                           std::size_t stride, signed char* signs) const;

    /// The batch forms for points stored in index order: point i has index
    /// `firstIndex + i`.
    void Orient2DPerturbedFromIndex(const double* a, const double* b, std::size_t ia,
                                    std::size_t ib, const double* points, std::size_t firstIndex,
                                    std::size_t count, std::size_t stride,
                                    signed char* signs) const;
    /// Orient3DPerturbed's batch form for points stored in index order.
    void Orient3DPerturbedFromIndex(const double* a, const double* b, const double* c,
                                    std::size_t ia, std::size_t ib, std::size_t ic,
                                    const double* points, std::size_t firstIndex, std::size_t count,
                                    std::size_t stride, signed char* signs) const;
    /// InCirclePerturbed's batch form for points stored in index order.
    void InCirclePerturbedFromIndex(const double* a, const double* b, const double* c,
                                    std::size_t ia, std::size_t ib, std::size_t ic,
                                    const double* points, std::size_t firstIndex, std::size_t count,
                                    std::size_t stride, signed char* signs) const;
    /// InSpherePerturbed's batch form for points stored in index order.
    void InSpherePerturbedFromIndex(const double* a, const double* b, const double* c,
                                    const double* d, std::size_t ia, std::size_t ib, std::size_t ic,
                                    std::size_t id, const double* points, std::size_t firstIndex,
                                    std::size_t count, std::size_t stride,
                                    signed char* signs) const;
    ///@}
};

/// Marks the library; always returns 1. Exported with C linkage, so its name
/// is not mangled.
extern "C" QORCLD_EXPORT int VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates();

#endif
