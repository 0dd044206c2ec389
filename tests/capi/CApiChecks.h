/* Every function of the C interface checked against the cases of CApiCases.h,
 * from C: by the C host on Linux and MinGW and by the MSVC-ABI hosts under
 * Wine, hosted and freestanding. Uses nothing of a C library, keeps no state
 * (any number of threads may run the checks at once), and reports each
 * failure through the host's function. C99. */
#ifndef QORCLD_TEST_C_API_CHECKS_H
#define QORCLD_TEST_C_API_CHECKS_H

#include <stddef.h>
#include <stdint.h>

#include "CApiCases.h"
#include "qorcld.h"

/* Reports one failed check: what was checked, on which case, the value (a
 * double's bits, or a direction or version) obtained and the one expected. */
typedef void (*CApiReport)(const char* check, const char* name, uint64_t got,
                           uint64_t expected);

static uint64_t CApiBits(double x)
{
    union {
        double value;
        uint64_t bits;
    } pun;
    pun.value = x;
    return pun.bits;
}

/* One predicate, in its single and batch forms, on a case's points: the
 * batch form's fixed points are the first arity - 1. */
struct CApiPredicate {
    const char* name;
    int dimension, arity;
    double (*single)(const double (*points)[3]);
    void (*batch)(const double (*fixed)[3], const double* points, size_t count, size_t stride,
                  double* results);
};

static double CApiOrient2D(const double (*p)[3]) { return qorcld_orient2d(p[0], p[1], p[2]); }
static double CApiOrient3D(const double (*p)[3])
{
    return qorcld_orient3d(p[0], p[1], p[2], p[3]);
}
static double CApiInCircle(const double (*p)[3])
{
    return qorcld_incircle(p[0], p[1], p[2], p[3]);
}
static double CApiInSphere(const double (*p)[3])
{
    return qorcld_insphere(p[0], p[1], p[2], p[3], p[4]);
}

static void CApiOrient2DBatch(const double (*f)[3], const double* points, size_t count,
                              size_t stride, double* results)
{
    qorcld_orient2d_batch(f[0], f[1], points, count, stride, results);
}
static void CApiOrient3DBatch(const double (*f)[3], const double* points, size_t count,
                              size_t stride, double* results)
{
    qorcld_orient3d_batch(f[0], f[1], f[2], points, count, stride, results);
}
static void CApiInCircleBatch(const double (*f)[3], const double* points, size_t count,
                              size_t stride, double* results)
{
    qorcld_incircle_batch(f[0], f[1], f[2], points, count, stride, results);
}
static void CApiInSphereBatch(const double (*f)[3], const double* points, size_t count,
                              size_t stride, double* results)
{
    qorcld_insphere_batch(f[0], f[1], f[2], f[3], points, count, stride, results);
}

/* In the order of CApiPredicateCase's expected bits. */
static const struct CApiPredicate kCApiPredicates[4] = {
    {"qorcld_orient2d", 2, 3, CApiOrient2D, CApiOrient2DBatch},
    {"qorcld_orient3d", 3, 4, CApiOrient3D, CApiOrient3DBatch},
    {"qorcld_incircle", 2, 4, CApiInCircle, CApiInCircleBatch},
    {"qorcld_insphere", 3, 5, CApiInSphere, CApiInSphereBatch},
};

/* Each single call against the table. */
static int CApiCheckSingleCalls(CApiReport report)
{
    int failures = 0;
    size_t k, p;
    for (k = 0; k < CAPI_PREDICATE_CASE_COUNT; ++k) {
        const struct CApiPredicateCase* c = &kCApiPredicateCases[k];
        for (p = 0; p < 4; ++p) {
            const uint64_t got = CApiBits(kCApiPredicates[p].single(c->points));
            if (got != c->expected[p]) {
                report(kCApiPredicates[p].name, c->name, got, c->expected[p]);
                ++failures;
            }
        }
    }
    return failures;
}

/* Each batch form, with each case's fixed points, over the last points of
 * every case, packed and with a double of NaN padding after each: the result
 * of the case's own point is the table's, every other that of the single
 * call. */
static int CApiCheckBatchCalls(CApiReport report)
{
    enum { kMaxStride = 4 };
    double points[CAPI_PREDICATE_CASE_COUNT * kMaxStride];
    double results[CAPI_PREDICATE_CASE_COUNT + 1];
    double call[5][3];
    int failures = 0;
    size_t p, pad, k, i, d;
    for (p = 0; p < 4; ++p) {
        const struct CApiPredicate* predicate = &kCApiPredicates[p];
        const size_t last = (size_t)predicate->arity - 1;
        for (pad = 0; pad < 2; ++pad) {
            const size_t stride = (size_t)predicate->dimension + pad;
            for (i = 0; i < CAPI_PREDICATE_CASE_COUNT; ++i)
                for (d = 0; d < stride; ++d)
                    points[i * stride + d] = d < (size_t)predicate->dimension
                                                 ? kCApiPredicateCases[i].points[last][d]
                                                 : __builtin_nan("");
            for (k = 0; k < CAPI_PREDICATE_CASE_COUNT; ++k) {
                const struct CApiPredicateCase* c = &kCApiPredicateCases[k];
                results[CAPI_PREDICATE_CASE_COUNT] = 42.0;
                predicate->batch(c->points, points, CAPI_PREDICATE_CASE_COUNT, stride, results);
                for (i = 0; i < CAPI_PREDICATE_CASE_COUNT; ++i) {
                    uint64_t expected = c->expected[p];
                    if (i != k) {
                        for (d = 0; d < 15; ++d) call[d / 3][d % 3] = c->points[d / 3][d % 3];
                        for (d = 0; d < 3; ++d)
                            call[last][d] = kCApiPredicateCases[i].points[last][d];
                        expected = CApiBits(predicate->single((const double (*)[3])call));
                    }
                    if (CApiBits(results[i]) != expected) {
                        report(predicate->name, kCApiPredicateCases[i].name, CApiBits(results[i]),
                               expected);
                        ++failures;
                    }
                }
                if (results[CAPI_PREDICATE_CASE_COUNT] != 42.0) {
                    report(predicate->name, "a batch wrote past its count", 1, 0);
                    ++failures;
                }
            }
        }
        /* Nothing is read or written when there is nothing to do. */
        predicate->batch(kCApiPredicateCases[0].points, NULL, 0, 3, NULL);
    }
    return failures;
}

typedef void (*CApiIntervalOperation)(const qorcld_interval*, const qorcld_interval*,
                                      qorcld_interval*);

/* Each operation against the table, into a third interval and in place. */
static int CApiCheckIntervals(CApiReport report)
{
    /* Not static: the address of a function imported from a DLL is known only
     * once the DLL is loaded. */
    const CApiIntervalOperation operations[4] = {qorcld_interval_add, qorcld_interval_sub,
                                                 qorcld_interval_mul, qorcld_interval_div};
    static const char* const kNames[4] = {"qorcld_interval_add", "qorcld_interval_sub",
                                          "qorcld_interval_mul", "qorcld_interval_div"};
    int failures = 0;
    size_t k, op;
    for (k = 0; k < CAPI_INTERVAL_CASE_COUNT; ++k) {
        const struct CApiIntervalCase* c = &kCApiIntervalCases[k];
        for (op = 0; op < 4; ++op) {
            qorcld_interval result, inPlace = c->a;
            operations[op](&c->a, &c->b, &result);
            operations[op](&inPlace, &c->b, &inPlace);
            if (CApiBits(result.min) != c->expected[op][0]
                || CApiBits(inPlace.min) != c->expected[op][0]) {
                report(kNames[op], c->name, CApiBits(result.min), c->expected[op][0]);
                ++failures;
            }
            if (CApiBits(result.max) != c->expected[op][1]
                || CApiBits(inPlace.max) != c->expected[op][1]) {
                report(kNames[op], c->name, CApiBits(result.max), c->expected[op][1]);
                ++failures;
            }
        }
    }
    qorcld_rounding_set_nearest();
    return failures;
}

/* a + b rounded in the direction in force: through volatile, so that it can
 * be neither folded at compile time nor moved across a change of direction. */
static double CApiRoundedSum(double a, double b)
{
    volatile double x = a, y = b;
    volatile double sum = x + y;
    return sum;
}

/* The direction the arithmetic rounds in, told apart by the roundings of
 * 1 + 3 * 2^-54 (3/4 of the way up from 1) and of its negation. */
static int CApiObservedDirection(void)
{
    const int positiveUp = CApiRoundedSum(1.0, 0x3p-54) != 1.0;
    const int negativeDown = CApiRoundedSum(-1.0, -0x3p-54) != -1.0;
    if (positiveUp)
        return negativeDown ? QORCLD_ROUNDING_NEAREST : QORCLD_ROUNDING_PLUS_INFINITY;
    return negativeDown ? QORCLD_ROUNDING_MINUS_INFINITY : QORCLD_ROUNDING_TOWARD_ZERO;
}

/* Whether the thread rounds in direction, in fact and by qorcld_rounding_get;
 * reports otherwise. */
static int CApiRoundsIn(CApiReport report, const char* step, int direction)
{
    const int observed = CApiObservedDirection(), read = qorcld_rounding_get();
    if (observed != direction) report("the arithmetic's direction", step, (uint64_t)observed,
                                      (uint64_t)direction);
    if (read != direction) report("qorcld_rounding_get", step, (uint64_t)read, (uint64_t)direction);
    return (observed != direction) + (read != direction);
}

/* The rounding functions in the calling thread, which must round to nearest
 * when they start; they leave it so. */
static int CApiCheckRounding(CApiReport report)
{
    static const char* const kRestored[4] = {"restored to nearest", "restored toward zero",
                                             "restored to minus infinity",
                                             "restored to plus infinity"};
    const qorcld_interval one = {1, 1}, three = {3, 3};
    qorcld_interval third;
    int failures = CApiRoundsIn(report, "at the start", QORCLD_ROUNDING_NEAREST);
    int direction, saved;
    for (direction = 0; direction < 4; ++direction) {
        qorcld_rounding_restore(direction);
        failures += CApiRoundsIn(report, kRestored[direction], direction);
    }
    qorcld_rounding_restore(QORCLD_ROUNDING_NEAREST);
    qorcld_interval_div(&one, &three, &third);
    failures += CApiRoundsIn(report, "after an interval quotient", QORCLD_ROUNDING_MINUS_INFINITY);
    qorcld_rounding_set_nearest();
    failures += CApiRoundsIn(report, "set to nearest", QORCLD_ROUNDING_NEAREST);

    saved = qorcld_rounding_get();
    qorcld_rounding_restore(QORCLD_ROUNDING_PLUS_INFINITY);
    qorcld_interval_div(&one, &three, &third);
    qorcld_rounding_restore(saved);
    failures += CApiRoundsIn(report, "saved and restored", QORCLD_ROUNDING_NEAREST);

    qorcld_rounding_restore(4);
    qorcld_rounding_restore(-1);
    failures += CApiRoundsIn(report, "restored to no direction", QORCLD_ROUNDING_NEAREST);
    return failures;
}

/* Every check, in the calling thread, which must round to nearest; returns
 * the number of failures. */
static int CApiCheckAll(CApiReport report)
{
    int failures = CApiCheckSingleCalls(report) + CApiCheckBatchCalls(report)
                   + CApiCheckIntervals(report) + CApiCheckRounding(report);
    if (qorcld_version() != QORCLD_VERSION) {
        report("qorcld_version", "the headers' QORCLD_VERSION", (uint64_t)qorcld_version(),
               (uint64_t)QORCLD_VERSION);
        ++failures;
    }
    return failures;
}

#endif
