// The C interface: each function forwards to the C++ class that does the work,
// so that its results are that class's, bit for bit; the single calls, whose
// cost is a few nanoseconds, are made, as the class's members are, from each
// predicate's description, inline, so that a C call costs what a C++ call
// does. None of those calls throws; noexcept ends the process should one ever
// do so.
#include "qorcld.h"

#include "QORCldExactPredicates.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "arithmetic/ArithmeticModel.h"
#include "kernel/PerturbedPredicates.h"
#include "kernel/PredicateStages.h"
#include "kernel/Predicates.h"
#include "kernel/SignForms.h"
#include "rounding/RoundingRecord.h"

// The directions cross the C boundary as plain integers: qorcld_rounding_get returns a mode
// converted to int, and qorcld_rounding_restore switches on the C constants. If one pair differed,
// a saved direction would be put back as another one, so a mismatch stops the build.
static_assert(QORCLD_ROUNDING_NEAREST == QORCldRounding::NearestMode
                  && QORCLD_ROUNDING_TOWARD_ZERO == QORCldRounding::TowardZeroMode
                  && QORCLD_ROUNDING_MINUS_INFINITY == QORCldRounding::MinusInfinityMode
                  && QORCLD_ROUNDING_PLUS_INFINITY == QORCldRounding::PlusInfinityMode,
              "the C directions are QORCldRounding's modes");

namespace {

// Negation is exact, so the bounds pass through QORCldInterval's negated
// upper bound unchanged, whatever the direction in force.
QORCldInterval FromBounds(const qorcld_interval* bounds)
{
    // The bounds are taken as given, with no test of their order, so a caller's reversed pair
    // reaches the arithmetic as it stands.
    return QORCldInterval(bounds->min, bounds->max);
}

// The interval is a value apart from the C structs, so both bounds are already computed when the
// first store happens. This lets result be the same struct as an operand, which
// Interval::operator+= relies on: with a and result both [1, 2] and b [3, 5], the sum [4, 7] is
// complete before a's min is overwritten.
void StoreBounds(const QORCldInterval& interval, qorcld_interval* result)
{
    result->min = interval.inf();
    // The class holds the upper bound negated and sup() turns it back: a max of 5 is held as -5
    // and leaves here as 5.
    result->max = interval.sup();
}

} // namespace

// Reads the shared kernel, whose constants are set before any dynamic initialiser runs, so a
// host's static constructor may already call this. The collinear points (0,0), (1,1), (2,2) give a
// determinant of 0.
double qorcld_orient2d(const double* a, const double* b, const double* c) noexcept
{
    return qorcld::Evaluate<qorcld::Orient2DPredicate>(_PredicatesKernel, a, b, c);
}

double qorcld_orient3d(const double* a, const double* b, const double* c, const double* d) noexcept
{
    // The order of the points matters: exchanging two of them negates the determinant, and so the
    // sign. Four points in one plane, such as four with z = 0, give 0.
    return qorcld::Evaluate<qorcld::Orient3DPredicate>(_PredicatesKernel, a, b, c, d);
}

double qorcld_incircle(const double* a, const double* b, const double* c, const double* d) noexcept
{
    // A zero means that the four points share a circle or a line: (1,0), (0,1), (-1,0) and (0,-1)
    // give 0.
    return qorcld::Evaluate<qorcld::InCirclePredicate>(_PredicatesKernel, a, b, c, d);
}

double qorcld_insphere(const double* a, const double* b, const double* c, const double* d,
                       const double* e) noexcept
{
    return qorcld::Evaluate<qorcld::InSpherePredicate>(_PredicatesKernel, a, b, c, d, e);
}

void qorcld_orient2d_batch(const double* a, const double* b, const double* points, size_t count,
                           size_t stride, double* results) noexcept
{
    // The object is a temporary for this one call, so the C interface has no handle to create or
    // free. Stride counts doubles, not bytes or points: with stride 3, point 2 starts at
    // points[6], which lets 2D tests run over the x and y of packed 3D points.
    QORCldExactPredicates().Orient2D(a, b, points, count, stride, results);
}

void qorcld_orient3d_batch(const double* a, const double* b, const double* c, const double* points,
                           size_t count, size_t stride, double* results) noexcept
{
    QORCldExactPredicates().Orient3D(a, b, c, points, count, stride, results);
}

void qorcld_incircle_batch(const double* a, const double* b, const double* c, const double* points,
                           size_t count, size_t stride, double* results) noexcept
{
    // The caller owns results and must provide room for count doubles, one per point, packed
    // whatever the stride of the input.
    QORCldExactPredicates().InCircle(a, b, c, points, count, stride, results);
}

void qorcld_insphere_batch(const double* a, const double* b, const double* c, const double* d,
                           const double* points, size_t count, size_t stride,
                           double* results) noexcept
{
    QORCldExactPredicates().InSphere(a, b, c, d, points, count, stride, results);
}

int qorcld_orient2d_sign(const double* a, const double* b, const double* c) noexcept
{
    // Unlike qorcld_orient2d, this passes no kernel. The answer is an int limited to -1, 0 and +1,
    // so callers can compare it with those values, which the double of the plain form does not
    // allow.
    return qorcld::EvaluateSign<qorcld::Orient2DPredicate>(a, b, c);
}

int qorcld_orient3d_sign(const double* a, const double* b, const double* c,
                         const double* d) noexcept
{
    return qorcld::EvaluateSign<qorcld::Orient3DPredicate>(a, b, c, d);
}

int qorcld_incircle_sign(const double* a, const double* b, const double* c,
                         const double* d) noexcept
{
    return qorcld::EvaluateSign<qorcld::InCirclePredicate>(a, b, c, d);
}

int qorcld_insphere_sign(const double* a, const double* b, const double* c, const double* d,
                         const double* e) noexcept
{
    return qorcld::EvaluateSign<qorcld::InSpherePredicate>(a, b, c, d, e);
}

void qorcld_orient2d_sign_batch(const double* a, const double* b, const double* points,
                                size_t count, size_t stride, signed char* signs) noexcept
{
    // One signed char is written per point, so signs needs count bytes, where the plain batch
    // needs count doubles.
    QORCldExactPredicates().Orient2DSign(a, b, points, count, stride, signs);
}

void qorcld_orient3d_sign_batch(const double* a, const double* b, const double* c,
                                const double* points, size_t count, size_t stride,
                                signed char* signs) noexcept
{
    QORCldExactPredicates().Orient3DSign(a, b, c, points, count, stride, signs);
}

void qorcld_incircle_sign_batch(const double* a, const double* b, const double* c,
                                const double* points, size_t count, size_t stride,
                                signed char* signs) noexcept
{
    QORCldExactPredicates().InCircleSign(a, b, c, points, count, stride, signs);
}

void qorcld_insphere_sign_batch(const double* a, const double* b, const double* c, const double* d,
                                const double* points, size_t count, size_t stride,
                                signed char* signs) noexcept
{
    QORCldExactPredicates().InSphereSign(a, b, c, d, points, count, stride, signs);
}

int qorcld_orient2d_perturbed(const double* a, const double* b, const double* c, size_t ia,
                              size_t ib, size_t ic) noexcept
{
    // Each index belongs to the point in the same position: ia to a, ib to b, ic to c. When a
    // caller reorders the points, the indices must move with them, and a point must keep one index
    // across calls, or ties are broken inconsistently.
    return qorcld::PerturbedForm<qorcld::Orient2DPredicate>::Evaluate(a, b, c, ia, ib, ic);
}

int qorcld_orient3d_perturbed(const double* a, const double* b, const double* c, const double* d,
                              size_t ia, size_t ib, size_t ic, size_t id) noexcept
{
    return qorcld::PerturbedForm<qorcld::Orient3DPredicate>::Evaluate(a, b, c, d, ia, ib, ic, id);
}

int qorcld_incircle_perturbed(const double* a, const double* b, const double* c, const double* d,
                              size_t ia, size_t ib, size_t ic, size_t id) noexcept
{
    return qorcld::PerturbedForm<qorcld::InCirclePredicate>::Evaluate(a, b, c, d, ia, ib, ic, id);
}

int qorcld_insphere_perturbed(const double* a, const double* b, const double* c, const double* d,
                              const double* e, size_t ia, size_t ib, size_t ic, size_t id,
                              size_t ie) noexcept
{
    // All five indices must differ for the result to be sure of being nonzero; two points with
    // equal coordinates still count as different points if their indices do.
    return qorcld::PerturbedForm<qorcld::InSpherePredicate>::Evaluate(a, b, c, d, e, ia, ib, ic, id,
                                                                      ie);
}

void qorcld_orient2d_perturbed_batch(const double* a, const double* b, size_t ia, size_t ib,
                                     const double* points, const size_t* indices, size_t count,
                                     size_t stride, signed char* signs) noexcept
{
    // Here indices[i] is the index of the point at points + i * stride: the stride applies to the
    // coordinates, while the indices are packed one per point.
    QORCldExactPredicates().Orient2DPerturbed(a, b, ia, ib, points, indices, count, stride, signs);
}

void qorcld_orient3d_perturbed_batch(const double* a, const double* b, const double* c, size_t ia,
                                     size_t ib, size_t ic, const double* points,
                                     const size_t* indices, size_t count, size_t stride,
                                     signed char* signs) noexcept
{
    QORCldExactPredicates().Orient3DPerturbed(a, b, c, ia, ib, ic, points, indices, count, stride,
                                              signs);
}

void qorcld_incircle_perturbed_batch(const double* a, const double* b, const double* c, size_t ia,
                                     size_t ib, size_t ic, const double* points,
                                     const size_t* indices, size_t count, size_t stride,
                                     signed char* signs) noexcept
{
    QORCldExactPredicates().InCirclePerturbed(a, b, c, ia, ib, ic, points, indices, count, stride,
                                              signs);
}

void qorcld_insphere_perturbed_batch(const double* a, const double* b, const double* c,
                                     const double* d, size_t ia, size_t ib, size_t ic, size_t id,
                                     const double* points, const size_t* indices, size_t count,
                                     size_t stride, signed char* signs) noexcept
{
    QORCldExactPredicates().InSpherePerturbed(a, b, c, d, ia, ib, ic, id, points, indices, count,
                                              stride, signs);
}

void qorcld_orient2d_perturbed_from_index(const double* a, const double* b, size_t ia, size_t ib,
                                          const double* points, size_t first_index, size_t count,
                                          size_t stride, signed char* signs) noexcept
{
    // Point i takes the index first_index + i, so no index array is needed: first_index 10 and
    // count 3 stand for 10, 11 and 12. The indices of the fixed points should lie outside that
    // run; with ia = 11, point 1 would share a's index and the promise of a nonzero sign would
    // lapse.
    QORCldExactPredicates().Orient2DPerturbedFromIndex(a, b, ia, ib, points, first_index, count,
                                                       stride, signs);
}

void qorcld_orient3d_perturbed_from_index(const double* a, const double* b, const double* c,
                                          size_t ia, size_t ib, size_t ic, const double* points,
                                          size_t first_index, size_t count, size_t stride,
                                          signed char* signs) noexcept
{
    QORCldExactPredicates().Orient3DPerturbedFromIndex(a, b, c, ia, ib, ic, points, first_index,
                                                       count, stride, signs);
}

void qorcld_incircle_perturbed_from_index(const double* a, const double* b, const double* c,
                                          size_t ia, size_t ib, size_t ic, const double* points,
                                          size_t first_index, size_t count, size_t stride,
                                          signed char* signs) noexcept
{
    QORCldExactPredicates().InCirclePerturbedFromIndex(a, b, c, ia, ib, ic, points, first_index,
                                                       count, stride, signs);
}

void qorcld_insphere_perturbed_from_index(const double* a, const double* b, const double* c,
                                          const double* d, size_t ia, size_t ib, size_t ic,
                                          size_t id, const double* points, size_t first_index,
                                          size_t count, size_t stride, signed char* signs) noexcept
{
    // The numbering counts points, not doubles: a stride of 4 moves the coordinates by four
    // doubles per point but the index by one.
    QORCldExactPredicates().InSpherePerturbedFromIndex(a, b, c, d, ia, ib, ic, id, points,
                                                       first_index, count, stride, signs);
}

// What constructing a QORCldRounding does, without a guard to keep.
int qorcld_rounding_get(void) noexcept
{
    // Brings the calling thread's record up to date with the direction in force, and so is more
    // than a getter. After a host changes the direction by other means, this call must come before
    // a setter, which trusts the record.
    return qorcld::RefreshRoundingRecord();
}

// Needed after interval arithmetic, which leaves the thread rounding toward minus infinity, and
// before the next predicate. It acts on the calling thread alone.
void qorcld_rounding_set_nearest(void) noexcept
{
    QORCldRounding::SetNearestMode();
}

// Each public setter skips the platform when the record names its direction,
// as a guard's destruction does for the direction it saved.
void qorcld_rounding_restore(int direction) noexcept
{
    // Meant for a value that qorcld_rounding_get returned earlier on the same thread.
    switch (direction) {
    case QORCLD_ROUNDING_NEAREST:
        QORCldRounding::SetNearestMode();
        break;
    case QORCLD_ROUNDING_TOWARD_ZERO:
        QORCldRounding::SetTowardZeroMode();
        break;
    case QORCLD_ROUNDING_MINUS_INFINITY:
        QORCldRounding::SetMinusInfinityMode();
        break;
    case QORCLD_ROUNDING_PLUS_INFINITY:
        QORCldRounding::SetPlusInfinityMode();
        break;
    // A value that names none of the four directions changes nothing, and the caller is not told.
    default:
        break;
    }
}

void qorcld_interval_add(const qorcld_interval* a, const qorcld_interval* b,
                         qorcld_interval* result) noexcept
{
    // The operands are copied before the sum and the result is stored last, so a, b and result may
    // overlap. The thread is left rounding toward minus infinity, and restoring it here would add
    // a switch to each step of a longer computation.
    StoreBounds(FromBounds(a) + FromBounds(b), result);
}

void qorcld_interval_sub(const qorcld_interval* a, const qorcld_interval* b,
                         qorcld_interval* result) noexcept
{
    // The operands are treated as independent, even when a and b are the same struct: [1, 2] - [1,
    // 2] gives [-1, 1], not [0, 0].
    StoreBounds(FromBounds(a) - FromBounds(b), result);
}

void qorcld_interval_mul(const qorcld_interval* a, const qorcld_interval* b,
                         qorcld_interval* result) noexcept
{
    // The bounds come from the extreme products of the ends, not from min times min and max times
    // max: [1, 2] * [-3, 4] has the end products -3, 4, -6 and 8, and gives [-6, 8].
    StoreBounds(FromBounds(a) * FromBounds(b), result);
}

void qorcld_interval_div(const qorcld_interval* a, const qorcld_interval* b,
                         qorcld_interval* result) noexcept
{
    // The smallest quotient of positive intervals pairs a's min with b's max: [1, 2] / [4, 8]
    // gives [0.125, 0.5]. No test for a divisor that contains zero is made here; that case is left
    // to the class's operator.
    StoreBounds(FromBounds(a) / FromBounds(b), result);
}

int qorcld_version(void) noexcept
{
    // The macro is fixed when the library is built, so a host can compare this value with the
    // QORCLD_VERSION of its own header and detect that it loaded a different build.
    return QORCLD_VERSION;
}
