/// \file
/// Closed intervals of binary64 values whose arithmetic rounds each bound
/// outward, so a result contains every result of the same operation on members
/// of the operands.
#ifndef QORCLD_INTERVAL_H
#define QORCLD_INTERVAL_H

#include "QORCldExport.h"

/// A closed interval [min, max] of doubles with outward-rounded arithmetic.
///
/// Stored as min and -max: with the upper bound negated, both bounds of a
/// result are rounded toward minus infinity, with no mode change between them.
///
/// Every arithmetic operator except unary minus first sets the calling thread
/// to round toward minus infinity (QORCldRounding::SetMinusInfinityMode) and
/// leaves it so: later floating-point work of the thread, the host's included,
/// rounds downward until something sets another direction. The exact
/// predicates need round-to-nearest back first.
///
/// Nothing enforces min <= max: the constructors and SetMinMax store what they
/// are given. +, +=, -, -= and / check their result and call error() when its
/// max is below its min, returning the result unchanged; * does not check.
/// A division whose divisor contains zero (zero as a bound included) gives
/// [-DBL_MAX, +DBL_MAX]. Overflow follows the rounding: a bound rounded away
/// from the finite range becomes infinite, one rounded toward it +-DBL_MAX.
/// In a product, a zero bound times an infinite one counts as 0, as interval
/// standards do: [1, +inf] * [0, 1] is [0, +inf]. NaN bounds give NaN or
/// whole-range results, never a crash. No operation allocates; any number of
/// threads may compute with their own intervals.
///
/// The exact operations (access, sign queries, comparisons) are inline; the
/// rounding ones and those that may print are in the library.
class QORCLD_EXPORT QORCldInterval
{
public:
    /// [0, 0], stored as +0 and +0: sup() is -0.
    QORCldInterval() : _Min(0.0), _NegatedMax(0.0) {}
    /// [x, x].
    QORCldInterval(double x) : _Min(x), _NegatedMax(-x) {}
    /// [min, max], stored as given, even when max < min.
    QORCldInterval(double min, double max) : _Min(min), _NegatedMax(-max) {}
    ///@{
    /// An interval is its two bounds: copying copies them, and there is
    /// nothing else to release.
    QORCldInterval(const QORCldInterval& other) : _Min(other._Min), _NegatedMax(other._NegatedMax)
    {
    }
    QORCldInterval& operator=(const QORCldInterval& other)
    {
        _Min = other._Min;
        _NegatedMax = other._NegatedMax;
        return *this;
    }
    virtual ~QORCldInterval() {}
    ///@}

    /// Makes this interval [min, max], stored as given.
    void SetMinMax(double min, double max)
    {
        _Min = min;
        _NegatedMax = -max;
    }
    /// Reads both bounds.
    void GetMinMax(double& min, double& max)
    {
        min = _Min;
        max = -_NegatedMax;
    }
    /// The lower bound.
    double inf() const { return _Min; }
    /// The upper bound.
    double sup() const { return -_NegatedMax; }

    /// Writes "Min > Max\n" to the standard output stream: the library's one
    /// message, for a result whose max is below its min.
    void error() const;

    /// \name Sign queries
    /// None rounds; a NaN bound makes each of them 0.
    ///@{

    /// 1 if min > 0, else 0.
    int isPositive() const { return _Min > 0.0 ? 1 : 0; }
    /// 1 if max < 0, else 0.
    int isNegative() const { return _NegatedMax > 0.0 ? 1 : 0; }
    /// -1 if max < 0, else +1 if min > 0, else 0.
    int sign() const { return isNegative() ? -1 : isPositive(); }
    ///@}

    /// \name Arithmetic
    /// Each result contains every result of the operation on members of the
    /// operands. Each operator first sets the thread to round toward minus
    /// infinity and leaves it so.
    ///@{

    /// [min + other.min, max + other.max], rounded outward.
    QORCldInterval operator+(const QORCldInterval& other) const;
    /// [min - other.max, max - other.min], rounded outward.
    QORCldInterval operator-(const QORCldInterval& other) const;
    /// The smallest and largest of the endpoint products, chosen by the signs
    /// of the operands, rounded outward. Does not check its result.
    QORCldInterval operator*(const QORCldInterval& other) const;
    /// The endpoint quotients, rounded outward; [-DBL_MAX, +DBL_MAX] when the
    /// divisor contains zero.
    QORCldInterval operator/(const QORCldInterval& other) const;
    /// Stores this + other.
    void operator+=(const QORCldInterval& other);
    /// Stores this - other; a -= a gives the former a - a.
    void operator-=(const QORCldInterval& other);
    ///@}
    /// [-max, -min], exact; leaves the rounding direction alone.
    QORCldInterval operator-() const { return QORCldInterval(_NegatedMax, -_Min); }

    /// \name Comparisons
    /// Of closed intervals; each returns 1 or 0 and none rounds. A comparison
    /// with a NaN bound is false, so NaN bounds make intervals overlap.
    ///@{

    /// All of this interval lies strictly below all of other.
    unsigned char operator<(const QORCldInterval& other) const
    {
        return sup() < other._Min ? 1 : 0;
    }
    /// All of this interval lies strictly above all of other.
    unsigned char operator>(const QORCldInterval& other) const { return other < *this; }
    /// The intervals are disjoint.
    unsigned char operator!=(const QORCldInterval& other) const
    {
        return (*this < other || other < *this) ? 1 : 0;
    }
    /// The intervals share at least one point. Calls error() first when this
    /// interval has max < min.
    unsigned char do_overlap(const QORCldInterval& other) const;
    ///@}

private:
    double _Min;
    double _NegatedMax;
};

/// -1 if a < b, +1 if a > b, 0 when they overlap. Does not round.
QORCLD_EXPORT int compare(const QORCldInterval& a, const QORCldInterval& b);

/// The midpoint, (min + max) * 0.5, rounded in whatever direction is in force;
/// after interval arithmetic that is toward minus infinity.
QORCLD_EXPORT double to_double(const QORCldInterval& a);

#endif
