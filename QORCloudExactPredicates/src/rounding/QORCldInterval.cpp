// Interval arithmetic with outward rounding, all of it toward minus infinity:
// a lower bound is the operation rounded down, an upper bound the negation of
// the operation on one negated operand rounded down.
#include "QORCldInterval.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>

#include "rounding/RoundingBarrier.h"
#include "rounding/RoundingRecord.h"

namespace {

// a op b rounded in the direction in force, which every interval operation
// below has set toward minus infinity. The barriers keep the operation after
// that mode change and keep the compiler from folding it under
// round-to-nearest.
template <typename Operation>
inline double Rounded(double a, double b, Operation operation)
{
    qorcld::RoundingBarrier(a);
    qorcld::RoundingBarrier(b);
    double result = operation(a, b);
    qorcld::RoundingBarrier(result);
    return result;
}

inline double RoundedSum(double a, double b)
{
    return Rounded(a, b, std::plus<double>());
}
inline double RoundedProduct(double a, double b)
{
    return Rounded(a, b, std::multiplies<double>());
}
inline double RoundedQuotient(double a, double b)
{
    return Rounded(a, b, std::divides<double>());
}

// x * y rounded down as a bound of a product interval: a zero bound times an
// infinite one counts as 0, the product of the members that the zero bound
// stands for, signed as a zero times a finite number would be (IEEE gives NaN,
// which bounds nothing). A NaN bound stays NaN.
inline double BoundProduct(double x, double y)
{
    const double product = RoundedProduct(x, y);
    if (QORCLD_UNLIKELY(product != product)
        && ((x == 0.0 && std::isinf(y)) || (std::isinf(x) && y == 0.0)))
        return std::signbit(x) != std::signbit(y) ? -0.0 : 0.0;
    return product;
}

// The interval with lower bound min and upper bound -negatedMax (negation is
// exact, so the stored field is negatedMax itself).
inline QORCldInterval FromStoredBounds(double min, double negatedMax)
{
    return QORCldInterval(min, -negatedMax);
}

// [x * y, p * q], each product rounded outward: p * q rounded up is
// -((-p) * q) rounded down.
inline QORCldInterval OutwardProduct(double x, double y, double p, double q)
{
    return FromStoredBounds(BoundProduct(x, y), BoundProduct(-p, q));
}

// As FromStoredBounds, calling error() first when max < min.
inline QORCldInterval CheckedFromStoredBounds(double min, double negatedMax)
{
    const QORCldInterval result = FromStoredBounds(min, negatedMax);
    if (-negatedMax < min) result.error();
    return result;
}

// [x / y, p / q], each quotient rounded outward, checked.
inline QORCldInterval OutwardQuotient(double x, double y, double p, double q)
{
    return CheckedFromStoredBounds(RoundedQuotient(x, y), RoundedQuotient(-p, q));
}

} // namespace

void QORCldInterval::error() const
{
    std::fputs("Min > Max\n", stdout);
}

QORCldInterval QORCldInterval::operator+(const QORCldInterval& other) const
{
    qorcld::EnsureMinusInfinityMode();
    return CheckedFromStoredBounds(RoundedSum(_Min, other._Min),
                                   RoundedSum(_NegatedMax, other._NegatedMax));
}

// a - b = [a.min - b.max, a.max - b.min]; -(a.max - b.min) = -a.max + b.min.
QORCldInterval QORCldInterval::operator-(const QORCldInterval& other) const
{
    qorcld::EnsureMinusInfinityMode();
    return CheckedFromStoredBounds(RoundedSum(_Min, other._NegatedMax),
                                   RoundedSum(_NegatedMax, other._Min));
}

void QORCldInterval::operator+=(const QORCldInterval& other)
{
    *this = *this + other;
}

// Both bounds are formed before either is stored, so a -= a is a - a.
void QORCldInterval::operator-=(const QORCldInterval& other)
{
    *this = *this - other;
}

// Each product below is one of the four endpoint products: the sign classes
// of the operands decide which ones are the extremes.
QORCldInterval QORCldInterval::operator*(const QORCldInterval& other) const
{
    qorcld::EnsureMinusInfinityMode();
    const double aMin = _Min, aMax = -_NegatedMax;
    const double bMin = other._Min, bMax = -other._NegatedMax;
    if (isNegative()) {
        if (other.isNegative()) return OutwardProduct(aMax, bMax, aMin, bMin);
        if (other.isPositive()) return OutwardProduct(aMin, bMax, aMax, bMin);
        return OutwardProduct(aMin, bMax, aMin, bMin);
    }
    if (isPositive()) {
        if (other.isNegative()) return OutwardProduct(aMax, bMin, aMin, bMax);
        if (other.isPositive()) return OutwardProduct(aMin, bMin, aMax, bMax);
        return OutwardProduct(aMax, bMin, aMax, bMax);
    }
    if (other.isNegative()) return OutwardProduct(aMax, bMin, aMin, bMin);
    if (other.isPositive()) return OutwardProduct(aMin, bMax, aMax, bMax);
    // Both contain zero: the lower bound is the smaller of the two negative
    // candidates, the upper the larger of the two positive ones (stored
    // negated, so the smaller of their negations).
    const double lowerLeft = BoundProduct(aMax, bMin), lowerRight = BoundProduct(aMin, bMax);
    const double negatedUpperLeft = BoundProduct(-aMin, bMin);
    const double negatedUpperRight = BoundProduct(-aMax, bMax);
    return FromStoredBounds(lowerLeft < lowerRight ? lowerLeft : lowerRight,
                            negatedUpperLeft < negatedUpperRight ? negatedUpperLeft
                                                                 : negatedUpperRight);
}

// A divisor that contains zero, as a bound or inside, gives the whole finite
// range: a fixed value by convention, since quotients by members near zero are
// unbounded.
QORCldInterval QORCldInterval::operator/(const QORCldInterval& other) const
{
    qorcld::EnsureMinusInfinityMode();
    const double aMin = _Min, aMax = -_NegatedMax;
    const double bMin = other._Min, bMax = -other._NegatedMax;
    if (other.isNegative()) {
        if (isNegative()) return OutwardQuotient(aMax, bMin, aMin, bMax);
        if (isPositive()) return OutwardQuotient(aMax, bMax, aMin, bMin);
        return OutwardQuotient(aMax, bMax, aMin, bMax);
    }
    if (other.isPositive()) {
        if (isNegative()) return OutwardQuotient(aMin, bMin, aMax, bMax);
        if (isPositive()) return OutwardQuotient(aMin, bMax, aMax, bMin);
        return OutwardQuotient(aMin, bMin, aMax, bMin);
    }
    return QORCldInterval(-DBL_MAX, DBL_MAX);
}

unsigned char QORCldInterval::do_overlap(const QORCldInterval& other) const
{
    if (sup() < _Min) error();
    return *this != other ? 0 : 1;
}

int compare(const QORCldInterval& a, const QORCldInterval& b)
{
    if (a < b) return -1;
    return a > b ? 1 : 0;
}

// (min + max) * 0.5 is the same value as the stored min - negatedMax, halved.
double to_double(const QORCldInterval& a)
{
    return RoundedProduct(RoundedSum(a.inf(), a.sup()), 0.5);
}
