/**
 * \file
 * The library's C interface, for hosts of any compiler and any language with a
 * C foreign-function interface: the exact predicates and their batch forms,
 * the calling thread's rounding direction, outward-rounded intervals and the
 * version. C89, and valid C++; no function throws.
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
#if defined(__cplusplus) \
    && (__cplusplus >= 201103L || (defined(_MSVC_LANG) && _MSVC_LANG >= 201103L))
#  define QORCLD_NOEXCEPT noexcept
#else
#  define QORCLD_NOEXCEPT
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
#define QORCLD_VERSION \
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
