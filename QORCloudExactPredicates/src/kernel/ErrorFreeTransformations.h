// Error-free transformations: fixed sequences of rounded binary64 operations
// whose results represent a sum, difference or product exactly.
//
// Each is exact only when every operation is rounded to binary64, to nearest,
// as written: no fused multiply-add (the build passes -ffp-contract=off), no
// extended precision and no reassociation (ArithmeticModel.h refuses both).
// In exact algebra every roundoff below is zero; only step-by-step rounding
// makes it the error.
//
// Inputs are taken by value and results written through references, so a
// result may name the same variable as an input. In a pair (x, y), x is the
// rounded result and y its roundoff; longer results are listed from most to
// least significant.
#ifndef QORCLD_ERROR_FREE_TRANSFORMATIONS_H
#define QORCLD_ERROR_FREE_TRANSFORMATIONS_H

#include "arithmetic/Binary64.h"

namespace qorcld {

// Precondition: |a| >= |b| (or a == 0).
QORCLD_FORCE_INLINE void FastTwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bvirt = x - a;
    y = b - bvirt;
}

QORCLD_FORCE_INLINE void TwoSum(double a, double b, double& x, double& y)
{
    x = a + b;
    const double bvirt = x - a;
    const double avirt = x - bvirt;
    const double bround = b - bvirt;
    const double around = a - avirt;
    y = around + bround;
}

// The roundoff of x, where x is the rounded a - b.
QORCLD_FORCE_INLINE double TwoDiffTail(double a, double b, double x)
{
    const double bvirt = a - x;
    const double avirt = x + bvirt;
    const double bround = bvirt - b;
    const double around = a - avirt;
    return around + bround;
}

QORCLD_FORCE_INLINE void TwoDiff(double a, double b, double& x, double& y)
{
    const double difference = a - b;
    y = TwoDiffTail(a, b, difference);
    x = difference;
}

// Splits a into hi + lo, each of at most 26 significant bits, so that the
// product of two halves is exact. splitter is 2^27 + 1.
QORCLD_FORCE_INLINE void Split(double splitter, double a, double& hi, double& lo)
{
    const double c = splitter * a;
    const double abig = c - a;
    hi = c - abig;
    lo = a - hi;
}

// (bhi, blo) must be Split(b).
QORCLD_FORCE_INLINE void TwoProductPresplit(double splitter, double a, double b, double bhi,
                                            double blo, double& x, double& y)
{
    const double product = a * b;
    double ahi, alo;
    Split(splitter, a, ahi, alo);
    const double err1 = product - ahi * bhi;
    const double err2 = err1 - alo * bhi;
    const double err3 = err2 - ahi * blo;
    y = alo * blo - err3;
    x = product;
}

// (ahi, alo) must be Split(a) and (bhi, blo) Split(b): TwoProductPresplit
// with a's split done once for several products.
QORCLD_FORCE_INLINE void TwoProductPresplitBoth(double a, double ahi, double alo, double b,
                                                double bhi, double blo, double& x, double& y)
{
    const double product = a * b;
    const double err1 = product - ahi * bhi;
    const double err2 = err1 - alo * bhi;
    const double err3 = err2 - ahi * blo;
    y = alo * blo - err3;
    x = product;
}

QORCLD_FORCE_INLINE void TwoProduct(double splitter, double a, double b, double& x, double& y)
{
    double bhi, blo;
    Split(splitter, b, bhi, blo);
    TwoProductPresplit(splitter, a, b, bhi, blo, x, y);
}

QORCLD_FORCE_INLINE void Square(double splitter, double a, double& x, double& y)
{
    const double product = a * a;
    double ahi, alo;
    Split(splitter, a, ahi, alo);
    const double err1 = product - ahi * ahi;
    const double err3 = err1 - (ahi + ahi) * alo;
    y = alo * alo - err3;
    x = product;
}

QORCLD_FORCE_INLINE void TwoOneSum(double a1, double a0, double b, double& x2, double& x1,
                                   double& x0)
{
    double i;
    TwoSum(a0, b, i, x0);
    TwoSum(a1, i, x2, x1);
}

QORCLD_FORCE_INLINE void TwoTwoSum(double a1, double a0, double b1, double b0, double& x3,
                                   double& x2, double& x1, double& x0)
{
    double j, z;
    TwoOneSum(a1, a0, b0, j, z, x0);
    TwoOneSum(j, z, b1, x3, x2, x1);
}

QORCLD_FORCE_INLINE void TwoOneDiff(double a1, double a0, double b, double& x2, double& x1,
                                    double& x0)
{
    double i;
    TwoDiff(a0, b, i, x0);
    TwoSum(a1, i, x2, x1);
}

QORCLD_FORCE_INLINE void TwoTwoDiff(double a1, double a0, double b1, double b0, double& x3,
                                    double& x2, double& x1, double& x0)
{
    double j, z;
    TwoOneDiff(a1, a0, b0, j, z, x0);
    TwoOneDiff(j, z, b1, x3, x2, x1);
}

QORCLD_FORCE_INLINE void TwoOneProduct(double splitter, double a1, double a0, double b, double& x3,
                                       double& x2, double& x1, double& x0)
{
    double bhi, blo;
    Split(splitter, b, bhi, blo);
    double i, z;
    TwoProductPresplit(splitter, a0, b, bhi, blo, i, x0);
    double j;
    TwoProductPresplit(splitter, a1, b, bhi, blo, j, z);
    double k;
    TwoSum(i, z, k, x1);
    FastTwoSum(j, k, x3, x2);
}

// Expansion forms: h receives the result least significant first (h[0] the
// roundoff), as every expansion stores its components.

// h[0..3] = a1 + a0 - (b1 + b0), where (a1, a0) and (b1, b0) are products
// with their roundoffs.
QORCLD_FORCE_INLINE void TwoTwoDiff(double a1, double a0, double b1, double b0, double* h)
{
    TwoTwoDiff(a1, a0, b1, b0, h[3], h[2], h[1], h[0]);
}

QORCLD_FORCE_INLINE void TwoTwoSum(double a1, double a0, double b1, double b0, double* h)
{
    TwoTwoSum(a1, a0, b1, b0, h[3], h[2], h[1], h[0]);
}

// h[0..3] = a * b - c * d exactly, the 2x2 minor of two rounded products.
QORCLD_FORCE_INLINE void ExactMinor(double splitter, double a, double b, double c, double d,
                                    double* h)
{
    double p1, p0, q1, q0;
    TwoProduct(splitter, a, b, p1, p0);
    TwoProduct(splitter, c, d, q1, q0);
    TwoTwoDiff(p1, p0, q1, q0, h);
}

} // namespace qorcld

#endif
