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
 * double's bits, a sign, a direction or a version) obtained and the one
 * expected. */
typedef void (*CApiReport)(const char* check, const char* name, uint64_t got, uint64_t expected);

static uint64_t CApiBits(double x)
{
    union {
        double value;
        uint64_t bits;
    } pun;
    pun.value = x;
    return pun.bits;
}

/* One predicate in each of its forms, on a case's points (and indices): the
 * batch forms' fixed points are the first arity - 1. perturbedBatch runs the
 * _batch form with one index per point, or the _from_index form with
 * firstIndex when indices is NULL. */
struct CApiPredicate {
    const char *name, *signName, *perturbedName;
    int dimension, arity;
    double (*single)(const double (*points)[3]);
    void (*batch)(const double (*fixed)[3], const double* points, size_t count, size_t stride,
                  double* results);
    int (*sign)(const double (*points)[3]);
    void (*signBatch)(const double (*fixed)[3], const double* points, size_t count, size_t stride,
                      signed char* signs);
    int (*perturbed)(const double (*points)[3], const size_t* indices);
    void (*perturbedBatch)(const double (*fixed)[3], const size_t* fixedIndices,
                           const double* points, const size_t* indices, size_t firstIndex,
                           size_t count, size_t stride, signed char* signs);
};

static double CApiOrient2D(const double (*p)[3])
{
    return qorcld_orient2d(p[0], p[1], p[2]);
}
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

static int CApiOrient2DSign(const double (*p)[3])
{
    return qorcld_orient2d_sign(p[0], p[1], p[2]);
}
static int CApiOrient3DSign(const double (*p)[3])
{
    return qorcld_orient3d_sign(p[0], p[1], p[2], p[3]);
}
static int CApiInCircleSign(const double (*p)[3])
{
    return qorcld_incircle_sign(p[0], p[1], p[2], p[3]);
}
static int CApiInSphereSign(const double (*p)[3])
{
    return qorcld_insphere_sign(p[0], p[1], p[2], p[3], p[4]);
}

static void CApiOrient2DSignBatch(const double (*f)[3], const double* points, size_t count,
                                  size_t stride, signed char* signs)
{
    qorcld_orient2d_sign_batch(f[0], f[1], points, count, stride, signs);
}
static void CApiOrient3DSignBatch(const double (*f)[3], const double* points, size_t count,
                                  size_t stride, signed char* signs)
{
    qorcld_orient3d_sign_batch(f[0], f[1], f[2], points, count, stride, signs);
}
static void CApiInCircleSignBatch(const double (*f)[3], const double* points, size_t count,
                                  size_t stride, signed char* signs)
{
    qorcld_incircle_sign_batch(f[0], f[1], f[2], points, count, stride, signs);
}
static void CApiInSphereSignBatch(const double (*f)[3], const double* points, size_t count,
                                  size_t stride, signed char* signs)
{
    qorcld_insphere_sign_batch(f[0], f[1], f[2], f[3], points, count, stride, signs);
}

static int CApiOrient2DPerturbed(const double (*p)[3], const size_t* i)
{
    return qorcld_orient2d_perturbed(p[0], p[1], p[2], i[0], i[1], i[2]);
}
static int CApiOrient3DPerturbed(const double (*p)[3], const size_t* i)
{
    return qorcld_orient3d_perturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
}
static int CApiInCirclePerturbed(const double (*p)[3], const size_t* i)
{
    return qorcld_incircle_perturbed(p[0], p[1], p[2], p[3], i[0], i[1], i[2], i[3]);
}
static int CApiInSpherePerturbed(const double (*p)[3], const size_t* i)
{
    return qorcld_insphere_perturbed(p[0], p[1], p[2], p[3], p[4], i[0], i[1], i[2], i[3], i[4]);
}

static void CApiOrient2DPerturbedBatch(const double (*f)[3], const size_t* fi, const double* points,
                                       const size_t* indices, size_t firstIndex, size_t count,
                                       size_t stride, signed char* signs)
{
    if (indices)
        qorcld_orient2d_perturbed_batch(f[0], f[1], fi[0], fi[1], points, indices, count, stride,
                                        signs);
    else
        qorcld_orient2d_perturbed_from_index(f[0], f[1], fi[0], fi[1], points, firstIndex, count,
                                             stride, signs);
}
static void CApiOrient3DPerturbedBatch(const double (*f)[3], const size_t* fi, const double* points,
                                       const size_t* indices, size_t firstIndex, size_t count,
                                       size_t stride, signed char* signs)
{
    if (indices)
        qorcld_orient3d_perturbed_batch(f[0], f[1], f[2], fi[0], fi[1], fi[2], points, indices,
                                        count, stride, signs);
    else
        qorcld_orient3d_perturbed_from_index(f[0], f[1], f[2], fi[0], fi[1], fi[2], points,
                                             firstIndex, count, stride, signs);
}
static void CApiInCirclePerturbedBatch(const double (*f)[3], const size_t* fi, const double* points,
                                       const size_t* indices, size_t firstIndex, size_t count,
                                       size_t stride, signed char* signs)
{
    if (indices)
        qorcld_incircle_perturbed_batch(f[0], f[1], f[2], fi[0], fi[1], fi[2], points, indices,
                                        count, stride, signs);
    else
        qorcld_incircle_perturbed_from_index(f[0], f[1], f[2], fi[0], fi[1], fi[2], points,
                                             firstIndex, count, stride, signs);
}
static void CApiInSpherePerturbedBatch(const double (*f)[3], const size_t* fi, const double* points,
                                       const size_t* indices, size_t firstIndex, size_t count,
                                       size_t stride, signed char* signs)
{
    if (indices)
        qorcld_insphere_perturbed_batch(f[0], f[1], f[2], f[3], fi[0], fi[1], fi[2], fi[3], points,
                                        indices, count, stride, signs);
    else
        qorcld_insphere_perturbed_from_index(f[0], f[1], f[2], f[3], fi[0], fi[1], fi[2], fi[3],
                                             points, firstIndex, count, stride, signs);
}

/* In the order of the cases' expected results. */
static const struct CApiPredicate kCApiPredicates[4] = {
    {"qorcld_orient2d", "qorcld_orient2d_sign", "qorcld_orient2d_perturbed", 2, 3, CApiOrient2D,
     CApiOrient2DBatch, CApiOrient2DSign, CApiOrient2DSignBatch, CApiOrient2DPerturbed,
     CApiOrient2DPerturbedBatch},
    {"qorcld_orient3d", "qorcld_orient3d_sign", "qorcld_orient3d_perturbed", 3, 4, CApiOrient3D,
     CApiOrient3DBatch, CApiOrient3DSign, CApiOrient3DSignBatch, CApiOrient3DPerturbed,
     CApiOrient3DPerturbedBatch},
    {"qorcld_incircle", "qorcld_incircle_sign", "qorcld_incircle_perturbed", 2, 4, CApiInCircle,
     CApiInCircleBatch, CApiInCircleSign, CApiInCircleSignBatch, CApiInCirclePerturbed,
     CApiInCirclePerturbedBatch},
    {"qorcld_insphere", "qorcld_insphere_sign", "qorcld_insphere_perturbed", 3, 5, CApiInSphere,
     CApiInSphereBatch, CApiInSphereSign, CApiInSphereSignBatch, CApiInSpherePerturbed,
     CApiInSpherePerturbedBatch},
};

/* The sign of the double whose bits are given: -1, 0 or +1 (no NaN here). */
static int CApiSignOfBits(uint64_t bits)
{
    if ((bits & 0x7fffffffffffffffu) == 0) return 0;
    return bits >> 63 ? -1 : 1;
}

/* A sign as a value to report. */
static uint64_t CApiSignValue(int sign)
{
    return (uint64_t)(int64_t)sign;
}

/* Each single call against the tables: the double and the sign forms on the
 * predicates' cases (whose doubles' signs are exact), the sign forms on the
 * full-range cases, the perturbed forms on theirs. */
static int CApiCheckSingleCalls(CApiReport report)
{
    int failures = 0;
    size_t k, p;
    for (k = 0; k < CAPI_PREDICATE_CASE_COUNT; ++k) {
        const struct CApiPredicateCase* c = &kCApiPredicateCases[k];
        for (p = 0; p < 4; ++p) {
            const uint64_t got = CApiBits(kCApiPredicates[p].single(c->points));
            const int sign = kCApiPredicates[p].sign(c->points);
            if (got != c->expected[p]) {
                report(kCApiPredicates[p].name, c->name, got, c->expected[p]);
                ++failures;
            }
            if (sign != CApiSignOfBits(c->expected[p])) {
                report(kCApiPredicates[p].signName, c->name, CApiSignValue(sign),
                       CApiSignValue(CApiSignOfBits(c->expected[p])));
                ++failures;
            }
        }
    }
    for (k = 0; k < CAPI_SIGN_CASE_COUNT; ++k) {
        const struct CApiSignCase* c = &kCApiSignCases[k];
        for (p = 0; p < 4; ++p) {
            const int sign = kCApiPredicates[p].sign(c->points);
            if (sign != c->expected[p]) {
                report(kCApiPredicates[p].signName, c->name, CApiSignValue(sign),
                       CApiSignValue(c->expected[p]));
                ++failures;
            }
        }
    }
    for (k = 0; k < CAPI_PERTURBED_CASE_COUNT; ++k) {
        const struct CApiPerturbedCase* c = &kCApiPerturbedCases[k];
        for (p = 0; p < 4; ++p) {
            const int sign = kCApiPredicates[p].perturbed(c->points, c->indices);
            if (sign != c->expected[p]) {
                report(kCApiPredicates[p].perturbedName, c->name, CApiSignValue(sign),
                       CApiSignValue(c->expected[p]));
                ++failures;
            }
        }
    }
    return failures;
}

enum { kCApiMaxStride = 4 };

/* Points of a table's cases laid out for a batch, each stride doubles after
 * the one before, NaN in the padding: count of them, the first at first and
 * each caseBytes (the size of the table's element) after the one before. */
static void CApiLayOut(const struct CApiPredicate* predicate, const double* first, size_t caseBytes,
                       size_t count, size_t stride, double* points)
{
    size_t i, d;
    for (i = 0; i < count; ++i) {
        const double* point = (const double*)((const char*)first + i * caseBytes);
        for (d = 0; d < stride; ++d)
            points[i * stride + d] =
                d < (size_t)predicate->dimension ? point[d] : __builtin_nan("");
    }
}

/* A case's points with the last one replaced by q. */
static void CApiWithLast(const double (*points)[3], size_t last, const double* q, double call[5][3])
{
    size_t d;
    for (d = 0; d < 15; ++d) call[d / 3][d % 3] = points[d / 3][d % 3];
    for (d = 0; d < 3; ++d) call[last][d] = q[d];
}

/* Each batch form and batch sign form, with each predicate case's fixed
 * points, over the last points of every case, packed and with a double of NaN
 * padding after each: the result of the case's own point is the table's,
 * every other that of the single call. */
static int CApiCheckBatchCalls(CApiReport report)
{
    double points[CAPI_PREDICATE_CASE_COUNT * kCApiMaxStride];
    double results[CAPI_PREDICATE_CASE_COUNT + 1];
    signed char signs[CAPI_PREDICATE_CASE_COUNT + 1];
    double call[5][3];
    int failures = 0;
    size_t p, pad, k, i;
    for (p = 0; p < 4; ++p) {
        const struct CApiPredicate* predicate = &kCApiPredicates[p];
        const size_t last = (size_t)predicate->arity - 1;
        for (pad = 0; pad < 2; ++pad) {
            const size_t stride = (size_t)predicate->dimension + pad;
            CApiLayOut(predicate, kCApiPredicateCases[0].points[last],
                       sizeof kCApiPredicateCases[0], CAPI_PREDICATE_CASE_COUNT, stride, points);
            for (k = 0; k < CAPI_PREDICATE_CASE_COUNT; ++k) {
                const struct CApiPredicateCase* c = &kCApiPredicateCases[k];
                results[CAPI_PREDICATE_CASE_COUNT] = 42.0;
                signs[CAPI_PREDICATE_CASE_COUNT] = 42;
                predicate->batch(c->points, points, CAPI_PREDICATE_CASE_COUNT, stride, results);
                predicate->signBatch(c->points, points, CAPI_PREDICATE_CASE_COUNT, stride, signs);
                for (i = 0; i < CAPI_PREDICATE_CASE_COUNT; ++i) {
                    uint64_t expected = c->expected[p];
                    int expectedSign = CApiSignOfBits(c->expected[p]);
                    if (i != k) {
                        CApiWithLast(c->points, last, kCApiPredicateCases[i].points[last], call);
                        expected = CApiBits(predicate->single((const double(*)[3])call));
                        expectedSign = predicate->sign((const double(*)[3])call);
                    }
                    if (CApiBits(results[i]) != expected) {
                        report(predicate->name, kCApiPredicateCases[i].name, CApiBits(results[i]),
                               expected);
                        ++failures;
                    }
                    if (signs[i] != expectedSign) {
                        report(predicate->signName, kCApiPredicateCases[i].name,
                               CApiSignValue(signs[i]), CApiSignValue(expectedSign));
                        ++failures;
                    }
                }
                if (results[CAPI_PREDICATE_CASE_COUNT] != 42.0
                    || signs[CAPI_PREDICATE_CASE_COUNT] != 42) {
                    report(predicate->name, "a batch wrote past its count", 1, 0);
                    ++failures;
                }
            }
        }
        /* Nothing is read or written when there is nothing to do. */
        predicate->batch(kCApiPredicateCases[0].points, NULL, 0, 3, NULL);
        predicate->signBatch(kCApiPredicateCases[0].points, NULL, 0, 3, NULL);
        predicate->perturbedBatch(kCApiPredicateCases[0].points, kCApiPerturbedCases[0].indices,
                                  NULL, NULL, 0, 0, 3, NULL);
    }
    return failures;
}

/* Each batch perturbed form, with each perturbed case's fixed points and
 * indices, over the last points of every case: with their own indices, where
 * the case's own point gives the table's sign, and in index order from
 * kFirstIndex; every other result that of the single call. */
static int CApiCheckPerturbedBatchCalls(CApiReport report)
{
    enum { kFirstIndex = 3 };
    double points[CAPI_PERTURBED_CASE_COUNT * kCApiMaxStride];
    size_t indices[CAPI_PERTURBED_CASE_COUNT];
    signed char signs[CAPI_PERTURBED_CASE_COUNT + 1], inOrder[CAPI_PERTURBED_CASE_COUNT + 1];
    double call[5][3];
    size_t callIndices[5];
    int failures = 0;
    size_t p, pad, k, i, j;
    for (p = 0; p < 4; ++p) {
        const struct CApiPredicate* predicate = &kCApiPredicates[p];
        const size_t last = (size_t)predicate->arity - 1;
        for (i = 0; i < CAPI_PERTURBED_CASE_COUNT; ++i)
            indices[i] = kCApiPerturbedCases[i].indices[last];
        for (pad = 0; pad < 2; ++pad) {
            const size_t stride = (size_t)predicate->dimension + pad;
            CApiLayOut(predicate, kCApiPerturbedCases[0].points[last],
                       sizeof kCApiPerturbedCases[0], CAPI_PERTURBED_CASE_COUNT, stride, points);
            for (k = 0; k < CAPI_PERTURBED_CASE_COUNT; ++k) {
                const struct CApiPerturbedCase* c = &kCApiPerturbedCases[k];
                signs[CAPI_PERTURBED_CASE_COUNT] = inOrder[CAPI_PERTURBED_CASE_COUNT] = 42;
                predicate->perturbedBatch(c->points, c->indices, points, indices, 0,
                                          CAPI_PERTURBED_CASE_COUNT, stride, signs);
                predicate->perturbedBatch(c->points, c->indices, points, NULL, kFirstIndex,
                                          CAPI_PERTURBED_CASE_COUNT, stride, inOrder);
                for (j = 0; j < 5; ++j) callIndices[j] = c->indices[j];
                for (i = 0; i < CAPI_PERTURBED_CASE_COUNT; ++i) {
                    int expected = c->expected[p], expectedInOrder;
                    CApiWithLast(c->points, last, kCApiPerturbedCases[i].points[last], call);
                    callIndices[last] = indices[i];
                    if (i != k)
                        expected = predicate->perturbed((const double(*)[3])call, callIndices);
                    callIndices[last] = kFirstIndex + i;
                    expectedInOrder = predicate->perturbed((const double(*)[3])call, callIndices);
                    if (signs[i] != expected || inOrder[i] != expectedInOrder) {
                        report(predicate->perturbedName, kCApiPerturbedCases[i].name,
                               CApiSignValue(signs[i] != expected ? signs[i] : inOrder[i]),
                               CApiSignValue(signs[i] != expected ? expected : expectedInOrder));
                        ++failures;
                    }
                }
                if (signs[CAPI_PERTURBED_CASE_COUNT] != 42
                    || inOrder[CAPI_PERTURBED_CASE_COUNT] != 42) {
                    report(predicate->perturbedName, "a batch wrote past its count", 1, 0);
                    ++failures;
                }
            }
        }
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
    if (positiveUp) return negativeDown ? QORCLD_ROUNDING_NEAREST : QORCLD_ROUNDING_PLUS_INFINITY;
    return negativeDown ? QORCLD_ROUNDING_MINUS_INFINITY : QORCLD_ROUNDING_TOWARD_ZERO;
}

/* Whether the thread rounds in direction, in fact and by qorcld_rounding_get;
 * reports otherwise. */
static int CApiRoundsIn(CApiReport report, const char* step, int direction)
{
    const int observed = CApiObservedDirection(), read = qorcld_rounding_get();
    if (observed != direction)
        report("the arithmetic's direction", step, (uint64_t)observed, (uint64_t)direction);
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
        + CApiCheckPerturbedBatchCalls(report) + CApiCheckIntervals(report)
        + CApiCheckRounding(report);
    if (qorcld_version() != QORCLD_VERSION) {
        report("qorcld_version", "the headers' QORCLD_VERSION", (uint64_t)qorcld_version(),
               (uint64_t)QORCLD_VERSION);
        ++failures;
    }
    return failures;
}

#endif
