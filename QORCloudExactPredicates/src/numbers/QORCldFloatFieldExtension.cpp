// The field extension: quotient rules, power-of-two normalisation and exact
// comparisons, all on the ring extension's operators.
//
// Built with -frounding-math, like the ring extension: the few double
// operations here (the scale factor, to_double's quotient) run after the
// switch to round-to-nearest and read their operands after it.
#include "QORCldFloatFieldExtension.h"

#include <climits>
#include <cmath>

#include "QORCldRounding.h"
#include "kernel/ArithmeticModel.h"

namespace {

// GetLog2 truncated toward zero. Only an infinite or NaN largest component
// gives a log2 outside the int range, where a plain conversion is undefined;
// it counts as INT_MIN, which Normalize then treats like a zero part.
int TruncatedExponent(double log2)
{
    if (!(std::fabs(log2) < 2147483648.0)) return INT_MIN;
    return static_cast<int>(log2);
}

// 2^k exactly, for 1 <= |k| <= 1000: q factors 2^30 and then 2^r, r < 30,
// inverted for negative k (2^-1000 is still a normal double, so exactly).
double PowerOfTwo(int k)
{
    const int magnitude = k < 0 ? -k : k;
    double f = 1.0;
    for (int i = 0; i < magnitude / 30; ++i) f *= 1073741824.0;
    f *= static_cast<double>(1 << (magnitude % 30));
    if (k < 0) f = 1.0 / f;
    return f;
}

} // namespace

QORCldFloatFieldExtension::QORCldFloatFieldExtension() : _Numerator(0.0), _Denominator(1.0) {}

QORCldFloatFieldExtension::QORCldFloatFieldExtension(double x) : _Numerator(x), _Denominator(1.0)
{
}

QORCldFloatFieldExtension::QORCldFloatFieldExtension(const QORCldFloatFieldExtension& other)
    : _Numerator(other._Numerator), _Denominator(other._Denominator)
{
    Normalize();
}

QORCldFloatFieldExtension::~QORCldFloatFieldExtension() {}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator=(
    const QORCldFloatFieldExtension& other)
{
    _Numerator = other._Numerator;
    _Denominator = other._Denominator;
    Normalize();
    return QORCldFloatFieldExtension(*this);
}

void QORCldFloatFieldExtension::_AddOrSubtract(const QORCldFloatFieldExtension& other,
                                               bool subtract,
                                               QORCldFloatFieldExtension& result) const
{
    // The ring's == reads a difference that could not obtain its buffer as
    // zero; the shortcut is taken only when the denominators are proven equal,
    // since the cross products are right in either case.
    const QORCldFloatRingExtension denominatorDifference = _Denominator - other._Denominator;
    if (denominatorDifference.GetComponentCount() == 1 && denominatorDifference.IsZero()) {
        result._Denominator = _Denominator;
        result._Numerator =
            subtract ? _Numerator - other._Numerator : _Numerator + other._Numerator;
        return;
    }
    result._Denominator = _Denominator * other._Denominator;
    const QORCldFloatRingExtension t1 = _Numerator * other._Denominator;
    const QORCldFloatRingExtension t2 = other._Numerator * _Denominator;
    // A cross product that could not obtain its buffer is empty and would
    // enter the sum as zero, giving a wrong value: the result reads as zero.
    if (t1.GetComponentCount() == 0 || t2.GetComponentCount() == 0) {
        result._Numerator = QORCldFloatRingExtension();
        return;
    }
    result._Numerator = subtract ? t1 - t2 : t1 + t2;
}

// Each arithmetic operator builds a local result and returns a copy of it,
// which the copy constructor normalises.

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator+(
    const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    QORCldFloatFieldExtension result;
    _AddOrSubtract(other, false, result);
    return QORCldFloatFieldExtension(result);
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator-(
    const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    QORCldFloatFieldExtension result;
    _AddOrSubtract(other, true, result);
    return QORCldFloatFieldExtension(result);
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator-() const
{
    QORCldRounding::SetNearestMode();
    QORCldFloatFieldExtension result;
    result._Denominator = _Denominator;
    result._Numerator = -_Numerator;
    return QORCldFloatFieldExtension(result);
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator*(
    const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    QORCldFloatFieldExtension result;
    result._Denominator = _Denominator * other._Denominator;
    result._Numerator = _Numerator * other._Numerator;
    return QORCldFloatFieldExtension(result);
}

QORCldFloatFieldExtension QORCldFloatFieldExtension::operator/(
    const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    QORCldFloatFieldExtension result;
    result._Denominator = _Denominator * other._Numerator;
    result._Numerator = _Numerator * other._Denominator;
    return QORCldFloatFieldExtension(result);
}

void QORCldFloatFieldExtension::operator+=(const QORCldFloatFieldExtension& other)
{
    QORCldRounding::SetNearestMode();
    *this = *this + other;
}

void QORCldFloatFieldExtension::operator-=(const QORCldFloatFieldExtension& other)
{
    QORCldRounding::SetNearestMode();
    *this = *this - other;
}

Sign QORCldFloatFieldExtension::sign() const
{
    return static_cast<Sign>(_Numerator.sign() * _Denominator.sign());
}

unsigned char QORCldFloatFieldExtension::isPositive() const
{
    return sign() == PositiveSign;
}

unsigned char QORCldFloatFieldExtension::isNegative() const
{
    return sign() == NegativeSign;
}

// A cross product that could not obtain its buffer is empty, and the ring's
// comparisons answer "unordered" when their own difference could not: so do
// these, claiming no relation (== 0, != 1, < 0, > 0, compare ZeroSign).
unsigned char QORCldFloatFieldExtension::operator==(const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    const QORCldFloatRingExtension left = _Numerator * other._Denominator;
    const QORCldFloatRingExtension right = other._Numerator * _Denominator;
    return left.GetComponentCount() > 0 && right.GetComponentCount() > 0 && left == right;
}

unsigned char QORCldFloatFieldExtension::operator!=(const QORCldFloatFieldExtension& other) const
{
    return !(*this == other);
}

unsigned char QORCldFloatFieldExtension::operator<(const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    return compare(*this, other) == NegativeSign;
}

unsigned char QORCldFloatFieldExtension::operator>(const QORCldFloatFieldExtension& other) const
{
    QORCldRounding::SetNearestMode();
    return compare(*this, other) == PositiveSign;
}

int QORCldFloatFieldExtension::GetMaxExponent() const
{
    QORCldRounding::SetNearestMode();
    const int numeratorExponent = TruncatedExponent(_Numerator.GetLog2());
    const int denominatorExponent = TruncatedExponent(_Denominator.GetLog2());
    return numeratorExponent > denominatorExponent ? numeratorExponent : denominatorExponent;
}

void QORCldFloatFieldExtension::ShiftExponents(int k)
{
    QORCldRounding::SetNearestMode();
    if (k < -1000) k = -1000;
    if (k > 1000) k = 1000;
    if (k == 0) return;
    // The product splits its factor, multiplying it by 2^27 + 1: a factor
    // above 2^996 would overflow there and turn the parts into NaN, so a
    // larger shift up is made in two steps.
    const int first = k > 996 ? k / 2 : k;
    _MultiplyParts(PowerOfTwo(first));
    if (first != k) _MultiplyParts(PowerOfTwo(k - first));
}

void QORCldFloatFieldExtension::_MultiplyParts(double factor)
{
    const QORCldFloatRingExtension scale(factor);
    _Numerator = _Numerator * scale;
    _Denominator = _Denominator * scale;
}

void QORCldFloatFieldExtension::Normalize()
{
    QORCldRounding::SetNearestMode();
    if (_Numerator.IsZero()) {
        _Numerator = QORCldFloatRingExtension(0.0);
        _Denominator = QORCldFloatRingExtension(1.0);
    }
    int exponent = GetMaxExponent();
    // Both parts zero (or not finite): nothing to rescale.
    if (static_cast<double>(exponent) < -1000000.0) exponent = 0;
    if (exponent < -1000) exponent = -1000;
    if (exponent > 1000) exponent = 1000;
    if (exponent < -120) ShiftExponents(150 - exponent);
    if (exponent > 150) ShiftExponents(150 - exponent);
}

void QORCldFloatFieldExtension::Approximate()
{
    QORCldRounding::SetNearestMode();
    _Numerator.Approximate();
    _Denominator.Approximate();
}

Sign compare(const QORCldFloatFieldExtension& a, const QORCldFloatFieldExtension& b)
{
    QORCldRounding::SetNearestMode();
    const QORCldFloatFieldExtension d = a - b;
    return d.sign();
}

double to_double(const QORCldFloatFieldExtension& a)
{
    QORCldRounding::SetNearestMode();
    const double numerator = a.GetNumerator();
    const double denominator = a.GetDenominator();
    return numerator / denominator;
}
