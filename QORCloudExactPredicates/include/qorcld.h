/**
 * \file
 * The library's C interface, for hosts of any compiler and any language with a
 * C foreign-function interface: the exact predicates and their batch forms,
 * their exact sign forms and perturbed forms, the calling thread's rounding
 * direction, outward-rounded intervals and the version. C89, and valid C++;
 * no function throws.
 *
 * Every function returns, bit for bit, what the library's C++ classes return
 * for the same arguments (QORCldExactPredicates, QORCldRounding,
 * QORCldInterval), and carries their obligations, restated here.
 */
#ifndef QORCLD_H
#define QORCLD_H

#include <stddef.h>

#include "QORCldExport.h"
#include "QORCldVersion.h"

/**
 * Declares to C++ callers that a function never throws: if anything inside the
 * library threw, the process would end before the exception left the library.
 * Empty in C.
 */
#if defined(__cplusplus)                                                                           \
    && (__cplusplus >= 201103L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201103L))
#define QORCLD_NOEXCEPT noexcept
#else
#define QORCLD_NOEXCEPT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/**
 * \name Predicates
 * Each returns a double whose sign is the exact sign of its determinant; the
 * magnitude only approximates the determinant. A point is a pointer to its
 * consecutive coordinates, (x, y) in the plane or (x, y, z) in space, and is
 * only read.
 *
 * The caller guarantees, for every predicate:
 *  - the calling thread rounds to nearest (the process default; the interval
 *    functions below leave it rounding toward minus infinity, and
 *    qorcld_rounding_set_nearest puts it back). The predicates neither read
 *    nor set the direction; under another one their signs may be wrong;
 *  - coordinates are finite, and their differences and products neither
 *    overflow nor underflow. Other input gives an unspecified value, never a
 *    crash;
 *  - the calling thread's stack holds the exact stages' temporaries: a few
 *    kilobytes for the orientations, about 25 KB for qorcld_incircle and about
 *    214 KB for qorcld_insphere on nearly degenerate input.
 *
 * They allocate nothing, keep no state and may be called from any number of
 * threads at once.
 */
/**@{*/

/**
 * Orientation of three points in the plane: positive when a, b, c run
 * counterclockwise (x to the right, y up), negative when clockwise, zero when
 * collinear; the sign of (ax-cx)(by-cy) - (ay-cy)(bx-cx).
 */
QORCLD_EXPORT double qorcld_orient2d(const double* a, const double* b,
                                     const double* c) QORCLD_NOEXCEPT;
/**
 * Orientation of four points in space: positive when d lies below the plane
 * through a, b, c (above being the side from which a, b, c appear
 * counterclockwise), negative above, zero when coplanar; the sign of the
 * determinant of the rows a-d, b-d, c-d.
 */
QORCLD_EXPORT double qorcld_orient3d(const double* a, const double* b, const double* c,
                                     const double* d) QORCLD_NOEXCEPT;
/**
 * Position of d against the circle through a, b, c in the plane: for
 * counterclockwise a, b, c, positive inside, negative outside, zero on it;
 * clockwise a, b, c reverse the sign.
 */
QORCLD_EXPORT double qorcld_incircle(const double* a, const double* b, const double* c,
                                     const double* d) QORCLD_NOEXCEPT;
/**
 * Position of e against the sphere through a, b, c, d: for positively
 * oriented a, b, c, d (qorcld_orient3d(a, b, c, d) > 0), positive inside,
 * negative outside, zero on it; negatively oriented a, b, c, d reverse the
 * sign.
 */
QORCLD_EXPORT double qorcld_insphere(const double* a, const double* b, const double* c,
                                     const double* d, const double* e) QORCLD_NOEXCEPT;
/**@}*/

/**
 * \name Batch predicates
 * One fixed line, plane, circle or sphere against count points. Point i
 * starts at points + i * stride (stride counts doubles and is at least the
 * dimension; doubles between points are never read), and results[i] is, bit
 * for bit, what the single call returns with that point as its last argument.
 * results holds count doubles and does not overlap the points; with count 0
 * nothing is read or written. The obligations of the single calls hold for
 * every point.
 */
/**@{*/

/** qorcld_orient2d(a, b, point) for each point. */
QORCLD_EXPORT void qorcld_orient2d_batch(const double* a, const double* b, const double* points,
                                         size_t count, size_t stride,
                                         double* results) QORCLD_NOEXCEPT;
/** qorcld_orient3d(a, b, c, point) for each point. */
QORCLD_EXPORT void qorcld_orient3d_batch(const double* a, const double* b, const double* c,
                                         const double* points, size_t count, size_t stride,
                                         double* results) QORCLD_NOEXCEPT;
/** qorcld_incircle(a, b, c, point) for each point. */
QORCLD_EXPORT void qorcld_incircle_batch(const double* a, const double* b, const double* c,
                                         const double* points, size_t count, size_t stride,
                                         double* results) QORCLD_NOEXCEPT;
/** qorcld_insphere(a, b, c, d, point) for each point. */
QORCLD_EXPORT void qorcld_insphere_batch(const double* a, const double* b, const double* c,
                                         const double* d, const double* points, size_t count,
                                         size_t stride, double* results) QORCLD_NOEXCEPT;
/**@}*/

/**
 * \name Sign forms
 * The exact sign of the same determinant as the predicate of the same name:
 * -1, 0 or +1, with its conventions. Where only the sign is needed, these are
 * the calls to make: as cheap as the predicates on input far from degenerate,
 * several times cheaper near it.
 *
 * Exact for every finite input: subnormal coordinates, coordinates up to
 * +-DBL_MAX, any mix of magnitudes in one call, differences that overflow. A
 * coordinate that is infinite or NaN gives 0. The caller guarantees that the
 * calling thread rounds to nearest (under another direction a sign may be
 * wrong) and that its stack holds about 24 KB. They allocate nothing, keep no
 * state and may be called from any number of threads at once.
 */
/**@{*/

/** The sign of qorcld_orient2d(a, b, c). */
QORCLD_EXPORT int qorcld_orient2d_sign(const double* a, const double* b,
                                       const double* c) QORCLD_NOEXCEPT;
/** The sign of qorcld_orient3d(a, b, c, d). */
QORCLD_EXPORT int qorcld_orient3d_sign(const double* a, const double* b, const double* c,
                                       const double* d) QORCLD_NOEXCEPT;
/** The sign of qorcld_incircle(a, b, c, d). */
QORCLD_EXPORT int qorcld_incircle_sign(const double* a, const double* b, const double* c,
                                       const double* d) QORCLD_NOEXCEPT;
/** The sign of qorcld_insphere(a, b, c, d, e). */
QORCLD_EXPORT int qorcld_insphere_sign(const double* a, const double* b, const double* c,
                                       const double* d, const double* e) QORCLD_NOEXCEPT;
/**@}*/

/**
 * \name Batch sign forms
 * One fixed line, plane, circle or sphere against count points, laid out as
 * for the batch predicates: signs[i] is what the sign form returns with point
 * i as its last argument. signs holds count values and does not overlap the
 * points; with count 0 nothing is read or written. The obligations of the
 * sign forms hold.
 */
/**@{*/

/** qorcld_orient2d_sign(a, b, point) for each point. */
QORCLD_EXPORT void qorcld_orient2d_sign_batch(const double* a, const double* b,
                                              const double* points, size_t count, size_t stride,
                                              signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_orient3d_sign(a, b, c, point) for each point. */
QORCLD_EXPORT void qorcld_orient3d_sign_batch(const double* a, const double* b, const double* c,
                                              const double* points, size_t count, size_t stride,
                                              signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_incircle_sign(a, b, c, point) for each point. */
QORCLD_EXPORT void qorcld_incircle_sign_batch(const double* a, const double* b, const double* c,
                                              const double* points, size_t count, size_t stride,
                                              signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_insphere_sign(a, b, c, d, point) for each point. */
QORCLD_EXPORT void qorcld_insphere_sign_batch(const double* a, const double* b, const double* c,
                                              const double* d, const double* points, size_t count,
                                              size_t stride, signed char* signs) QORCLD_NOEXCEPT;
/**@}*/

/**
 * \name Perturbed forms
 * Ties broken the same way in every call: each point comes with an index, the
 * caller's identity for it (its position in the caller's array, say). The
 * result is the sign of the predicate's determinant where that is not zero,
 * otherwise the sign of the determinant after a symbolic perturbation of the
 * points that depends on their indices only: +1 or -1 whenever the indices
 * are distinct, 0 only when two indices are equal and the determinant is
 * zero. The same points with the same indices give one answer whatever their
 * argument order: exchanging two points together with their indices negates
 * it. QORCldExactPredicates.h describes the perturbation, and which
 * predicates a Delaunay triangulation and a convex hull should perturb.
 *
 * Exact for every finite coordinate; a coordinate that is not finite gives 0
 * where the exact sign is 0. The caller guarantees that the calling thread
 * rounds to nearest and that its stack holds about 28 KB. They allocate
 * nothing, keep no state and may be called from any number of threads at
 * once.
 */
/**@{*/

/** qorcld_orient2d_sign(a, b, c), perturbed; ia, ib, ic are the points' indices. */
QORCLD_EXPORT int qorcld_orient2d_perturbed(const double* a, const double* b, const double* c,
                                            size_t ia, size_t ib, size_t ic) QORCLD_NOEXCEPT;
/** qorcld_orient3d_sign(a, b, c, d), perturbed. */
QORCLD_EXPORT int qorcld_orient3d_perturbed(const double* a, const double* b, const double* c,
                                            const double* d, size_t ia, size_t ib, size_t ic,
                                            size_t id) QORCLD_NOEXCEPT;
/** qorcld_incircle_sign(a, b, c, d), perturbed. */
QORCLD_EXPORT int qorcld_incircle_perturbed(const double* a, const double* b, const double* c,
                                            const double* d, size_t ia, size_t ib, size_t ic,
                                            size_t id) QORCLD_NOEXCEPT;
/** qorcld_insphere_sign(a, b, c, d, e), perturbed. */
QORCLD_EXPORT int qorcld_insphere_perturbed(const double* a, const double* b, const double* c,
                                            const double* d, const double* e, size_t ia, size_t ib,
                                            size_t ic, size_t id, size_t ie) QORCLD_NOEXCEPT;
/**@}*/

/**
 * \name Batch perturbed forms
 * One fixed line, plane, circle or sphere with its indices against count
 * points laid out as for the batch predicates. In the _batch forms point i
 * has index indices[i]; in the _from_index forms, for points stored in index
 * order, it has index first_index + i. signs[i] is what the perturbed form
 * returns with point i and its index last. signs holds count values and does
 * not overlap the points; with count 0 nothing is read or written. The
 * obligations of the perturbed forms hold.
 */
/**@{*/

/** qorcld_orient2d_perturbed(a, b, point, ia, ib, indices[i]) for each point. */
QORCLD_EXPORT void qorcld_orient2d_perturbed_batch(const double* a, const double* b, size_t ia,
                                                   size_t ib, const double* points,
                                                   const size_t* indices, size_t count,
                                                   size_t stride,
                                                   signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_orient3d_perturbed(a, b, c, point, ia, ib, ic, indices[i]) for each point. */
QORCLD_EXPORT void qorcld_orient3d_perturbed_batch(const double* a, const double* b,
                                                   const double* c, size_t ia, size_t ib, size_t ic,
                                                   const double* points, const size_t* indices,
                                                   size_t count, size_t stride,
                                                   signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_incircle_perturbed(a, b, c, point, ia, ib, ic, indices[i]) for each point. */
QORCLD_EXPORT void qorcld_incircle_perturbed_batch(const double* a, const double* b,
                                                   const double* c, size_t ia, size_t ib, size_t ic,
                                                   const double* points, const size_t* indices,
                                                   size_t count, size_t stride,
                                                   signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_insphere_perturbed(a, b, c, d, point, ia, ib, ic, id, indices[i]) for each point. */
QORCLD_EXPORT void qorcld_insphere_perturbed_batch(const double* a, const double* b,
                                                   const double* c, const double* d, size_t ia,
                                                   size_t ib, size_t ic, size_t id,
                                                   const double* points, const size_t* indices,
                                                   size_t count, size_t stride,
                                                   signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_orient2d_perturbed_batch for points stored in index order. */
QORCLD_EXPORT void qorcld_orient2d_perturbed_from_index(const double* a, const double* b, size_t ia,
                                                        size_t ib, const double* points,
                                                        size_t first_index, size_t count,
                                                        size_t stride,
                                                        signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_orient3d_perturbed_batch for points stored in index order. */
QORCLD_EXPORT void qorcld_orient3d_perturbed_from_index(const double* a, const double* b,
                                                        const double* c, size_t ia, size_t ib,
                                                        size_t ic, const double* points,
                                                        size_t first_index, size_t count,
                                                        size_t stride,
                                                        signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_incircle_perturbed_batch for points stored in index order. */
QORCLD_EXPORT void qorcld_incircle_perturbed_from_index(const double* a, const double* b,
                                                        const double* c, size_t ia, size_t ib,
                                                        size_t ic, const double* points,
                                                        size_t first_index, size_t count,
                                                        size_t stride,
                                                        signed char* signs) QORCLD_NOEXCEPT;
/** qorcld_insphere_perturbed_batch for points stored in index order. */
QORCLD_EXPORT void qorcld_insphere_perturbed_from_index(const double* a, const double* b,
                                                        const double* c, const double* d, size_t ia,
                                                        size_t ib, size_t ic, size_t id,
                                                        const double* points, size_t first_index,
                                                        size_t count, size_t stride,
                                                        signed char* signs) QORCLD_NOEXCEPT;
/**@}*/

/**
 * \name Rounding direction
 * The calling thread's rounding direction, as QORCldRounding controls it: the
 * library keeps a record of each thread's direction and trusts it, so that
 * setting the direction in force costs one comparison. A direction set behind
 * the library's back (fesetround, _controlfp_s) is seen at the next
 * qorcld_rounding_get. Everything acts on the calling thread alone.
 */
/**@{*/

/** To nearest, ties to even: what the predicates need; the process default. */
#define QORCLD_ROUNDING_NEAREST 0
/** Toward zero. */
#define QORCLD_ROUNDING_TOWARD_ZERO 1
/** Toward minus infinity: what the interval functions leave in force. */
#define QORCLD_ROUNDING_MINUS_INFINITY 2
/** Toward plus infinity. */
#define QORCLD_ROUNDING_PLUS_INFINITY 3

/**
 * The direction in force (one of QORCLD_ROUNDING_*), read from the processor
 * into the thread's record, as constructing a QORCldRounding guard does. To
 * save the direction, keep the value; qorcld_rounding_restore puts it back.
 */
QORCLD_EXPORT int qorcld_rounding_get(void) QORCLD_NOEXCEPT;
/**
 * Makes round-to-nearest the direction in force, unless the thread's record
 * already names it (QORCldRounding::SetNearestMode).
 */
QORCLD_EXPORT void qorcld_rounding_set_nearest(void) QORCLD_NOEXCEPT;
/**
 * Makes direction (one of QORCLD_ROUNDING_*, such as a value of
 * qorcld_rounding_get) the direction in force, unless the thread's record
 * already names it, as the destruction of a QORCldRounding guard does. Any
 * other value changes nothing.
 */
QORCLD_EXPORT void qorcld_rounding_restore(int direction) QORCLD_NOEXCEPT;
/**@}*/

/**
 * \name Intervals
 * Each result contains every result of the operation on members of the
 * operands, and its bounds are, bit for bit, those of QORCldInterval's
 * operator: the extreme endpoint results rounded outward, a zero bound times
 * an infinite one counted as 0, a divisor containing zero (as a bound too)
 * giving [-DBL_MAX, +DBL_MAX]. Like QORCldInterval, each function leaves the
 * calling thread rounding toward minus infinity: call
 * qorcld_rounding_set_nearest before the next predicate, and before
 * arithmetic of the host's own that must round to nearest. Nothing checks
 * min <= max; a sum, difference or quotient whose result has max < min writes
 * "Min > Max\n" to the standard output, as QORCldInterval does. result may
 * be one of the operands.
 */
/**@{*/

/** The closed interval [min, max]. */
typedef struct qorcld_interval {
    double min; /**< The lower bound. */
    double max; /**< The upper bound. */
} qorcld_interval;

/** [a.min + b.min, a.max + b.max], rounded outward. */
QORCLD_EXPORT void qorcld_interval_add(const qorcld_interval* a, const qorcld_interval* b,
                                       qorcld_interval* result) QORCLD_NOEXCEPT;
/** [a.min - b.max, a.max - b.min], rounded outward. */
QORCLD_EXPORT void qorcld_interval_sub(const qorcld_interval* a, const qorcld_interval* b,
                                       qorcld_interval* result) QORCLD_NOEXCEPT;
/** The smallest and largest endpoint products, rounded outward. */
QORCLD_EXPORT void qorcld_interval_mul(const qorcld_interval* a, const qorcld_interval* b,
                                       qorcld_interval* result) QORCLD_NOEXCEPT;
/** The smallest and largest endpoint quotients, rounded outward. */
QORCLD_EXPORT void qorcld_interval_div(const qorcld_interval* a, const qorcld_interval* b,
                                       qorcld_interval* result) QORCLD_NOEXCEPT;
/**@}*/

/**
 * The version these headers describe, packed as major * 10000 + minor * 100 +
 * patch (minor and patch stay below 100).
 */
#define QORCLD_VERSION                                                                             \
    (QORCLD_VERSION_MAJOR * 10000 + QORCLD_VERSION_MINOR * 100 + QORCLD_VERSION_PATCH)

/**
 * The version of the library loaded, packed as QORCLD_VERSION is: a host
 * compares the two to find that it runs against the library it was built for.
 */
QORCLD_EXPORT int qorcld_version(void) QORCLD_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
