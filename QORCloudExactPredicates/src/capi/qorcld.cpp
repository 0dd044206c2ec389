// The C interface: each function forwards to the C++ class that does the work,
// so that its results are that class's, bit for bit. None of those calls
// throws; noexcept ends the process should one ever do so.
#include "qorcld.h"

#include "QORCldExactPredicates.h"
#include "QORCldInterval.h"
#include "QORCldRounding.h"
#include "arithmetic/ArithmeticModel.h"
#include "rounding/RoundingRecord.h"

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
    return QORCldInterval(bounds->min, bounds->max);
}

void StoreBounds(const QORCldInterval& interval, qorcld_interval* result)
{
    result->min = interval.inf();
    result->max = interval.sup();
}

} // namespace

double qorcld_orient2d(const double* a, const double* b, const double* c) noexcept
{
    return QORCldExactPredicates().Orient2D(a, b, c);
}

double qorcld_orient3d(const double* a, const double* b, const double* c,
                       const double* d) noexcept
{
    return QORCldExactPredicates().Orient3D(a, b, c, d);
}

double qorcld_incircle(const double* a, const double* b, const double* c,
                       const double* d) noexcept
{
    return QORCldExactPredicates().InCircle(a, b, c, d);
}

double qorcld_insphere(const double* a, const double* b, const double* c, const double* d,
                       const double* e) noexcept
{
    return QORCldExactPredicates().InSphere(a, b, c, d, e);
}

void qorcld_orient2d_batch(const double* a, const double* b, const double* points, size_t count,
                           size_t stride, double* results) noexcept
{
    QORCldExactPredicates().Orient2D(a, b, points, count, stride, results);
}

void qorcld_orient3d_batch(const double* a, const double* b, const double* c,
                           const double* points, size_t count, size_t stride,
                           double* results) noexcept
{
    QORCldExactPredicates().Orient3D(a, b, c, points, count, stride, results);
}

void qorcld_incircle_batch(const double* a, const double* b, const double* c,
                           const double* points, size_t count, size_t stride,
                           double* results) noexcept
{
    QORCldExactPredicates().InCircle(a, b, c, points, count, stride, results);
}

void qorcld_insphere_batch(const double* a, const double* b, const double* c, const double* d,
                           const double* points, size_t count, size_t stride,
                           double* results) noexcept
{
    QORCldExactPredicates().InSphere(a, b, c, d, points, count, stride, results);
}

// What constructing a QORCldRounding does, without a guard to keep.
int qorcld_rounding_get(void) noexcept
{
    return qorcld::RefreshRoundingRecord();
}

void qorcld_rounding_set_nearest(void) noexcept
{
    QORCldRounding::SetNearestMode();
}

// Each public setter skips the platform when the record names its direction,
// as a guard's destruction does for the direction it saved.
void qorcld_rounding_restore(int direction) noexcept
{
    switch (direction) {
    case QORCLD_ROUNDING_NEAREST: QORCldRounding::SetNearestMode(); break;
    case QORCLD_ROUNDING_TOWARD_ZERO: QORCldRounding::SetTowardZeroMode(); break;
    case QORCLD_ROUNDING_MINUS_INFINITY: QORCldRounding::SetMinusInfinityMode(); break;
    case QORCLD_ROUNDING_PLUS_INFINITY: QORCldRounding::SetPlusInfinityMode(); break;
    default: break;
    }
}

void qorcld_interval_add(const qorcld_interval* a, const qorcld_interval* b,
                         qorcld_interval* result) noexcept
{
    StoreBounds(FromBounds(a) + FromBounds(b), result);
}

void qorcld_interval_sub(const qorcld_interval* a, const qorcld_interval* b,
                         qorcld_interval* result) noexcept
{
    StoreBounds(FromBounds(a) - FromBounds(b), result);
}

void qorcld_interval_mul(const qorcld_interval* a, const qorcld_interval* b,
                         qorcld_interval* result) noexcept
{
    StoreBounds(FromBounds(a) * FromBounds(b), result);
}

void qorcld_interval_div(const qorcld_interval* a, const qorcld_interval* b,
                         qorcld_interval* result) noexcept
{
    StoreBounds(FromBounds(a) / FromBounds(b), result);
}

int qorcld_version(void) noexcept
{
    return QORCLD_VERSION;
}
