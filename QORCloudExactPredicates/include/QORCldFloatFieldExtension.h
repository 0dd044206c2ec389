/// \file
/// An exact quotient of two ring extensions: exact division on top of the ring
/// extension's sums, differences and products, exact comparisons and
/// power-of-two rescaling.
#ifndef QORCLD_FLOAT_FIELD_EXTENSION_H
#define QORCLD_FLOAT_FIELD_EXTENSION_H

#include "QORCldExport.h"
#include "QORCldFloatRingExtension.h"

/// The sign of a field extension.
enum Sign {
    NegativeSign = -1, ///< less than zero
    ZeroSign = 0,      ///< zero
    PositiveSign = 1   ///< greater than zero
};

/// An exact quotient of two ring extensions, with exact division and
/// comparisons.
///
/// The value is numerator / denominator. Common factors are never reduced; the
/// denominator may be negative. Copies, assignments and every arithmetic
/// result are normalised: a zero numerator gives 0/1, and when the larger
/// truncated base-2 exponent of the two parts (GetMaxExponent) lies outside
/// -120 to 150, both parts are multiplied by one power of two (at most 2^±1000)
/// that brings it to about 150. The rescaling does not guard against overflow
/// or underflow of the components; it only keeps them away from the limits in
/// ordinary use.
///
/// Division does not test its divisor: dividing by zero gives a zero
/// denominator, so sign() is 0, to_double an infinity and the comparisons
/// follow sign(); 0 / 0 normalises to 0/1.
/// Memory, exactness limits and threads are those of QORCldFloatRingExtension:
/// a part that could not obtain its buffer is empty and reads as zero; the
/// buffers come from the allocator installed there. When the allocator
/// throws, the exception reaches the caller with nothing leaked and the
/// operands unchanged; the target of =, += or -= may be left with a part
/// empty.
///
/// Every operation that computes (all but the default construction and that from a double, the
/// destructor, sign, isPositive, isNegative and the accessors) first puts the
/// calling thread's rounding to nearest and leaves it there.
class QORCLD_EXPORT QORCldFloatFieldExtension
{
public:
    /// 0/1, not normalised further.
    QORCldFloatFieldExtension();
    /// x/1, not normalised: its exponents may lie outside -120 to 150.
    QORCldFloatFieldExtension(double x);
    /// Copies both parts, then normalises.
    QORCldFloatFieldExtension(const QORCldFloatFieldExtension& other);
    /// Destroys the denominator, then the numerator.
    virtual ~QORCldFloatFieldExtension();

    /// Assigns both parts, normalises, and returns a normalised copy.
    QORCldFloatFieldExtension operator=(const QORCldFloatFieldExtension& other);

    /// \name Arithmetic
    /// Exact; each result is normalised. When the denominators are exactly
    /// equal, + and - combine the numerators alone; otherwise they form the
    /// cross products.
    ///@{

    /// The exact sum.
    QORCldFloatFieldExtension operator+(const QORCldFloatFieldExtension& other) const;
    /// The exact difference.
    QORCldFloatFieldExtension operator-(const QORCldFloatFieldExtension& other) const;
    /// The negation: the numerator negated.
    QORCldFloatFieldExtension operator-() const;
    /// The exact product.
    QORCldFloatFieldExtension operator*(const QORCldFloatFieldExtension& other) const;
    /// The exact quotient; the divisor is not tested (see the class comment).
    QORCldFloatFieldExtension operator/(const QORCldFloatFieldExtension& other) const;
    /// Assigns this + other.
    void operator+=(const QORCldFloatFieldExtension& other);
    /// Assigns this - other.
    void operator-=(const QORCldFloatFieldExtension& other);
    ///@}

    /// The sign of numerator times the sign of denominator.
    Sign sign() const;
    /// 1 if sign() is PositiveSign, else 0.
    unsigned char isPositive() const;
    /// 1 if sign() is NegativeSign, else 0.
    unsigned char isNegative() const;

    /// \name Comparisons
    /// Exact comparisons; each returns 1 or 0. == compares the cross products,
    /// < and > the sign of the difference (see compare). When what they compare
    /// cannot be formed for want of memory, they answer "unordered", as the
    /// ring's comparisons do: == 0, != 1, < 0, > 0.
    ///@{

    /// The values are equal.
    unsigned char operator==(const QORCldFloatFieldExtension& other) const;
    /// The values differ.
    unsigned char operator!=(const QORCldFloatFieldExtension& other) const;
    /// This value is less than other's.
    unsigned char operator<(const QORCldFloatFieldExtension& other) const;
    /// This value is greater than other's.
    unsigned char operator>(const QORCldFloatFieldExtension& other) const;
    ///@}

    /// The larger of the parts' GetLog2, each truncated toward zero; a zero
    /// part counts -100000000. An infinite or NaN GetLog2 counts INT_MIN.
    int GetMaxExponent() const;
    /// Multiplies both parts by 2^k, k clamped to -1000..1000; the value is
    /// unchanged while no component overflows or underflows.
    void ShiftExponents(int k);
    /// Brings the number to normalised form (see the class comment).
    void Normalize();
    /// Replaces each part by its largest component, so the quotient only
    /// approximates the former value. Does not normalise.
    void Approximate();

    /// Read-only access to the numerator.
    const QORCldFloatRingExtension& GetNumerator() const { return _Numerator; }
    /// Read-only access to the denominator.
    const QORCldFloatRingExtension& GetDenominator() const { return _Denominator; }

private:
    // The normalised quotient of copies of the given parts (count 0: empty).
    QORCldFloatFieldExtension(int numeratorCount, const double* numerator, int denominatorCount,
                              const double* denominator);
    // this + other, or this - other when subtract is set.
    QORCldFloatFieldExtension _AddOrSubtract(const QORCldFloatFieldExtension& other,
                                             bool subtract) const;
    // Multiplies both parts by factor with the ring extension's product.
    void _MultiplyParts(double factor);
    // Whether the parts' largest components alone show that normalisation
    // leaves this number as it is.
    bool _ExponentCertainlyInRange() const;

    QORCldFloatRingExtension _Numerator;
    QORCldFloatRingExtension _Denominator;
};

/// The sign of a - b, the difference formed and normalised as by operator-.
/// ZeroSign also when that sign cannot be computed (a NaN part, or a part of
/// the difference that could not obtain its buffer); == tells the cases apart.
QORCLD_EXPORT Sign compare(const QORCldFloatFieldExtension& a, const QORCldFloatFieldExtension& b);
/// The numerator's largest component divided by the denominator's, rounded to
/// nearest: an approximation of the value with its exact sign when both parts
/// are nonzero and finite.
QORCLD_EXPORT double to_double(const QORCldFloatFieldExtension& a);

#endif
